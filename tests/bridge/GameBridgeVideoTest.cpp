/*
 * Checks how the reports of a rewarded video combine into a grant, through a counter that the
 * reward ("0") and the close ("1") each raise by one. The grant comes when the counter reaches 2,
 * raises the kind last given to SetVedioBackType and starts the cool-down; a failure ("2") leaves
 * the counter alone. Off a device, OnClickPlayVedio starts the counter afresh and delivers both
 * reports before it returns. On a device it announces ShowADS first, and the answer arrives in
 * later frames.
 */
#include "bridge/vidoeScenes.h"
#include "tests/bridge/BridgeTestSupport.h"

namespace bridge_test {
namespace {

constexpr CallBackType Skip = CallBackType::VedioSkip;
constexpr CallBackType Cloth = CallBackType::ClothADS;
constexpr CallBackType Closed = CallBackType::VedioClosed;
constexpr CallBackType NoLoaded = CallBackType::VedioNoLoaded;

struct CounterCase {
    const char* name;
    std::vector<const char*> codes;  // what the ad adapter reports, in order
    int counter;                     // vedioJudgeNum afterwards
    std::vector<CallBackType> raised;
    bool granted;  // the rewarded-video cool-down started
};

class VideoCounter : public BridgeTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(VideoCounter, GrantsOnceBothTheRewardAndTheCloseHaveArrived) {
    const CounterCase& c = GetParam();
    BuildScene();
    Listen();
    // Set before the first report, because the grant raises whatever kind is set at that moment.
    // Skip is not raised by a close or a failure, so its presence marks the grant.
    bridge().SetVedioBackType(Skip);
    for (const char* code : c.codes) bridge().VedioComplete(code);
    EXPECT_EQ(bridge().VedioJudgeNum(), c.counter);
    EXPECT_EQ(events, c.raised);
    EXPECT_EQ(data().IsCanPlayRVAds(), !c.granted);
}

// PastTwoGrantsNothingMore, step by step: "0" makes the counter 1; "1" raises Cloth and Closed,
// makes it 2 and grants with Skip; the second "0" makes it 3 in silence; the second "1" raises
// Cloth and Closed and makes it 4, with no further Skip. The close's own kinds come before the
// grant when one report causes both.
INSTANTIATE_TEST_SUITE_P(
    Bridge, VideoCounter,
    ::testing::Values(CounterCase{"RewardOnly", {"0"}, 1, {}, false},
                      CounterCase{"CloseOnly", {"1"}, 1, {Cloth, Closed}, false},
                      CounterCase{"RewardThenClose", {"0", "1"}, 2, {Cloth, Closed, Skip}, true},
                      CounterCase{"CloseThenReward", {"1", "0"}, 2, {Cloth, Closed, Skip}, true},
                      CounterCase{"TwoRewards", {"0", "0"}, 2, {Skip}, true},
                      CounterCase{"PastTwoGrantsNothingMore", {"0", "1", "0", "1"}, 4,
                                  {Cloth, Closed, Skip, Cloth, Closed}, true},
                      CounterCase{"FailureLeavesTheCounter", {"0", "2"}, 1, {Cloth, NoLoaded}, false},
                      CounterCase{"FailureThenClose", {"0", "2", "1"}, 2, {Cloth, NoLoaded, Cloth, Closed, Skip},
                                  true},
                      CounterCase{"OtherCodesAreIgnored", {"3", "", "00", "true"}, 0, {}, false}),
    [](const ::testing::TestParamInfo<CounterCase>& param) { return std::string(param.param.name); });

TEST_F(BridgeTest, WithoutAHandlerVideoResultsAreDroppedEntirely) {
    BuildScene();
    bridge().VedioComplete("0");
    bridge().VedioComplete("1");
    // The counter stays at 0 as well, so reports that arrive before anyone listens cannot count
    // towards a later grant.
    EXPECT_EQ(bridge().VedioJudgeNum(), 0);
    EXPECT_TRUE(data().IsCanPlayRVAds());
}

TEST_F(BridgeTest, OffADeviceTheVideoIsSimulatedBeforeTheCallReturns) {
    for (const Scene& scene : {On(RuntimePlatform::Desktop), On(RuntimePlatform::Android, true),
                               On(RuntimePlatform::Android, false, true)}) {
        tw.world().DestroyAll();
        events.clear();
        BuildScene(scene);
        Listen();
        bridge().SetVedioBackType(Skip);
        bridge().VedioComplete("0");
        bridge().VedioComplete("1");
        bridge().VedioComplete("0");  // an old counter past 2 ...
        events.clear();
        // The second report above already started the cool-down. Without this line the last check
        // of the loop would pass even if the new video granted nothing.
        data().SetIsCanPlayRVAds(true);
        bridge().OnClickPlayVedio();  // ... is reset by the next video
        EXPECT_EQ(events, (std::vector<CallBackType>{Cloth, Closed, Skip}));
        EXPECT_EQ(bridge().VedioJudgeNum(), 2);
        EXPECT_FALSE(data().IsCanPlayRVAds());
    }
}

TEST_F(BridgeTest, TheGrantDeliversTheKindLastSet) {
    BuildScene();
    Listen();
    // No kind has been set yet: the grant still happens and carries None.
    bridge().OnClickPlayVedio();
    EXPECT_EQ(events.back(), CallBackType::None) << "until the HUD sets it";
    bridge().SetVedioBackType(CallBackType::VedioClosed);
    bridge().OnClickPlayVedio();
    EXPECT_EQ(events.back(), CallBackType::VedioClosed);
}

TEST_F(BridgeTest, OnADeviceTheVideoIsAnnouncedAndTheSdksAnswerArrivesLater) {
    InstallServices();
    BuildScene(On(RuntimePlatform::Android));
    Listen();
    bridge().OnClickPlayVedio();  // before the first video has loaded
    EXPECT_EQ(events, (std::vector<CallBackType>{CallBackType::ShowADS}));
    ASSERT_TRUE(StepUntil([&] { return events.size() == 3; }));
    // Asked for too early, the video ends as a failure: Cloth and NoLoaded without a grant, so the
    // cool-down does not start.
    EXPECT_EQ(events, (std::vector<CallBackType>{CallBackType::ShowADS, Cloth, NoLoaded}));
    EXPECT_TRUE(data().IsCanPlayRVAds());
}

}  // namespace
}  // namespace bridge_test
