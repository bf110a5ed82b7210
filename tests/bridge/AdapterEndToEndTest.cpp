// The adapters against the simulated services on their worker threads: a whole rewarded video,
// a failed one, an interstitial and a banner, then the records the services wrote.
#include <algorithm>

#include "bridge/interstitialScenes.h"
#include "bridge/vidoeScenes.h"
#include "tests/bridge/BridgeTestSupport.h"

namespace bridge_test {
namespace {

using Kinds = std::vector<CallBackType>;
constexpr CallBackType Show = CallBackType::ShowADS;
constexpr CallBackType Cloth = CallBackType::ClothADS;

class AdapterEndToEnd : public BridgeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AdapterEndToEnd, VideosInterstitialAndBannerReachTheBridgeOnTheMainThread) {
    services::AdSimulation sim = QuickAds();
    sim.rewardAfterClose = GetParam();
    sim.clickProbability = 1.0;  // the player taps every ad once
    InstallServices(sim);
    Scene scene;
    scene.platform = RuntimePlatform::Android;
    scene.storeFields = R"(, "RV_cd_time": 1, "Inser_cd_time": 15)";
    BuildScene(scene);
    Listen();
    bridge().InitReYun();
    data().SetLevelID(8);

    // The rewarded video, granted once both the reward and the close have come in.
    ASSERT_TRUE(StepUntil([&] { return bridge().SureIsCanPlayVedio() == "true"; }));
    bridge().SetVedioBackType(CallBackType::VedioSkip);
    bridge().OnClickPlayVedio();
    EXPECT_EQ(events, Kinds{Show});
    ASSERT_TRUE(StepUntil([&] { return events.size() == 4; }));
    EXPECT_EQ(events, (Kinds{Show, Cloth, CallBackType::VedioClosed, CallBackType::VedioSkip}));
    EXPECT_FALSE(data().IsCanPlayRVAds());
    EXPECT_EQ(bridge().SureIsCanPlayInserAds(), "false") << "within the rewarded-video cool-down";

    // The next one is asked for before the reload has come back: the SDK reports a failure.
    ASSERT_EQ(bridge().SureIsCanPlayVedio(), "false");
    events.clear();
    bridge().OnClickPlayVedio();
    ASSERT_TRUE(StepUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(events, (Kinds{Show, Cloth, CallBackType::VedioNoLoaded}));
    ASSERT_TRUE(StepUntil([&] { return bridge().SureIsCanPlayVedio() == "true"; })) << "fetched again";

    // The interstitial, once the cool-down is over.
    ASSERT_TRUE(StepUntil([&] { return bridge().SureIsCanPlayInserAds() == "true"; }));
    events.clear();
    bridge().OnClickPlayInserAd();
    ASSERT_TRUE(StepUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(events, (Kinds{Show, CallBackType::InserCallBack, Cloth}));
    EXPECT_FALSE(data().IsCanPlayInserAds());

    // The banner.
    const std::string& bannerId = quorvin::bannerScenes::mPlacementId_native_all;
    bridge().OnClickShowBanner();
    ASSERT_TRUE(StepUntil([&] { return services->ads().IsBannerVisible(bannerId); }));

    bridge().sDK_Event->Mission_Custom(4, data().LevelID(), -1);
    ASSERT_TRUE(StepUntil([&] { return !Where(services::AttributionService::kRecordFile, "event", "login").empty(); }));

    // What the analytics service wrote.
    const std::string analyticsDevice = services->analytics().DeviceId();
    const auto lines = Records(services::AnalyticsService::kRecordFile);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0]["session"], "start");
    EXPECT_EQ(lines[0]["device_id"], analyticsDevice);
    EXPECT_EQ(lines[1]["account"], analyticsDevice);
    const auto ends = Where(services::AnalyticsService::kRecordFile, "event", "Interstitial_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["params"]["level"], "00007");
    const auto starts = Where(services::AnalyticsService::kRecordFile, "event", "Level_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["params"]["level"], "00008");

    // What the attribution service wrote: the start, registration and login, and the ads.
    const std::string device = services->attribution().DeviceId();
    const char* kAttribution = services::AttributionService::kRecordFile;
    ASSERT_EQ(Where(kAttribution, "event", "init").size(), 1u);
    ASSERT_EQ(Where(kAttribution, "event", "register").size(), 1u);
    EXPECT_EQ(Where(kAttribution, "event", "register")[0]["account"], device);
    const auto shows = Where(kAttribution, "event", "ad_show");
    const auto clicks = Where(kAttribution, "event", "ad_click");
    ASSERT_EQ(shows.size(), 2u) << "the rewarded video and the interstitial";
    ASSERT_EQ(clicks.size(), 2u);
    for (const auto& record : {shows[0], shows[1], clicks[0], clicks[1]}) {
        EXPECT_EQ(record["network"], "csj");
        EXPECT_EQ(record["device_id"], device);
        EXPECT_FALSE(record["placement"].get<std::string>().empty());
    }
    EXPECT_TRUE(std::all_of(shows.begin(), shows.end(), [](const auto& r) { return r["success"] == true; }));

    // Credentials never reach the log.
    for (const std::string& key : {quorvin::BuildSettings::Get().adAppKey, quorvin::BuildSettings::Get().adAppId,
                                   quorvin::BuildSettings::Get().attributionAppKey,
                                   quorvin::BuildSettings::Get().analyticsAppId}) {
        for (const engine::LogRecord& record : tw.logs().Records()) {
            EXPECT_EQ(record.message.find(key), std::string::npos) << record.message;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bridge, AdapterEndToEnd, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "RewardAfterClose" : "RewardBeforeClose");
                         });

// A second full-screen ad cannot go over the first: asked for while a rewarded video is on screen,
// the interstitial would fail to show after the level change had already recorded its begin.
TEST_F(BridgeTest, NoInterstitialIsOfferedWhileARewardedVideoIsOnScreen) {
    services::AdSimulation sim = QuickAds();
    sim.fillProbability = 1.0;
    InstallServices(sim);
    Scene scene;
    scene.platform = RuntimePlatform::Android;
    scene.storeFields = R"(, "RV_cd_time": 0, "Inser_cd_time": 15)";
    BuildScene(scene);
    Listen();
    data().SetLevelID(8);
    ASSERT_TRUE(StepUntil([&] { return bridge().SureIsCanPlayVedio() == "true" && bridge().SureIsCanPlayInserAds() == "true"; }));

    bridge().OnClickPlayVedio();
    ASSERT_TRUE(StepUntil([&] { return services->ads().IsShowingFullScreenAd(); }));
    EXPECT_EQ(bridge().SureIsCanPlayInserAds(), "false") << "the rewarded video is on screen";

    ASSERT_TRUE(StepUntil([&] { return !services->ads().IsShowingFullScreenAd() && data().IsCanPlayRVAds(); }));
    ASSERT_TRUE(StepUntil([&] { return bridge().SureIsCanPlayInserAds() == "true"; })) << "offered again once it is over";
    bridge().OnClickPlayInserAd();
    ASSERT_TRUE(StepUntil([&] { return !data().IsCanPlayInserAds(); }));
    EXPECT_EQ(Where(services::AnalyticsService::kRecordFile, "event", "Interstitial_end").size(), 1u);
}

}  // namespace
}  // namespace bridge_test
