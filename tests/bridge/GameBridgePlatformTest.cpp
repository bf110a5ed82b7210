/*
 * Checks the bridge's answers that depend on country or platform, its stub calls that do no more
 * than log, the ready event and the phone-state permission request. Scenes are built for a chosen
 * platform and test mode through On, and results are read from return values, the captured log and
 * the static permission list. The permission tests install the services before building the scene,
 * because the first request goes out when the bridge becomes active and the services' log is where
 * it shows.
 */
#include "tests/bridge/BridgeTestSupport.h"

namespace bridge_test {
namespace {

TEST_F(BridgeTest, ConsentCountriesMatchExactly) {
    BuildScene();
    const std::vector<std::string> expected = {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI",
                                               "FR", "DE", "GR", "HU", "IE", "IT", "LV", "LT", "LU",
                                               "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE"};
    // Order counts too: whole vectors are compared, so moving a code within GDPR_array fails here
    // as surely as removing one.
    EXPECT_EQ(std::vector<std::string>(bridge().GDPR_array.begin(), bridge().GDPR_array.end()), expected);
    for (const std::string& code : expected) EXPECT_TRUE(bridge().JugdeIsGDPRUser(code)) << code;
    // Near misses of "SE" show that the match takes the whole string and respects case: lower
    // case, a trailing space, a prefix and a longer word are all refused.
    for (const char* code : {"se", "GB", "", "SE ", "S", "SEE"}) EXPECT_FALSE(bridge().JugdeIsGDPRUser(code)) << code;
}

struct StubCase {
    const char* name;
    RuntimePlatform platform;
    bool isTest;
    std::vector<const char*> logged;  // of 任务失败, 任务成功, TDTriggerEvent
};

class Stubs : public BridgeTest, public ::testing::WithParamInterface<StubCase> {};

TEST_P(Stubs, LogTheirTextsWhateverTheLogSwitch) {
    const StubCase& c = GetParam();
    BuildScene(On(c.platform, c.isTest));
    // The switch has to be off here, or the texts below would not show that they are logged
    // regardless of it.
    ASSERT_FALSE(quorvin::DebugTool::isNeedPopLog);
    tw.logs().Clear();
    bridge().OnClickStartMission("m");
    bridge().OnClickMissionFailure("m", "cause");
    bridge().OnClickMissionSuccess("m");
    bridge().OnClickTriggerEvent("e", "p");
    bridge().ReturnLanguage("en");
    bridge().ShowMERC();
    bridge().HideMERC();
    std::vector<std::string> logged;
    for (const engine::LogRecord& record : tw.logs().Records()) logged.push_back(record.message);
    // The whole log is compared, so a call meant to be silent, such as ReturnLanguage or ShowMERC,
    // fails the test if it writes anything. On a desktop the seven calls leave three lines, in
    // call order.
    EXPECT_EQ(logged, std::vector<std::string>(c.logged.begin(), c.logged.end()));
}

// The two mission texts need a desktop outside test mode, while TDTriggerEvent is missing only on
// a device outside test mode.
INSTANTIATE_TEST_SUITE_P(
    Bridge, Stubs,
    ::testing::Values(StubCase{"Desktop", RuntimePlatform::Desktop, false, {"任务失败", "任务成功", "TDTriggerEvent"}},
                      StubCase{"DesktopInTestMode", RuntimePlatform::Desktop, true, {"TDTriggerEvent"}},
                      StubCase{"Device", RuntimePlatform::Android, false, {}},
                      StubCase{"DeviceInTestMode", RuntimePlatform::Android, true, {"TDTriggerEvent"}}),
    [](const ::testing::TestParamInfo<StubCase>& param) { return std::string(param.param.name); });

TEST_F(BridgeTest, TheReadyEventReachesItsHandlers) {
    BuildScene();
    bridge().TriVedioReadyEvent();  // no handler: nothing
    int raised = 0;
    quorvin::Subscription s = bridge().VedioReadyEvent.Subscribe([&] { ++raised; });
    bridge().TriVedioReadyEvent();
    // One and not two: the trigger sent before anyone subscribed is not kept for later handlers.
    EXPECT_EQ(raised, 1);
}

TEST_F(BridgeTest, ThePlatformIsAskedOfTheWorld) {
    for (auto [platform, android, mobile] : {std::tuple{RuntimePlatform::Desktop, false, false},
                                             std::tuple{RuntimePlatform::Android, true, true},
                                             std::tuple{RuntimePlatform::IPhone, false, true}}) {
        tw.world().DestroyAll();
        BuildScene(On(platform));
        // The IPhone row separates the two questions, being mobile without being Android.
        EXPECT_EQ(bridge().IsAndroidOS(), android);
        EXPECT_EQ(bridge().IsMobile(), mobile);
    }
}

// The service's log says when the simulated user was asked.
int Asked(engine::ScopedLogCapture& logs) {
    // Counts the requests instead of only finding one, because the tests must tell a first request
    // from a repeated one.
    int count = 0;
    for (const engine::LogRecord& r : logs.Records()) {
        if (r.message.find("asked for android.permission.READ_PHONE_STATE") != std::string::npos) ++count;
    }
    return count;
}

TEST_F(BridgeTest, ThePhoneStatePermissionIsAskedOnlyWhileNotGranted) {
    InstallServices();
    BuildScene();
    Frames(5);
    ASSERT_EQ(quorvin::AndroidPermissionMgr::permissionList,
              (std::vector<std::string>{"android.permission.READ_PHONE_STATE"}));
    EXPECT_EQ(Asked(tw.logs()), 1) << "once, when the bridge first became active";
    EXPECT_TRUE(services->permissions().IsGranted("android.permission.READ_PHONE_STATE"));

    quorvin::AndroidPermissionMgr::StartCheckPermission(0.02f);
    services->WaitIdle();
    // The log was not cleared, so the count still holds the first request; a second one would make
    // it 2. WaitIdle comes first so that a late request cannot slip in after the count.
    EXPECT_EQ(Asked(tw.logs()), 1) << "granted: nothing asked";
}

TEST_F(BridgeTest, ADeniedPermissionIsAskedAgainOnTheNextCheck) {
    quorvin::PlatformServicesConfig config;
    // The simulated user refuses this permission, so it stays ungranted and the next check has to
    // ask again.
    config.permissions.byName["android.permission.READ_PHONE_STATE"] = false;
    InstallServices(QuickAds(), config);
    BuildScene();
    services->WaitIdle();
    EXPECT_EQ(Asked(tw.logs()), 1);
    quorvin::AndroidPermissionMgr::StartCheckPermission(0.02f);
    services->WaitIdle();
    EXPECT_EQ(Asked(tw.logs()), 2);
}

}  // namespace
}  // namespace bridge_test
