// The settings panel on the HUD's ☰ button, driven by real pointer events.
#include "ui/SettingsPanel.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using ui_test::HudTest;

class SettingsPanelTest : public HudTest {
protected:
    quorvin::SettingsPanel& panel() { return *Node("HUD/SettingsBtn").GetComponent<quorvin::SettingsPanel>(); }
    std::string SavedMusic() { return engine::PlayerPrefs::Get().GetString("Music"); }
    std::string Switch(const char* name) { return std::string("HUD/SettingsPanel/Settings_Card/Row_") + name + "/" + name; }
};

TEST_F(SettingsPanelTest, SwitchesSaveTheMusicRecordAndTheAudioFollows) {
    WriteCatalogue({});
    Boot();
    ASSERT_EQ(SavedMusic(), "True/True/True");
    Tap("HUD/SettingsBtn");
    ASSERT_TRUE(panel().isOpen());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Audio/Click"});  // the HUD's own index 1

    quorvin::AudioManager& audio = *quorvin::AudioManager::Instance();
    struct Step {
        const char* element;
        const char* saved;
        bool music, sound, shake;
    };
    const Step steps[] = {
        {quorvin::SettingsPanel::kMusicName, "False/True/True", false, true, true},
        {quorvin::SettingsPanel::kSoundName, "False/False/True", false, false, true},
        {quorvin::SettingsPanel::kShakeName, "False/False/False", false, false, false},
        {quorvin::SettingsPanel::kMusicName, "True/False/False", true, false, false},
    };
    for (const Step& step : steps) {
        Tap(Switch(step.element));
        EXPECT_EQ(SavedMusic(), step.saved) << step.element;
        EXPECT_EQ(data().IsCanPlayBgm(), step.music) << step.element;
        EXPECT_EQ(audio.isCanPlayMusic, step.music) << step.element;
        EXPECT_EQ(audio.isCanPlaySound, step.sound) << step.element;
        EXPECT_EQ(audio.isCanShake, step.shake) << step.element;
        EXPECT_TRUE(panel().isOpen()) << step.element;
    }
    // The switch shows its state: the music track is lit, the sound track is not.
    const auto* musicTrack = Node(Switch(quorvin::SettingsPanel::kMusicName)).GetComponent<engine::Image>();
    const auto* soundTrack = Node(Switch(quorvin::SettingsPanel::kSoundName)).GetComponent<engine::Image>();
    EXPECT_LT(musicTrack->color.r, 0.5f);
    EXPECT_GT(soundTrack->color.r, 0.5f);

    Tap("HUD/SettingsPanel/Settings_Card/Settings_Close");
    EXPECT_FALSE(panel().isOpen());
}

TEST_F(SettingsPanelTest, WhileOpenTapsBelowAreTakenAndATapOutsideCloses) {
    WriteCatalogue({});
    Boot();
    Tap("HUD/SettingsBtn");
    ASSERT_TRUE(panel().isOpen());
    // The start button is under the shade: the tap closes the panel and starts nothing.
    Tap("HUD/StartBtn");
    EXPECT_FALSE(panel().isOpen());
    EXPECT_TRUE(Node("HUD/StartBtn").activeSelf());
    // A tap on the card is not a tap outside.
    Tap("HUD/SettingsBtn");
    Tap("HUD/SettingsPanel/Settings_Card/Settings_Title");
    EXPECT_TRUE(panel().isOpen());
    // The shade's centre is under the card: tap near the bottom of the view.
    engine::InputRouter& router = engine::InputRouter::For(tw.world());
    router.Push({engine::PointerPhase::Down, 0, {540.0f, 1850.0f}});
    router.Push({engine::PointerPhase::Up, 0, {540.0f, 1850.0f}});
    Frame();
    EXPECT_FALSE(panel().isOpen());
    // Closed, the HUD takes taps again.
    Tap("HUD/StartBtn");
    EXPECT_FALSE(Node("HUD/StartBtn").activeSelf());
}

TEST_F(SettingsPanelTest, OpensShowingTheSavedSwitches) {
    WriteCatalogue({});
    engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
    Boot();
    data().SetIsCanPlaySounEffect(false);
    Tap("HUD/SettingsBtn");
    const auto* music = Node(Switch(quorvin::SettingsPanel::kMusicName)).GetComponent<engine::Image>();
    const auto* sound = Node(Switch(quorvin::SettingsPanel::kSoundName)).GetComponent<engine::Image>();
    EXPECT_NE(music->color, sound->color);
    Tap(Switch(quorvin::SettingsPanel::kSoundName));
    EXPECT_EQ(music->color, sound->color);
    EXPECT_EQ(SavedMusic(), "True/True/True");
}

}  // namespace
