/*
 * Checks that the bridge's entry points work only on the main thread, and that other threads can
 * hand work over through MainThreadRelay. The first test calls each listed entry from a thread of
 * its own and expects one reported violation, one error line and no effect. The second posts work
 * from a thread and steps the world to run it, then closes the relay with work still queued.
 */
#include <thread>

#include "tests/bridge/BridgeTestSupport.h"

namespace bridge_test {
namespace {

// The name is the text the violation is reported under, which need not be the method's own:
// SetIsCanPlayAds is expected as "GameBridge.IsCanPlayAds".
struct EntryPoint {
    const char* name;
    std::function<void(quorvin::GameBridge&)> call;
};

TEST_F(BridgeTest, EveryEntryPointReachedOffTheMainThreadIsReportedAndDropped) {
    InstallServices();
    BuildScene();
    // Needed for the check on events at the end: with nobody listening, the two Complete calls
    // would raise nothing on any thread.
    Listen();
    const std::vector<EntryPoint> entries = {
        {"GameBridge.VedioComplete", [](quorvin::GameBridge& b) { b.VedioComplete("1"); }},
        {"GameBridge.InserComplete", [](quorvin::GameBridge& b) { b.InserComplete("1"); }},
        {"GameBridge.OnClickPlayVedio", [](quorvin::GameBridge& b) { b.OnClickPlayVedio(); }},
        {"GameBridge.OnClickPlayInserAd", [](quorvin::GameBridge& b) { b.OnClickPlayInserAd(); }},
        {"GameBridge.OnClickShowBanner", [](quorvin::GameBridge& b) { b.OnClickShowBanner(); }},
        {"GameBridge.OnClickHideBanner", [](quorvin::GameBridge& b) { b.OnClickHideBanner(); }},
        {"GameBridge.IsCanPlayAds", [](quorvin::GameBridge& b) { b.SetIsCanPlayAds(1); }},
        {"GameBridge.SureIsCanPlayVedio", [](quorvin::GameBridge& b) { EXPECT_EQ(b.SureIsCanPlayVedio(), "false"); }},
        {"GameBridge.SureIsCanPlayInserAds",
         [](quorvin::GameBridge& b) { EXPECT_EQ(b.SureIsCanPlayInserAds(), "false"); }},
        {"GameBridge.ReYunAdsShow", [](quorvin::GameBridge& b) { b.ReYunAdsShow("15", "p"); }},
        {"GameBridge.ReYunAdsClick", [](quorvin::GameBridge& b) { b.ReYunAdsClick("15", "p"); }},
        {"GameBridge.InitReYun", [](quorvin::GameBridge& b) { b.InitReYun(); }},
        {"GameBridge.InitPermission", [](quorvin::GameBridge& b) { b.InitPermission(); }},
        {"GameBridge.TriVedioReadyEvent", [](quorvin::GameBridge& b) { b.TriVedioReadyEvent(); }},
        {"SDK_Event.Mission_Custom", [](quorvin::GameBridge& b) { b.sDK_Event->Mission_Custom(4, 1, -1); }},
    };
    // Counted before the calls, as building the scene may already have filled the list;
    // InitPermission must not add to it.
    const std::size_t permissions = quorvin::AndroidPermissionMgr::permissionList.size();
    tw.logs().Clear();
    for (const EntryPoint& entry : entries) {
        // Joining at once ends the call before the checks read the violations and the log, and
        // ties each violation to its own entry.
        std::thread([&] { entry.call(bridge()); }).join();
        EXPECT_EQ(Violations(), std::vector<std::string>{entry.name});
        EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, std::string(entry.name) + " was called off the main thread"));
        ForgetViolations();
    }
    // None of them had an effect.
    EXPECT_TRUE(events.empty());
    // The dropped call passed 1, so a 0 here shows that the value was not stored.
    EXPECT_EQ(bridge().IsCanPlayAds(), 0);
    EXPECT_TRUE(data().IsCanPlayInserAds());
    EXPECT_FALSE(Logged("show banner"));
    EXPECT_EQ(quorvin::AndroidPermissionMgr::permissionList.size(), permissions);
    EXPECT_TRUE(Where(services::AttributionService::kRecordFile, "event", "ad_show").empty());
    // Level_start is the event that Mission_Custom sends for the name 4 used above.
    EXPECT_TRUE(Where(services::AnalyticsService::kRecordFile, "event", "Level_start").empty());
}

TEST(MainThreadRelay, RunsPostedWorkOnTheMainThreadUntilClosed) {
    engine::World world;
    quorvin::MainThreadRelay relay(world.mainThread());
    const quorvin::MainThreadRelay::Poster post = relay.poster();
    std::vector<bool> ranOnMain;
    std::thread([&] { post([&] { ranOnMain.push_back(world.IsMainThread()); }); }).join();
    EXPECT_TRUE(ranOnMain.empty()) << "nothing runs before the frame drains the queue";
    world.Step(0.1f);
    EXPECT_EQ(ranOnMain, std::vector<bool>{true});

    std::thread([&] { post([&] { ranOnMain.push_back(true); }); }).join();
    // The work is queued but has not run yet. Closing must discard it, so the step below leaves
    // the size at 1.
    relay.Close();  // the owner goes before the frame
    world.Step(0.1f);
    EXPECT_EQ(ranOnMain.size(), 1u);
}

}  // namespace
}  // namespace bridge_test
