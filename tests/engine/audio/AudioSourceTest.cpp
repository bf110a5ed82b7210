/*
 * Checks that a source keeps its play, pause, loop and stop state when no audio device is open,
 * and that the same calls steer mixer channels once one is. Without a device, stepping the world
 * moves the playing time on, so expected times are steps times step length times pitch. The device
 * is a singleton shared by the whole process: the first fixture requires it closed, and the mixer
 * fixture opens it before each test and closes it after. Most clips are WAV data built in memory
 * with a chosen length.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/OggBytes.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// Mono at 8000 samples a second, so 0.25 s is 2000 samples. A clip that fails to decode is
// reported here and comes back null.
std::shared_ptr<const engine::AudioClip> Clip(float seconds) {
    std::string error;
    auto clip = engine::AudioClip::FromBytes(testing_support::MakeWav(8000, 1, static_cast<int>(seconds * 8000)),
                                             "Audio/Test.wav", error);
    EXPECT_NE(clip, nullptr) << error;
    return clip;
}

class AudioSourceTest : public testing::Test {
protected:
    // An open device would have the mixer take part, and these tests are about the state kept
    // without it.
    void SetUp() override { ASSERT_FALSE(engine::AudioDevice::Instance().IsOpen()); }
    // The world owns the source, so the reference is good only until its node is destroyed. The
    // node's name appears in the warning checked below.
    engine::AudioSource& Source(float seconds) {
        auto& s = tw.world().CreateNode("Speaker").AddComponent<engine::AudioSource>();
        s.clip.value = Clip(seconds);
        return s;
    }
    TestWorld tw;
};

TEST_F(AudioSourceTest, PlayPauseResumeAndStopKeepTheirStateWithoutADevice) {
    auto& s = Source(1.0f);
    tw.Step(1, 0.1f);  // started
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    tw.Step(3, 0.1f);
    EXPECT_NEAR(s.time(), 0.3f, 1e-4f);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    // These 0.5 s must not count: after the resume, 0.3 plus two steps of 0.1 gives 0.5.
    tw.Step(5, 0.1f);
    EXPECT_NEAR(s.time(), 0.3f, 1e-4f);  // a paused source keeps its place
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    tw.Step(2, 0.1f);
    EXPECT_NEAR(s.time(), 0.5f, 1e-4f);
    s.Stop();
    EXPECT_EQ(s.state(), engine::AudioSourceState::Stopped);
    // Unlike a pause, a stop goes back to the beginning.
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    s.UnPause();  // only a paused source resumes
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, AOneShotEndsWithItsClipAndALoopGoesRound) {
    auto& s = Source(0.25f);
    tw.Step(1, 0.1f);
    s.Play();
    // Two steps reach 0.2 s of the 0.25 s clip; the third would reach 0.3 and ends it.
    tw.Step(2, 0.1f);
    EXPECT_TRUE(s.isPlaying());
    tw.Step(1, 0.1f);
    EXPECT_FALSE(s.isPlaying());

    s.loop = true;
    s.Play();
    tw.Step(3, 0.1f);
    EXPECT_TRUE(s.isPlaying());
    // The time past the end carries into the next round: 0.3 - 0.25 = 0.05.
    EXPECT_NEAR(s.time(), 0.05f, 1e-4f);

    s.loop = false;
    s.pitch = 2.0f;  // twice as fast: a quarter second lasts two frames of 0.1 s
    // Starts again from 0 and not from the loop's 0.05, so the first step reaches 0.2 s and the
    // second passes the end at 0.4.
    s.Play();
    tw.Step(1, 0.1f);
    EXPECT_TRUE(s.isPlaying());
    tw.Step(1, 0.1f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayingAgainRestartsAndNoClipOnlyStops) {
    auto& s = Source(1.0f);
    tw.Step(1, 0.1f);
    s.Play();
    tw.Step(4, 0.1f);
    s.Play();
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    s.clip = {};
    // The source was playing until this call, which ends that playback even though there is
    // nothing to start.
    s.Play();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourcesStopAndRefuseToPlay) {
    auto& s = Source(1.0f);
    s.Play();
    s.SetEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Warning, "Speaker: AudioSource.Play on a disabled"));
    // Enabling the source again does not bring back what was playing, and neither does switching
    // its node off and on.
    s.SetEnabled(true);
    s.node().SetActive(false);
    s.node().SetActive(true);
    EXPECT_FALSE(s.isPlaying());
    // With this set, becoming enabled starts the clip without a call to Play.
    s.playOnAwake = true;
    s.SetEnabled(false);
    s.SetEnabled(true);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, EachSourceOwnsAChannelUntilItIsDestroyed) {
    auto& device = engine::AudioDevice::Instance();
    // Counted first, since the device is shared and channels may already be taken.
    const int before = device.channelsInUse();
    auto& a = Source(1.0f);
    auto& b = Source(1.0f);
    // The channel is there from creation, before any Play.
    EXPECT_GE(a.channel(), 0);
    EXPECT_NE(a.channel(), b.channel());
    EXPECT_EQ(device.channelsInUse(), before + 2);
    // Read before the node is destroyed, as the reference must not be used after that.
    const int freed = a.channel();
    tw.world().Destroy(a.node());
    tw.Step(1);
    EXPECT_EQ(device.channelsInUse(), before + 1);
    EXPECT_EQ(Source(1.0f).channel(), freed);  // reused
}

TEST(AudioSourceContent, ClipLoadsByPathAndAMissingOneIsAnErrorNamingTheField) {
    TestWorld tw;
    // 4000 samples at 8000 a second make the 0.5 s expected below. Content names the clip without
    // its extension.
    tw.WriteFile("Audio/Tap.wav", testing_support::AsText(testing_support::MakeWav(8000, 1, 4000)));
    engine::Node* node = tw.Build(R"({"name": "Speaker", "components": [{"type": "AudioSource", "clip": "Audio/Tap",
                                     "loop": true, "volume": 0.5, "pitch": 1.5}]})");
    ASSERT_NE(node, nullptr);
    auto* s = tw.Get<engine::AudioSource>("Speaker");
    ASSERT_NE(s, nullptr);
    const engine::AudioClip* clip = s->clip.get();
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_TRUE(s->loop);

    tw.WriteFile("Prefab/Quiet.json", R"({"name": "Q", "components": [{"type": "AudioSource", "clip": "Audio/Gone"}]})");
    // A missing clip fails the whole instantiation, with the reason in the result.
    auto made = engine::Instantiate("Prefab/Quiet", tw.world());
    ASSERT_FALSE(made);
    EXPECT_NE(made.error().find("AudioSource.clip"), std::string::npos) << made.error();
    EXPECT_NE(made.error().find("Audio/Gone"), std::string::npos) << made.error();
}

// The real mixer through SDL's dummy driver.
class AudioDeviceMixer : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its audio starts, so it must be set before Open. Where no
        // device can be opened, the tests are skipped and do not fail.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        if (!device.Open(error)) GTEST_SKIP() << error;
    }
    // GoogleTest calls this after a skip too. A device left open would fail the SetUp of the tests
    // that need it closed.
    void TearDown() override { device.Close(); }

    engine::AudioDevice& device = engine::AudioDevice::Instance();
};

// What the mixer reports follows the source.
TEST_F(AudioDeviceMixer, SourcesDriveRealChannelsWhenADeviceOpens) {
    // Local to the test, so the sources are gone before TearDown closes the device.
    TestWorld tw;
    auto& s = tw.world().CreateNode("Speaker").AddComponent<engine::AudioSource>();
    s.clip.value = Clip(2.0f);
    s.Play();
    // No step comes between the call and the check: the channel has to follow at once.
    EXPECT_TRUE(device.IsChannelPlaying(s.channel()));
    s.Pause();
    EXPECT_FALSE(device.IsChannelPlaying(s.channel()));
    s.UnPause();
    EXPECT_TRUE(device.IsChannelPlaying(s.channel()));
    s.pitch = 0.5f;
    s.Play();
    EXPECT_TRUE(device.IsChannelPlaying(s.channel()));
    s.Stop();
    EXPECT_FALSE(device.IsChannelPlaying(s.channel()));

    // Ogg Vorbis decodes too.
    tw.WriteFile("Audio/Tap.ogg", "");
    // The empty file is already there under this name, and without overwrite_existing copy_file
    // would throw.
    std::filesystem::copy_file(std::string(QUORVIN_TEST_FIXTURES) + "/audio/Tap.ogg", tw.assets() / "Audio/Tap.ogg",
                               std::filesystem::copy_options::overwrite_existing);
    std::string loadError;
    s.clip.value = engine::AssetLoader<engine::AudioClip>::Load("Audio/Tap", loadError);
    ASSERT_TRUE(s.clip) << loadError;
    s.Play();
    EXPECT_TRUE(device.IsChannelPlaying(s.channel()));
}

// Out of sight the whole mixer holds still; back in sight only what was playing plays on.
TEST_F(AudioDeviceMixer, SuspendHoldsWhatPlaysAndLeavesWhatTheGamePausedPaused) {
    TestWorld tw;
    auto& music = tw.world().CreateNode("Music").AddComponent<engine::AudioSource>();
    auto& effect = tw.world().CreateNode("Effect").AddComponent<engine::AudioSource>();
    music.clip.value = Clip(2.0f);
    effect.clip.value = Clip(2.0f);
    music.Play();
    effect.Play();
    effect.Pause();

    device.Suspend();
    device.Suspend();  // a second hidden frame changes nothing
    EXPECT_FALSE(device.IsChannelPlaying(music.channel()));
    EXPECT_FALSE(device.IsChannelPlaying(effect.channel()));
    // One call undoes both Suspends, so they are not counted. The effect stays silent because the
    // game itself had paused it.
    device.Unsuspend();
    EXPECT_TRUE(device.IsChannelPlaying(music.channel()));
    EXPECT_FALSE(device.IsChannelPlaying(effect.channel()));
    // One call too many must not disturb the music that is playing.
    device.Unsuspend();
    EXPECT_TRUE(device.IsChannelPlaying(music.channel()));
}

}  // namespace
