/*
 * Drives the bridge's attribution calls and reads back the records that the service writes to its
 * file. Start installs the services, builds a desktop scene and starts attribution, after which
 * time advances in frames of 0.1 s. The tests cover the delayed registration and login, the
 * mapping of network ids to names, and channel settings that cannot be used.
 */
#include "tests/bridge/BridgeTestSupport.h"

namespace bridge_test {
namespace {

constexpr const char* kAttribution = services::AttributionService::kRecordFile;

class Attribution : public BridgeTest {
protected:
    // The order matters: services before the scene, and InitReYun last, once the bridge has
    // started. Preferences a test depends on must be set before this call.
    void Start(const std::string& bridgeFields = R"(, "channelList": ["alpha", "beta"], "channelIndex": 1)") {
        InstallServices();
        Scene scene;
        scene.bridgeFields = bridgeFields;
        BuildScene(scene);
        bridge().InitReYun();
    }
    // Reading through Where waits for the service's worker first, so a record still being written
    // is not missed.
    [[nodiscard]] std::size_t Count(const char* event) { return Where(kAttribution, "event", event).size(); }
};

TEST_F(Attribution, RegistersOncePerInstallationAndLogsInFiveSecondsAfterTheStart) {
    Start();
    const auto init = Where(kAttribution, "event", "init");
    ASSERT_EQ(init.size(), 1u);
    // The index counts from zero, so 1 picks the second entry of the default list.
    EXPECT_EQ(init[0]["channel"], "beta");

    // 49 frames of 0.1 s reach 4.9 s after InitReYun, just short of the delay; the single frame
    // below completes 5.0 s.
    Frames(49);
    EXPECT_EQ(Count("register") + Count("login"), 0u);
    // The stored flag stays 0 until registration has happened. It is what keeps a later start from
    // registering again.
    EXPECT_EQ(engine::PlayerPrefs::Get().GetInt("ReYun"), 0);
    Frames(1);
    const std::string device = services->attribution().DeviceId();
    const auto registered = Where(kAttribution, "event", "register");
    const auto login = Where(kAttribution, "event", "login");
    ASSERT_EQ(registered.size(), 1u);
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(registered[0]["account"], device);
    EXPECT_EQ(login[0]["account"], device);
    EXPECT_EQ(engine::PlayerPrefs::Get().GetInt("ReYun"), 1);
    EXPECT_FALSE(tw.logs().Contains(engine::LogLevel::Info, "dev-attribution-app-key"));
    EXPECT_FALSE(tw.logs().Contains(engine::LogLevel::Info, quorvin::BuildSettings::Get().attributionAppKey));
}

TEST_F(Attribution, AnInstallationAlreadyRegisteredOnlyLogsIn) {
    // Stands for an earlier run that already registered, so the same five seconds must yield a
    // login alone.
    engine::PlayerPrefs::Get().SetInt("ReYun", 1);
    Start();
    Frames(50);
    EXPECT_EQ(Count("register"), 0u);
    EXPECT_EQ(Count("login"), 1u);
}

TEST_F(Attribution, ImpressionsAndClicksReportOnlyNamedNetworks) {
    Start();
    // Ids 15 and 8 have names in the map and are reported as csj and ylh; 99 and the empty id have
    // none, so their calls write no record.
    bridge().ReYunAdsShow("15", "csj-placement");
    bridge().ReYunAdsClick("8", "ylh-placement");
    bridge().ReYunAdsShow("99", "unknown");
    bridge().ReYunAdsClick("", "unknown");
    const auto shows = Where(kAttribution, "event", "ad_show");
    const auto clicks = Where(kAttribution, "event", "ad_click");
    ASSERT_EQ(shows.size(), 1u);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(shows[0]["network"], "csj");
    EXPECT_EQ(shows[0]["placement"], "csj-placement");
    EXPECT_EQ(shows[0]["success"], true);
    EXPECT_EQ(clicks[0]["network"], "ylh");
    EXPECT_EQ(clicks[0]["placement"], "ylh-placement");
    // A lookup that inserts missing keys would have grown the map to 4 here, one entry each for 99
    // and the empty id.
    EXPECT_EQ(bridge().companyStr.size(), 2u) << "an unknown id is not added to the map";
}

// The name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores. The problem is a fragment of the expected error message.
struct ChannelCase {
    const char* name;
    const char* fields;
    const char* problem;
};

class ChannelProblem : public Attribution, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(ChannelProblem, IsLoggedAtStartUpAndTheGameGoesOnWithoutAChannel) {
    const ChannelCase& c = GetParam();
    Start(c.fields);
    EXPECT_FALSE(bridge().Channel().has_value());
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, c.problem));
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "QUORVIN_CHANNEL_LIST"));
    const auto init = Where(kAttribution, "event", "init");
    ASSERT_EQ(init.size(), 1u);
    // The service still starts, with an empty channel in its record, and the login below arrives
    // on the usual schedule.
    EXPECT_EQ(init[0]["channel"], "");
    Frames(50);
    EXPECT_EQ(Count("login"), 1u);
}

// Index 2 with two entries is the first value past the end, which catches a bound check that is
// off by one.
INSTANTIATE_TEST_SUITE_P(
    Bridge, ChannelProblem,
    ::testing::Values(ChannelCase{"EmptyList", R"(, "channelList": [])", "channelList is empty"},
                      ChannelCase{"IndexPastTheEnd", R"(, "channelList": ["a", "b"], "channelIndex": 2)",
                                  "channelIndex 2 is outside channelList (2 entries)"},
                      ChannelCase{"NegativeIndex", R"(, "channelList": ["a"], "channelIndex": -1)",
                                  "channelIndex -1 is outside channelList (1 entries)"}),
    [](const ::testing::TestParamInfo<ChannelCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace bridge_test
