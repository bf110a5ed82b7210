/*
 * Checks how the bridge turns an interstitial's result code into callback kinds, a cool-down flag
 * and an analytics record. The tests either hand a code straight to InserComplete or start a show
 * with OnClickPlayInserAd, then compare the collected events in order. Code "1" reports a close
 * and "2" a failure, and only the close makes IsCanPlayInserAds false. Tests that need records or
 * a real ad flow install the services before they build the scene.
 */
#include "bridge/interstitialScenes.h"
#include "tests/bridge/BridgeTestSupport.h"

namespace bridge_test {
namespace {

constexpr CallBackType Inser = CallBackType::InserCallBack;
constexpr CallBackType Cloth = CallBackType::ClothADS;

struct InserCase {
    const char* name;
    const char* code;
    // Compared as a whole, so both the kinds and their order matter; an empty list means the code
    // raises nothing.
    std::vector<CallBackType> raised;
    bool coolDown;
    int endEvents;  // "Interstitial_end" records
};

class InterstitialResult : public BridgeTest, public ::testing::WithParamInterface<InserCase> {};

TEST_P(InterstitialResult, RaisesItsKindsAndCoolsDownOnlyAfterAClose) {
    const InserCase& c = GetParam();
    InstallServices();
    BuildScene();
    Listen();
    // With the progress at 8, a close must report "00007": the record names the level before the
    // current one, padded to five digits.
    data().SetLevelID(8);
    bridge().InserComplete(c.code);
    EXPECT_EQ(events, c.raised);
    EXPECT_EQ(data().IsCanPlayInserAds(), !c.coolDown);
    const auto ends = Where(services::AnalyticsService::kRecordFile, "event", "Interstitial_end");
    // Asserted, because ends[0] is read below and must exist.
    ASSERT_EQ(static_cast<int>(ends.size()), c.endEvents);
    if (c.endEvents == 1) {
        EXPECT_EQ(ends[0]["params"], (nlohmann::json{{"level", "00007"}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Bridge, InterstitialResult,
                         ::testing::Values(InserCase{"Closed", "1", {Inser, Cloth}, true, 1},
                                           InserCase{"Failed", "2", {Inser}, false, 0},
                                           InserCase{"ZeroIsIgnored", "0", {}, false, 0},
                                           InserCase{"OtherCodesAreIgnored", "x", {}, false, 0}),
                         [](const ::testing::TestParamInfo<InserCase>& param) { return std::string(param.param.name); });

TEST_F(BridgeTest, WithoutAHandlerAnInterstitialCloseIsDropped) {
    InstallServices();
    BuildScene();
    // Listen was not called, so nobody is subscribed: the close must then leave both the cool-down
    // and the analytics file untouched.
    bridge().InserComplete("1");
    EXPECT_TRUE(data().IsCanPlayInserAds());
    EXPECT_TRUE(Where(services::AnalyticsService::kRecordFile, "event", "Interstitial_end").empty());
}

TEST_F(BridgeTest, TheInterstitialKindIsTheOneSet) {
    BuildScene();
    Listen();
    // Code "2" raises InserCallBack in the table above; after this setter the same code must raise
    // InserFailure in its place.
    bridge().SetInserType(CallBackType::InserFailure);
    bridge().InserComplete("2");
    EXPECT_EQ(events, (std::vector<CallBackType>{CallBackType::InserFailure}));
}

TEST_F(BridgeTest, OffADeviceAnInterstitialCountsAsShownAndClosedAtOnce) {
    struct Case {
        Scene scene;
        bool logsPlayInser;
    };
    // Three ways to be off a device: a desktop, Android in test mode, and Android with the third
    // argument of On set. Only the desktop writes "play Inser".
    for (const Case& c : {Case{On(RuntimePlatform::Desktop), true}, Case{On(RuntimePlatform::Android, true), false},
                          Case{On(RuntimePlatform::Android, false, true), false}}) {
        tw.world().DestroyAll();
        tw.logs().Clear();
        events.clear();
        BuildScene(c.scene);
        Listen();
        bridge().OnClickPlayInserAd();
        // No frame is stepped before this check, so both kinds must have been raised inside the
        // call itself.
        EXPECT_EQ(events, (std::vector<CallBackType>{Inser, Cloth}));
        EXPECT_FALSE(data().IsCanPlayInserAds());
        EXPECT_EQ(Logged("play Inser"), c.logsPlayInser) << "whatever the log switch says";
    }
}

TEST_F(BridgeTest, AFailedInterstitialMayBeTriedAgainAtOnce) {
    InstallServices();
    BuildScene(On(RuntimePlatform::Android));
    Listen();
    const std::string& id = quorvin::interstitialScenes::mPlacementId_interstitial_all;
    ASSERT_TRUE(StepUntil([&] { return services->ads().IsInterstitialReady(id); }));
    bridge().OnClickPlayInserAd();
    EXPECT_EQ(events, (std::vector<CallBackType>{CallBackType::ShowADS}));
    // A second show while the first is on screen fails to show.
    bridge().OnClickPlayInserAd();
    ASSERT_TRUE(StepUntil([&] { return events.size() >= 3; }));
    // Each click announces ShowADS before its outcome is known; the failed second show then adds
    // Inser alone, without the Cloth that a close brings.
    EXPECT_EQ(events, (std::vector<CallBackType>{CallBackType::ShowADS, CallBackType::ShowADS, Inser}));
    EXPECT_TRUE(data().IsCanPlayInserAds()) << "a failure starts no cool-down";
    // The first one plays to its end and closes.
    ASSERT_TRUE(StepUntil([&] { return events.size() >= 5; }));
    EXPECT_EQ(events.back(), Cloth);
    EXPECT_FALSE(data().IsCanPlayInserAds());
}

}  // namespace
}  // namespace bridge_test
