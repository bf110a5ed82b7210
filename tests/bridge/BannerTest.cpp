/*
 * Checks how the banner gets its size and when it is requested, shown, hidden or merely logged.
 * The size rule is tested as a pure function over a table, then through a scene whose services are
 * told the screen size. Android tests read the ad service's own state, while desktop tests install
 * no services and read the log instead.
 */
#include "tests/bridge/BridgeTestSupport.h"

namespace bridge_test {
namespace {

// One screen in pixels and the banner height expected for it; the expected width is the screen
// width itself.
struct SizeCase {
    int screenWidth;
    int screenHeight;
    int bannerHeight;
};

class BannerSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BannerSize, IsTheScreenWidthByASixteenthOfItsHeightWithin100To130) {
    const SizeCase& c = GetParam();
    const services::BannerSize size = quorvin::bannerScenes::SizeForScreen(c.screenWidth, c.screenHeight);
    EXPECT_EQ(size.width, c.screenWidth);
    EXPECT_EQ(size.height, c.bannerHeight);
}

// 1280 / 16 = 80 is raised to 100 and 2340 / 16 = 146.25 is cut to 130. 1935 / 16 = 120.9 gives
// 120, so the fraction is dropped, not rounded.
INSTANTIATE_TEST_SUITE_P(Bridge, BannerSize,
                         ::testing::Values(SizeCase{1080, 2340, 130}, SizeCase{720, 1280, 100},
                                           SizeCase{1080, 1920, 120}, SizeCase{1080, 1935, 120},
                                           SizeCase{1080, 2000, 125}, SizeCase{480, 800, 100},
                                           SizeCase{1440, 3200, 130}));

TEST_F(BridgeTest, TheBannerIsSizedToTheScreenWhenFirstActiveAndShownOnceLoaded) {
    quorvin::PlatformServicesConfig config;
    config.screenWidth = 1080;
    config.screenHeight = 2340;
    InstallServices(QuickAds(), config);
    BuildScene(On(RuntimePlatform::Android));
    EXPECT_EQ(banner().screenWidth, 1080);
    EXPECT_EQ(banner().screenHeight, 130);
    const std::string& id = quorvin::bannerScenes::mPlacementId_native_all;
    EXPECT_FALSE(services->ads().IsBannerReady(id)) << "the banner waits for the bridge's request";

    bridge().OnClickShowBanner();
    ASSERT_TRUE(StepUntil([&] { return services->ads().IsBannerVisible(id); }));
    bridge().OnClickHideBanner();
    // Gives a hide request frames in which to take effect, so that the check below does not pass
    // merely because nothing has run yet.
    Frames(3);
    EXPECT_TRUE(services->ads().IsBannerVisible(id)) << "a shown banner stays";
}

TEST_F(BridgeTest, NoBannerIsRequestedInTestModeOrWithAdsSwitchedOff) {
    InstallServices();
    const std::string& id = quorvin::bannerScenes::mPlacementId_native_all;
    BuildScene(On(RuntimePlatform::Android, true));
    bridge().OnClickShowBanner();
    // Ten frames are 1.0 s, twice the 0.5 s latency of QuickAds, so a banner that had been
    // requested would be ready by now.
    Frames(10);
    EXPECT_FALSE(services->ads().IsBannerReady(id));

    tw.world().DestroyAll();
    // A stored 1 means ads are off. It has to be written before the scene is built, because the
    // switch is read from the store at start-up.
    engine::PlayerPrefs::Get().SetInt("IsCanPlayADS", 1);
    BuildScene(On(RuntimePlatform::Android));
    bridge().OnClickShowBanner();
    Frames(10);
    EXPECT_FALSE(services->ads().IsBannerReady(id));
}

TEST_F(BridgeTest, OnTheDesktopTheBannerIsOnlyLoggedWhateverTheLogSwitch) {
    BuildScene();
    // Precondition: with informational logging off, the two banner lines can appear only if they
    // bypass that switch.
    ASSERT_FALSE(quorvin::DebugTool::isNeedPopLog);
    bridge().OnClickShowBanner();
    bridge().OnClickHideBanner();
    EXPECT_TRUE(Logged("show banner"));
    EXPECT_TRUE(Logged("hide bannaer"));
}

TEST_F(BridgeTest, SwitchingAdsOffHidesTheBannerFirstAndPersistsTheSwitch) {
    BuildScene();
    bridge().SetIsCanPlayAds(1);
    EXPECT_TRUE(Logged("hide bannaer")) << "hidden while the old value still held";
    EXPECT_EQ(bridge().IsCanPlayAds(), 1);
    EXPECT_EQ(data().IsCanPlayADS(), 1);
    EXPECT_EQ(engine::PlayerPrefs::Get().GetInt("IsCanPlayADS"), 1);

    // Drops the hide line logged by the switch-off above, which would otherwise fail the last log
    // checks.
    tw.logs().Clear();
    bridge().OnClickShowBanner();
    bridge().OnClickHideBanner();
    Listen();
    bridge().OnClickPlayVedio();
    EXPECT_EQ(events.size(), 3u) << "rewarded videos still play";

    bridge().SetIsCanPlayAds(0);
    EXPECT_FALSE(Logged("show banner"));
    EXPECT_FALSE(Logged("hide bannaer"));
    EXPECT_EQ(bridge().IsCanPlayAds(), 0);
}

}  // namespace
}  // namespace bridge_test
