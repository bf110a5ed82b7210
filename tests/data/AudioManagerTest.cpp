// Music and effects following the store's switches: the ring of effect sources and the music source.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/AudioManager.h"
#include "engine/content/Template.h"
#include "tests/data/DataTestSupport.h"
#include "tests/support/Wav.h"

namespace {

using quorvin::AudioManager;
using quorvin::GameData;
using quorvin::SoundEffects;

using testing_support::SilentWav;

// Store switches reach the manager inside the setter call, so the tests read its flags and sources
// straight after a change; they step the world only for activation, for playback time to pass or
// for a destroyed node to go.
class Audio : public data_test::DataTest {
protected:
    // The files must exist before Start builds the manager, because clips are loaded while the
    // node is built. Music of 30 seconds and effects of 2 seconds keep a source from running out
    // by itself within the few frames a test steps.
    Audio() {
        WriteCatalogue();
        tw.WriteFile("Audio/bgm_main.wav", SilentWav(30.0f));
        tw.WriteFile("Audio/bgm_other.wav", SilentWav(30.0f));
        for (const char* name : {"click", "pop_select", "plush", "select_right", "select_wrong", "pop_hand"}) {
            tw.WriteFile(std::string("Audio/") + name + ".wav", SilentWav(2.0f));
        }
    }

    // A piece of the component's JSON, in SoundEffects order: SelectRight plays entry 3, PopHand
    // asks for entry 5. It ends without a comma, so extra fields handed to Start have to begin
    // with one.
    static constexpr const char* kClips =
        R"("commonAudioClipList": ["Audio/click", "Audio/pop_select", "Audio/plush", "Audio/select_right",
           "Audio/select_wrong", "Audio/pop_hand"])";

    // The store first, then the manager, each as its scene makes it; one frame runs their first activation.
    AudioManager& Start(std::string_view musicRecord = "", std::string_view fields = "") {
        // The record has to be in the prefs before the store is created. An empty argument writes
        // nothing, and with no record the music, sound and shake switches all come up on.
        if (!musicRecord.empty()) prefs().SetString("Music", musicRecord);
        store = &CreateStore();
        const std::string json = std::string(R"({"name": "Audio", "components": [{"type": "AudioManager",
            "isTest": true, "bgm_MainPanel": "Audio/bgm_main", )") + kClips + std::string(fields) + "}]}";
        engine::Node* node = tw.Build(json);
        // Throws because gtest's ASSERT macros need a function returning void, and this one
        // returns a reference that must be valid.
        if (node == nullptr) throw std::runtime_error("the audio manager did not build");
        tw.Step();
        return *node->GetComponent<AudioManager>();
    }

    // Stays null until a test creates a store, so a test that skips Start must set it before using
    // it.
    GameData* store = nullptr;
};

TEST_F(Audio, FirstActivationMakesFiveSourcesAndStartsTheMainMusic) {
    // A volume of 1.5 is above the range of a source; the music is expected to end up at 1.0.
    AudioManager& audio = Start("", R"(, "backgroundMusicVolume": 1.5)");

    EXPECT_EQ(AudioManager::Instance(), &audio);
    // One source for the music plus the four of the effect ring.
    EXPECT_EQ(audio.node().GetComponents<engine::AudioSource>().size(), 5u);
    engine::AudioSource* music = audio.BackgroundAudio();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 1.0f);
    EXPECT_EQ(music->clip.path, "Audio/bgm_main");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(audio.isCanPlayMusic);
    EXPECT_TRUE(audio.isCanPlaySound);
    EXPECT_TRUE(audio.isCanShake);
    for (int i = 0; i < AudioManager::kEffectSourceCount; ++i) {
        ASSERT_NE(audio.SoundEffectsAudio(i), nullptr);
        EXPECT_NE(audio.SoundEffectsAudio(i), music);
        EXPECT_FALSE(audio.SoundEffectsAudio(i)->isPlaying());
    }
    EXPECT_EQ(tw.logs().Count(engine::LogLevel::Error), 0);
}

TEST_F(Audio, EffectsTakeTheRingInTurnAndTheFifthCutsOffTheFirst) {
    AudioManager& audio = Start("", R"(, "soundEffectsVolume": 0.25)");
    // Set off its normal value beforehand, so the check for 1.0 below proves that playing an
    // effect resets the pitch.
    audio.SoundEffectsAudio(0)->pitch = 2.0f;

    // Four plays use sources 0 to 3 and bring the ring back to 0. The step after each play moves
    // source 0 past time zero; without it, the later check for time 0 could not tell a restart
    // from a sound left running.
    for (int i = 0; i < 4; ++i) {
        audio.PlaySoundEffect_Coomon(SoundEffects::Click);
        tw.Step();
    }
    const float firstPlayedFor = audio.SoundEffectsAudio(0)->time();
    ASSERT_GT(firstPlayedFor, 0.0f);
    EXPECT_FLOAT_EQ(audio.SoundEffectsAudio(0)->pitch, 1.0f);
    EXPECT_FLOAT_EQ(audio.SoundEffectsAudio(0)->volume, 0.25f);
    EXPECT_EQ(audio.SoundEffectsAudio(3)->clip.path, "Audio/click");

    audio.PlaySoundEffect_Coomon(SoundEffects::SelectRight);  // the fifth restarts source 0
    EXPECT_EQ(audio.SoundEffectsAudio(0)->clip.path, "Audio/select_right");
    EXPECT_FLOAT_EQ(audio.SoundEffectsAudio(0)->time(), 0.0f);
    EXPECT_TRUE(audio.SoundEffectsAudio(0)->isPlaying());
    EXPECT_EQ(audio.NextSoundEffectsAudioIndex(), 1);
    audio.PlaySoundEffect_Coomon(SoundEffects::Click);  // the sixth source 1
    EXPECT_EQ(audio.NextSoundEffectsAudioIndex(), 2);
    EXPECT_FLOAT_EQ(audio.SoundEffectsAudio(1)->time(), 0.0f);

    // A clip of the caller's goes through the same ring; an empty one plays nothing but takes its turn.
    audio.PlaySoundEffect_Coomon(AudioManager::ClipRef{});
    // The loop above gave source 2 a click, so this also shows that an empty clip does not leave
    // the earlier sound running.
    EXPECT_FALSE(audio.SoundEffectsAudio(2)->isPlaying());
    EXPECT_EQ(audio.NextSoundEffectsAudioIndex(), 3);
    // Played on source 3, the last of the ring, so the next index wraps from 3 to 0.
    audio.PlaySoundEffect_Coomon(audio.commonAudioClipList[4]);
    EXPECT_EQ(audio.SoundEffectsAudio(3)->clip.path, "Audio/select_wrong");
    EXPECT_EQ(audio.NextSoundEffectsAudioIndex(), 0);
}

TEST_F(Audio, SoundSwitchedOffPlaysNothingAndKeepsTheRingWhereItIs) {
    AudioManager& audio = Start();
    audio.PlaySoundEffect_Coomon(SoundEffects::Click);

    store->SetIsCanPlaySounEffect(false);
    EXPECT_FALSE(audio.isCanPlaySound);
    EXPECT_TRUE(audio.SoundEffectsAudio(0)->isPlaying());  // what already plays goes on
    audio.PlaySoundEffect_Coomon(SoundEffects::PopSelect);
    audio.PlaySoundEffect_Coomon(audio.commonAudioClipList[2]);
    // Only the first click took a turn. Both overloads, by effect and by clip, leave the index at
    // 1 while sound is off, unlike an empty clip with sound on, which uses up its turn.
    EXPECT_EQ(audio.NextSoundEffectsAudioIndex(), 1);
    EXPECT_FALSE(audio.SoundEffectsAudio(1)->isPlaying());

    store->SetIsCanShake(false);
    EXPECT_FALSE(audio.isCanShake);
    // Nothing is checked afterwards: the call only has to return normally with shaking switched
    // off.
    audio.PlayShake(quorvin::HapticTypes::HeavyImpact);
}

TEST_F(Audio, MusicSwitchPausesAndPlaysTheSameClip) {
    AudioManager& audio = Start();
    engine::AudioSource* music = audio.BackgroundAudio();

    store->SetIsCanPlayBgm(false);
    EXPECT_FALSE(audio.isCanPlayMusic);
    EXPECT_TRUE(music->isPaused());
    EXPECT_EQ(music->clip.path, "Audio/bgm_main");

    store->SetIsCanPlayBgm(true);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip.path, "Audio/bgm_main");
}

TEST_F(Audio, MusicOffAtStartKeepsTheClipReadyForWhenItIsSwitchedOn) {
    // The first part of the record is the music switch. The clip must still be assigned when it is
    // False, or switching music on later would have nothing to play.
    AudioManager& audio = Start("False/True/True");
    engine::AudioSource* music = audio.BackgroundAudio();
    EXPECT_FALSE(audio.isCanPlayMusic);
    EXPECT_EQ(music->clip.path, "Audio/bgm_main");
    EXPECT_FALSE(music->isPlaying());

    store->SetIsCanPlayBgm(true);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(Audio, MusicOperations) {
    AudioManager& audio = Start();
    engine::AudioSource* music = audio.BackgroundAudio();

    // Stopped first, so that the music playing afterwards can only come from ChangeBGM.
    music->Stop();
    audio.ChangeBGM(2, true);  // keeps the clip, plays it
    EXPECT_EQ(music->clip.path, "Audio/bgm_main");
    EXPECT_TRUE(music->isPlaying());

    audio.BackMusicController(false);  // music on: paused and the clip removed
    EXPECT_TRUE(music->isPaused());
    EXPECT_FALSE(static_cast<bool>(music->clip));
    audio.BackMusicController(true);  // nothing to play
    EXPECT_FALSE(music->isPlaying());
    audio.PlayBackgroundMusic();
    EXPECT_FALSE(music->isPlaying());

    // The reference is filled by hand: the path is what the checks compare, the loaded value is
    // what can be played.
    AudioManager::ClipRef other;
    other.path = "Audio/bgm_other";
    std::string error;
    other.value = engine::AssetLoader<engine::AudioClip>::Load(other.path, error);
    ASSERT_TRUE(static_cast<bool>(other));
    audio.ChangeBGM_New(other, true, 0.5f);
    EXPECT_EQ(music->clip.path, "Audio/bgm_other");
    // The 0.5 passed in is not written to the source unchanged; the resulting volume is 0.25.
    EXPECT_FLOAT_EQ(music->volume, 0.25f);
    EXPECT_TRUE(music->isPlaying());

    // Writing the flag directly goes round the store, so no notification pauses the music. The
    // pause seen below is therefore the work of PlayBackgroundMusic itself, which checks the flag.
    audio.isCanPlayMusic = false;
    audio.PlayBackgroundMusic();
    EXPECT_TRUE(music->isPaused());
    audio.ChangeBGM(1, true);  // the main clip back on, but music is off
    EXPECT_EQ(music->clip.path, "Audio/bgm_main");
    EXPECT_FALSE(music->isPlaying());
}

// These changes are announced by the same store as the switches, so the manager has to ignore the
// kinds that do not concern it: the music keeps playing, the flags stay on and the ring stays at
// 0.
TEST_F(Audio, DiamondAndLevelEventsChangeNothing) {
    AudioManager& audio = Start();
    engine::AudioSource* music = audio.BackgroundAudio();
    store->SetCoinAllNum(999);
    store->SetLevelID(3);
    store->TriggerGameDataChangeEvent(quorvin::GameDataType::LevelEnd);
    store->TriggerGameDataChangeEvent(quorvin::GameDataType::None);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(audio.isCanPlayMusic && audio.isCanPlaySound && audio.isCanShake);
    EXPECT_EQ(audio.NextSoundEffectsAudioIndex(), 0);
}

TEST_F(Audio, ADisabledManagerStopsFollowingTheSwitchesUntilEnabledAgain) {
    AudioManager& audio = Start();
    audio.SetEnabled(false);
    store->SetIsCanPlaySounEffect(false);
    EXPECT_TRUE(audio.isCanPlaySound);

    // Enabling must read the store's current switches again, since the change made while disabled
    // was missed. The switch after it shows that notifications arrive once more.
    audio.SetEnabled(true);
    EXPECT_FALSE(audio.isCanPlaySound);
    store->SetIsCanPlaySounEffect(true);
    EXPECT_TRUE(audio.isCanPlaySound);
}

TEST_F(Audio, MissingClipsAreReportedWithTheField) {
    prefs().SetString("Music", "True/True/True");
    store = &CreateStore();
    engine::Node* node = tw.Build(R"({"name": "Audio", "components": [{"type": "AudioManager", "isTest": true,
        "commonAudioClipList": ["Audio/click", "Audio/nope"]}]})");
    ASSERT_NE(node, nullptr);
    AudioManager& audio = *node->GetComponent<AudioManager>();
    // Logged while the node is built, before any step, with the node, component, field and index.
    // The failed clip keeps its place in the list, so later entries would not shift to another
    // effect.
    EXPECT_TRUE(LoggedError("Audio: AudioManager.commonAudioClipList[1]: "));
    tw.Step();

    // PopHand is index 5 in a list of two entries. An index outside the list is an error and takes
    // no turn, so the ring stays at 0.
    audio.PlaySoundEffect_Coomon(SoundEffects::PopHand);
    EXPECT_TRUE(LoggedError("AudioManager.commonAudioClipList has no clip for sound effect 5"));
    EXPECT_EQ(audio.NextSoundEffectsAudioIndex(), 0);
    audio.PlaySoundEffect_Coomon(SoundEffects::PopSelect);  // the entry that did not load: a turn, no sound
    EXPECT_EQ(audio.NextSoundEffectsAudioIndex(), 1);
    EXPECT_FALSE(audio.SoundEffectsAudio(0)->isPlaying());
}

// Music cut short (as a failed download or a full disk leaves it) is logged with its field and the
// game plays on without it; the effects are unaffected.
TEST_F(Audio, DamagedMusicIsLoggedAndTheGamePlaysWithoutIt) {
    const std::string wav = SilentWav(1.0f);
    // The cuts leave an empty file, then the 12-byte RIFF header with no chunk after it, then 44
    // bytes, which in the plain PCM layout is everything before the first sample.
    for (const std::size_t kept : {std::size_t{0}, std::size_t{12}, std::size_t{44}}) {
        SCOPED_TRACE(kept);
        // Without clearing the log, a message from the round before would satisfy the check.
        // Without clearing the cache, the same path could give back an earlier load instead of
        // reading the newly cut file.
        tw.logs().Clear();
        engine::Resources::ClearCache();
        tw.WriteFile("Audio/bgm_main.wav", wav.substr(0, kept));
        AudioManager& audio = Start("True/True/True");
        EXPECT_TRUE(LoggedError("Audio: AudioManager.bgm_MainPanel: "));
        // The music source is made even when its clip fails to load, so callers can use it without
        // a null check.
        ASSERT_NE(audio.BackgroundAudio(), nullptr);
        EXPECT_FALSE(static_cast<bool>(audio.BackgroundAudio()->clip));
        EXPECT_FALSE(audio.BackgroundAudio()->isPlaying());
        audio.PlaySoundEffect_Coomon(SoundEffects::Click);
        EXPECT_TRUE(audio.SoundEffectsAudio(0)->isPlaying());
        // Removes this round's manager, with a step to complete it, before the next round builds
        // another.
        tw.world().Destroy(audio.node());
        tw.Step();
    }
}

TEST_F(Audio, ACloneKeepsTheClipList) {
    AudioManager& audio = Start();
    engine::Result<engine::Node*> copy = engine::Clone(audio.node(), tw.world());
    ASSERT_TRUE(copy.ok()) << copy.error();
    const AudioManager* copied = copy.value()->GetComponent<AudioManager>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->commonAudioClipList.size(), 6u);
    EXPECT_EQ(copied->commonAudioClipList[3].path, "Audio/select_right");
    // The path alone is not enough: the copy must also hold the loaded clip, or its effects would
    // be silent.
    EXPECT_TRUE(static_cast<bool>(copied->commonAudioClipList[3]));
}

TEST_F(Audio, WithoutAStoreEverythingStaysOffAndSaysSo) {
    engine::Node* node = tw.Build(R"({"name": "Audio", "components": [{"type": "AudioManager", "isTest": true,
        "bgm_MainPanel": "Audio/bgm_main"}]})");
    ASSERT_NE(node, nullptr);
    // The store is looked for on first activation, so the error appears only after this step. The
    // sources are still created, which is why BackgroundAudio can be used below.
    tw.Step();
    const AudioManager& audio = *node->GetComponent<AudioManager>();
    EXPECT_TRUE(LoggedError("AudioManager found no GameData"));
    EXPECT_FALSE(audio.isCanPlayMusic);
    EXPECT_FALSE(audio.BackgroundAudio()->isPlaying());
}

}  // namespace
