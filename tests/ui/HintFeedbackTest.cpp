// What the player sees around a hint: the slot that cannot be chosen dimmed until the next
// selection, and a message when a rewarded video was closed before its end.
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using ui_test::HudTest;

// The slot must carry a Graphic, since the component is dereferenced unchecked.
float SlotAlpha(engine::Node& slot) { return slot.GetComponent<engine::Graphic>()->color.a; }

TEST_F(HudTest, AfterAHintTheSlotThatCannotBeChosenIsDimmedUntilTheNextSelection) {
    ui_test::Catalogue catalogue;
    catalogue.isSelectOrder = false;  // the right option in slot 1
    WriteCatalogue(catalogue);
    Boot();
    OpenSelection();
    Seconds(0.5f);  // the tip button has grown
    // Baseline taken before the hint; both slots must start equal, or a later difference would
    // prove nothing about dimming.
    const float normal = SlotAlpha(Node("HUD/Select_0"));
    ASSERT_EQ(SlotAlpha(Node("HUD/Select_1")), normal);
    auto* itemLabel = Node("HUD/Select_0").child(0)->GetComponentInChildren<engine::Text>();
    ASSERT_NE(itemLabel, nullptr);
    const float labelAlpha = itemLabel->color.a;

    Tap("HUD/TipBtn");
    ASSERT_TRUE(hud().isCurrentInTipState);
    // The bound is relative to the baseline: a normal alpha of 1.0 would have to fall below 0.5.
    EXPECT_LT(SlotAlpha(Node("HUD/Select_0")), normal * 0.5f);
    EXPECT_LT(itemLabel->color.a, labelAlpha * 0.5f) << "the item in it too";
    EXPECT_EQ(SlotAlpha(Node("HUD/Select_1")), normal);
    // Gives a wrongly shown message time to appear before its absence is checked.
    Seconds(0.7f);
    EXPECT_EQ(tw.Find("HUD/HintMessage"), nullptr) << "a granted hint says nothing";

    // Calls the HUD directly to begin the next selection, without playing through a drag first.
    hud().ShowTittleAndSelectItem();
    EXPECT_EQ(SlotAlpha(Node("HUD/Select_0")), normal);
}

// Plays the hint's video against simulated ads set to close early, then follows the message from
// its appearance until it is hidden again.
TEST_F(HudTest, AVideoClosedEarlySaysTheHintNeedsTheWholeVideo) {
    services::AdSimulation ads;
    ads.latencySeconds = 0.2;
    ads.adLengthSeconds = 2.0;
    ads.earlyCloseProbability = 1.0;
    ads.networkFirmIds = {15};
    ads.seed = 5;
    ui_test::Launch launch;
    launch.platform = engine::RuntimePlatform::Android;
    launch.bridgeIsTest = false;
    launch.ads = ads;
    WriteCatalogue({});
    Boot(launch);
    OpenSelection();
    // Steps until the bridge reports a playable video, for at most 120 frames; running out does
    // not fail here, but shows up in the checks below.
    for (int i = 0; i < 120 && quorvin::GameBridge::Instance()->SureIsCanPlayVedio() != "true"; ++i) Frame();
    Seconds(1.6f);  // the poll shows the video icon
    Tap("HUD/TipBtn");
    engine::Node* message = nullptr;
    for (int i = 0; i < 60 * 4 && message == nullptr; ++i) {
        Frame();
        message = tw.Find("HUD/HintMessage");
        // A message node that exists but is inactive does not count as shown, so the pointer is
        // cleared and the search goes on for up to 240 frames.
        if (message != nullptr && !message->activeSelf()) message = nullptr;
    }
    ASSERT_NE(message, nullptr) << "no message after the early close";
    EXPECT_FALSE(hud().isCurrentInTipState);
    EXPECT_EQ(message->GetComponentInChildren<engine::Text>()->text(), quorvin::HintFeedback::kEarlyCloseText);
    EXPECT_FALSE(hud().hintFeedback().dimmed());
    // Waits slightly past the display time so that frame rounding cannot leave the message still
    // up.
    Seconds(quorvin::HintFeedback::kMessageSeconds + 0.1f);
    EXPECT_FALSE(message->activeSelf());
}

}  // namespace
