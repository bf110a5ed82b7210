// The message after a rewarded video closed early: on its own canvas, gone after its time, never
// when the reward comes with the close, and the HUD untouched either way.
#include "ui/EarlyCloseNotice.h"

#include "engine/ui/Text.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using quorvin::CallBackType;
using quorvin::EarlyCloseNotice;
using ui_test::HudTest;

class EarlyCloseNoticeTest : public HudTest {
protected:
    // The notice gets its own root node with a Canvas at sorting order 40, so its message can
    // never be a child of the HUD. The catalogue is written before Boot, and the selection is
    // opened last because the tip button is tapped from there.
    void BootWithNotice(const ui_test::Launch& launch = {}) {
        WriteCatalogue({});
        Boot(launch);
        Build(R"({"name": "Notice", "children": [{"name": "HintNotice", "components": [
            {"type": "Canvas", "sortingOrder": 40}, {"type": "EarlyCloseNotice"}]}]})");
        Frame();
        OpenSelection();
        Seconds(1.0f);  // the options and the tip button have grown
    }
    // A message node that does not exist counts as not shown, just like one that is inactive, so
    // the tests hold whether the node is absent or hidden.
    [[nodiscard]] bool MessageShown() {
        const engine::Node* message = tw.Find("HintNotice/HintMessage");
        return message != nullptr && message->activeInHierarchy();
    }
    void Raise(CallBackType type) { quorvin::GameBridge::Instance()->CallBackEvent.Raise(type, ""); }
};

TEST_F(EarlyCloseNoticeTest, AVideoClosedEarlySaysTheHintNeedsTheWholeVideoOnItsOwnCanvas) {
    // With a probability of 1 the video closes early on every run. Loading takes 0.2 s and the
    // video at most 2 s.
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
    BootWithNotice(launch);
    // The ad needs its latency to load, so frames run until the bridge answers "true", at most 120
    // of them.
    for (int i = 0; i < 120 && quorvin::GameBridge::Instance()->SureIsCanPlayVedio() != "true"; ++i) Frame();
    Seconds(1.6f);  // the poll shows the video icon
    Tap("HUD/TipBtn");
    // Taken after the tap, so that the last check compares only what the early close and the
    // message changed.
    const std::string hudAfterTap = HudSnapshot();
    bool shown = false;
    for (int i = 0; i < 60 * 4 && !shown; ++i) {
        Frame();
        shown = MessageShown();
    }
    ASSERT_TRUE(shown) << "no message after the early close";
    EXPECT_FALSE(hud().isCurrentInTipState);
    EXPECT_EQ(Node("HintNotice/HintMessage").GetComponentInChildren<engine::Text>()->text(), EarlyCloseNotice::kText);
    EXPECT_EQ(tw.Find("HUD/HintMessage"), nullptr);
    Seconds(EarlyCloseNotice::kMessageSeconds + 0.1f);
    EXPECT_FALSE(MessageShown());
    EXPECT_EQ(HudSnapshot(), hudAfterTap) << "the HUD is as the tap left it";
}

TEST_F(EarlyCloseNoticeTest, ARewardThatComesWithTheCloseSaysNothing) {
    BootWithNotice();
    struct Case {
        const char* what;
        float rewardAfter;  // seconds after the close; < 0: none
        bool shown;
    };
    const Case cases[] = {
        {"reward in the same frame", 0.0f, false},
        {"reward a moment later", 0.3f, false},
        {"no reward", -1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Raise(CallBackType::VedioClosed);
        // A negative delay means the reward event is never raised, which is the one case that must
        // show the message.
        if (c.rewardAfter >= 0.0f) {
            Seconds(c.rewardAfter);
            Raise(CallBackType::VedioSkip);
        }
        // Each case is judged at kRewardGrace + 0.1 s after the close. With the reward at 0.3 s,
        // that much has already passed, so only the rest is waited.
        Seconds(EarlyCloseNotice::kRewardGrace + 0.1f - (c.rewardAfter > 0.0f ? c.rewardAfter : 0.0f));
        EXPECT_EQ(MessageShown(), c.shown);
        // The message has run out by now, so the next case starts with none on screen.
        Seconds(EarlyCloseNotice::kMessageSeconds);
        EXPECT_FALSE(MessageShown());
    }
}

}  // namespace
