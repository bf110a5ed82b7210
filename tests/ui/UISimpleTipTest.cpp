// The tip button: the availability check and its poll, the hint video and the hint state.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "level/DragCheck.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using ui_test::Catalogue;
using ui_test::HudTest;
using ui_test::Launch;
using EventList = std::vector<std::pair<std::string, std::string>>;

// The highlight is read from the Animator's enabled flag, so the slot must carry an Animator; the
// pointer is dereferenced unchecked.
[[nodiscard]] bool HighlightOn(engine::Node& slot) { return slot.GetComponent<engine::Animator>()->enabled(); }

[[nodiscard]] EventList Only(const EventList& events, const std::string& prefix) {
    EventList out;
    for (const auto& e : events) {
        // Searching from position 0 only makes this a prefix test: "RV_start" passes for "RV_", a
        // name with "RV_" further in does not.
        if (e.first.rfind(prefix, 0) == 0) out.push_back(e);
    }
    return out;
}

TEST_F(HudTest, TheHintHighlightsTheRightOptionRefusesTheWrongOneAndMarksTheBar) {
    // The right option sits in slot 1.
    Catalogue catalogue;
    catalogue.isSelectOrder = false;
    WriteCatalogue(catalogue);
    Boot();
    OpenSelection();
    Seconds(0.5f);
    // Off a device a video can always play.
    EXPECT_TRUE(hud().isCanPlayVedio);
    EXPECT_TRUE(Node("HUD/TipBtn/TipIcon/Video").activeSelf());
    EXPECT_FALSE(Node("HUD/TipBtn/TipIcon/Loading").activeSelf());
    EXPECT_EQ(hud().RunningPollCount(), 0);
    (void)Sounds();
    const std::string wrongSlot = ui_test::UiSnapshot(Node("HUD/Select_0"));

    // The simulated video is watched and closed at once, which grants the hint.
    Tap("HUD/TipBtn");
    EXPECT_TRUE(hud().isCurrentInTipState);
    EXPECT_EQ(quorvin::GameBridge::Instance()->VedioBackType(), quorvin::CallBackType::VedioSkip);
    EXPECT_TRUE(HighlightOn(Node("HUD/Select_1")));
    EXPECT_FALSE(HighlightOn(Node("HUD/Select_0")));
    EXPECT_EQ(ui_test::UiSnapshot(Node("HUD/Select_0")), wrongSlot) << "the wrong option looks as it did";
    EXPECT_EQ(Only(Events(), "RV_"), (EventList{{"RV_start", "00001"}, {"RV_complete", "00001"}}));
    Seconds(0.25f);
    EXPECT_EQ(Node("HUD/TipBtn").localScale().x, 0.0f) << "the tip button goes once the hint is granted";
    (void)Sounds();

    // The wrong option only clicks.
    Tap("HUD/Select_0");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Audio/Click"});
    EXPECT_FALSE(hud().IsSelectionTaken());
    Seconds(0.6f);
    EXPECT_FALSE(Node("HUD/DragBar").activeSelf());
    EXPECT_GT(Node("HUD/Select_0").localScale().x, 0.5f) << "the options stay offered";
    EXPECT_TRUE(HighlightOn(Node("HUD/Select_1")));

    // The right one proceeds, its highlight stops, and the bar shows the success marker.
    Tap("HUD/Select_1");
    EXPECT_FALSE(HighlightOn(Node("HUD/Select_1")));
    EXPECT_TRUE(hud().curentSelectState);
    Seconds(0.55f);
    ASSERT_TRUE(Node("HUD/DragBar").activeSelf());
    auto* bar = Node("HUD/DragBar/BarHandle").GetComponent<quorvin::DragCheck>();
    ASSERT_TRUE(Node("HUD/DragBar/TipMarker").activeSelf());
    EXPECT_NEAR(bar->tipRectTrans->anchoredPosition().x, level().GetSuccessProcess() * bar->barLength, 1e-3f);
    EXPECT_NEAR(level().GetSuccessProcess(), 0.6f, 1e-5f);

    // The hint holds for one selection only.
    hud().ShowTittleAndSelectItem();
    EXPECT_FALSE(hud().isCurrentInTipState);
}

TEST_F(HudTest, CallbacksOtherThanTheEarnedVideoChangeNothingOnTheHud) {
    WriteCatalogue({});
    Boot();
    OpenSelection();
    Seconds(1.0f);  // the options and the tip button have grown
    const std::string before = HudSnapshot();
    quorvin::GameBridge& bridge = *quorvin::GameBridge::Instance();
    for (quorvin::CallBackType type :
         {quorvin::CallBackType::VedioClosed, quorvin::CallBackType::VedioNoLoaded, quorvin::CallBackType::ShowADS,
          quorvin::CallBackType::ClothADS, quorvin::CallBackType::InserCallBack, quorvin::CallBackType::None}) {
        bridge.CallBackEvent.Raise(type, "ignored");
        EXPECT_FALSE(hud().isCurrentInTipState) << quorvin::ToString(type);
    }
    EXPECT_FALSE(HighlightOn(Node("HUD/Select_0")));
    EXPECT_FALSE(HighlightOn(Node("HUD/Select_1")));
    Seconds(3.0f);  // longer than anything a callback could have started
    EXPECT_EQ(HudSnapshot(), before);
    EXPECT_TRUE(Only(Events(), "RV_").empty());
}

TEST_F(HudTest, WithoutAReadyVideoOnePollRunsHoweverOftenTheTipIsTappedUntilOneLoads) {
    // A device whose rewarded video takes 3 s to load.
    services::AdSimulation ads;
    ads.latencySeconds = 3.0;
    ads.adLengthSeconds = 2.0;
    ads.networkFirmIds = {15};
    ads.seed = 3;
    Launch launch;
    launch.platform = engine::RuntimePlatform::Android;
    // With the bridge's own simulated advertisements off, readiness depends on the networks
    // described in `ads`.
    launch.bridgeIsTest = false;
    launch.ads = ads;
    WriteCatalogue({});
    Boot(launch);
    OpenSelection();
    Seconds(0.5f);

    quorvin::GameBridge& bridge = *quorvin::GameBridge::Instance();
    // About 1.1 s of world time has passed since Boot began, short of the 3 s latency. The checks
    // below mean nothing if a video is ready, hence the ASSERT.
    ASSERT_EQ(bridge.SureIsCanPlayVedio(), "false");
    EXPECT_FALSE(hud().isCanPlayVedio);
    EXPECT_TRUE(Node("HUD/TipBtn/TipIcon/Loading").activeSelf());
    EXPECT_FALSE(Node("HUD/TipBtn/TipIcon/Video").activeSelf());
    EXPECT_EQ(hud().RunningPollCount(), 1);

    // Three rounds of one tap frame plus 0.3 s end near 2 s, still before the video loads. A poll
    // started by each tap would raise the count above 1.
    for (int i = 0; i < 3; ++i) {
        Tap("HUD/TipBtn");
        EXPECT_EQ(hud().RunningPollCount(), 1) << "tap " << i;
        Seconds(0.3f);
    }
    EXPECT_TRUE(Only(Events(), "RV_").empty()) << "no video was asked for";
    EXPECT_FALSE(hud().isCurrentInTipState);

    // Once the video has loaded, the poll shows it within one beat and ends.
    double readyAt = -1.0;
    // The limit of 360 frames, 6 s, ends the loop even if the poll never does. Readiness is
    // sampled before each frame, so readyAt is the first frame boundary at which the bridge
    // reports a video.
    for (int i = 0; i < 60 * 6 && hud().RunningPollCount() > 0; ++i) {
        if (readyAt < 0.0 && bridge.SureIsCanPlayVedio() == "true") readyAt = tw.world().time();
        Frame();
    }
    ASSERT_GE(readyAt, 0.0) << "the video never loaded";
    EXPECT_EQ(hud().RunningPollCount(), 0);
    // One beat of the poll is 1.5 s; the two extra frames allow for sampling at frame boundaries,
    // about 1.533 s in all.
    EXPECT_LE(tw.world().time() - readyAt, 1.5 + 2 * ui_test::kDt);
    EXPECT_TRUE(hud().isCanPlayVedio);
    EXPECT_TRUE(Node("HUD/TipBtn/TipIcon/Video").activeSelf());
    EXPECT_FALSE(Node("HUD/TipBtn/TipIcon/Loading").activeSelf());
}

}  // namespace
