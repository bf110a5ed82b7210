/*
 * Checks when the bridge offers an interstitial or a rewarded video, answers it gives as the
 * strings "true" and "false". A table crosses platform, debug and test modes, cool-downs, the ads
 * switch and loaded ads to pin which rule wins. Separate tests cover the spacing of interstitials
 * by level and the switches that the bridge copies from the store at start-up.
 */
#include "bridge/interstitialScenes.h"
#include "bridge/vidoeScenes.h"
#include "tests/bridge/BridgeTestSupport.h"

namespace bridge_test {
namespace {

// The table fills this by position, and five bools are followed by a sixth, so reordering the
// fields would silently change what each case means.
struct AvailabilityCase {
    const char* name;
    RuntimePlatform platform;
    bool debug = false;
    bool test = false;
    bool inserCooling = false;
    bool rvCooling = false;
    bool adsSwitchedOff = false;  // IsCanPlayADS 1 in the store
    bool adsLoaded = false;       // the SDK holds a rewarded video and an interstitial
    const char* inser;            // SureIsCanPlayInserAds
    const char* vedio;            // SureIsCanPlayVedio
};

class Availability : public BridgeTest, public ::testing::WithParamInterface<AvailabilityCase> {
protected:
    // Asks the ad service directly rather than the bridge, so the setup does not depend on the
    // rules under test.
    bool AdsReady() {
        return services->ads().IsRewardedVideoReady(quorvin::vidoeScenes::mPlacementId_rewardvideo_all) &&
               services->ads().IsInterstitialReady(quorvin::interstitialScenes::mPlacementId_interstitial_all);
    }
};

// Debug is decided first: no interstitial, but a video even with nothing loaded. Test mode and the
// desktop then offer both without a loaded ad. On a device a video needs just a loaded ad, while
// an interstitial also needs both cool-downs over and ads switched on.
TEST_P(Availability, AnswersInTheRuleOrder) {
    const AvailabilityCase& c = GetParam();
    InstallServices();
    // Written before the scene is built, since the store and the bridge take the switch over at
    // start-up.
    if (c.adsSwitchedOff) engine::PlayerPrefs::Get().SetInt("IsCanPlayADS", 1);
    Scene scene;
    scene.platform = c.platform;
    scene.isTest = c.test;
    scene.isDebugVersion = c.debug;
    BuildScene(scene);
    if (c.adsLoaded) {
        ASSERT_TRUE(StepUntil([&] { return AdsReady(); }));
    } else {
        // Building the scene runs one frame of 0.1 s, less than the 0.5 s latency, so no load can
        // have been answered yet.
        ASSERT_FALSE(AdsReady()) << "the first loads answer after their latency";
    }
    // The cool-downs are set after the wait for loading, and no frame runs before the answers are
    // read, so they cannot expire in between.
    if (c.inserCooling) data().SetIsCanPlayInserAds(false);
    if (c.rvCooling) data().SetIsCanPlayRVAds(false);

    EXPECT_EQ(bridge().SureIsCanPlayInserAds(), c.inser);
    EXPECT_EQ(bridge().SureIsCanPlayVedio(), c.vedio);
}

INSTANTIATE_TEST_SUITE_P(
    Bridge, Availability,
    ::testing::Values(
        AvailabilityCase{"DebugOnADevice", RuntimePlatform::Android, true, false, false, false, false, true, "false",
                         "true"},
        AvailabilityCase{"DebugOnTheDesktop", RuntimePlatform::Desktop, true, false, false, false, false, false,
                         "false", "true"},
        AvailabilityCase{"DebugWinsOverTest", RuntimePlatform::Android, true, true, false, false, false, false,
                         "false", "true"},
        AvailabilityCase{"TestOnADeviceWithNothingLoaded", RuntimePlatform::Android, false, true, false, false, false,
                         false, "true", "true"},
        AvailabilityCase{"DesktopIgnoresCoolDownsAndTheSwitch", RuntimePlatform::Desktop, false, false, true, true,
                         true, false, "true", "true"},
        AvailabilityCase{"DeviceWithAdsLoaded", RuntimePlatform::Android, false, false, false, false, false, true,
                         "true", "true"},
        AvailabilityCase{"IPhoneCountsAsADevice", RuntimePlatform::IPhone, false, false, false, false, false, true,
                         "true", "true"},
        AvailabilityCase{"DeviceWithNothingLoaded", RuntimePlatform::Android, false, false, false, false, false,
                         false, "false", "false"},
        AvailabilityCase{"InterstitialCoolDown", RuntimePlatform::Android, false, false, true, false, false, true,
                         "false", "true"},
        AvailabilityCase{"RewardedVideoCoolDownBlocksOnlyInterstitials", RuntimePlatform::Android, false, false,
                         false, true, false, true, "false", "true"},
        AvailabilityCase{"AdsSwitchedOffKeepsRewardedVideos", RuntimePlatform::Android, false, false, false, false,
                         true, true, "false", "true"}),
    [](const ::testing::TestParamInfo<AvailabilityCase>& param) { return std::string(param.param.name); });

// With a spacing of 3, a level is offered when (level - 1) is divisible by 3: level 7 gives 6 and
// qualifies, level 8 gives 7 and does not.
TEST_F(BridgeTest, InterstitialsAreOfferedEveryInserLevelNumLevels) {
    InstallServices();
    BuildScene(On(RuntimePlatform::Android));
    // Both ads are loaded before the loop, and no frame runs inside it, so the level is the one
    // thing that changes between answers.
    ASSERT_TRUE(StepUntil([&] { return ads().JudgeIsCanPlayVedioAds() == "true"; }));
    ASSERT_TRUE(StepUntil([&] {
        return services->ads().IsInterstitialReady(quorvin::interstitialScenes::mPlacementId_interstitial_all);
    }));
    ads().inserLevelNum = 3;
    std::vector<int> offered;
    for (int level = 1; level <= 10; ++level) {
        data().SetLevelID(level);
        if (bridge().SureIsCanPlayInserAds() == "true") offered.push_back(level);
    }
    EXPECT_EQ(offered, (std::vector<int>{1, 4, 7, 10}));
}

TEST_F(BridgeTest, StartCopiesTheSwitchesFromTheStore) {
    engine::PlayerPrefs::Get().SetInt("IsCanPlayADS", 1);
    Scene scene;
    scene.isDebugVersion = true;
    BuildScene(scene);
    EXPECT_EQ(bridge().IsCanPlayAds(), 1);
    EXPECT_TRUE(bridge().IsDebug());
    EXPECT_TRUE(quorvin::DebugTool::isNeedPopLog);

    // The first scene must go before the second is built, as both use the same object paths and
    // the instance pointer has to end up at the new bridge. The log switch is static and outlives
    // the scene, so the new start has to clear it.
    tw.world().DestroyAll();
    BuildScene();
    EXPECT_FALSE(quorvin::DebugTool::isNeedPopLog) << "informational logging follows the debug version";
    EXPECT_EQ(bridge().VedioBackType(), CallBackType::None);
    EXPECT_EQ(quorvin::GameBridge::Instance(), &bridge());
}

}  // namespace
}  // namespace bridge_test
