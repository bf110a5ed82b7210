/*
 * Checks the records that the bridge's event object and the analytics start-up write, and how a
 * channel list is split. The tests install the services, build the scene and read the record file
 * back as JSON lines in the order written. Session and account lines share that file with the
 * events, so the event test keeps only lines that have an "event" key.
 */
#include "tests/bridge/BridgeTestSupport.h"

namespace bridge_test {
namespace {

constexpr const char* kAnalytics = services::AnalyticsService::kRecordFile;

struct MissionCase {
    int name;
    int level;
    const char* event;
    const char* levelText;
};

TEST_F(BridgeTest, CustomEventsCarryTheirNameAndThePaddedLevel) {
    InstallServices();
    BuildScene();
    // Names 0 to 5 have an event text; 9 and -1 have none, yet their records are still sent with
    // an empty one. Padding fills up to five digits and never cuts: 42 becomes "00042" and 123456
    // stays whole.
    const std::vector<MissionCase> cases = {
        {0, 1, "RV_start", "00001"},          {1, 42, "RV_complete", "00042"},
        {2, 0, "Interstitial_begin", "00000"}, {3, 99999, "Interstitial_end", "99999"},
        {4, 7, "Level_start", "00007"},        {5, 123456, "Level_complete", "123456"},
        {9, 12, "", "00012"},                  {-1, 3, "", "00003"},
    };
    for (const MissionCase& c : cases) bridge().sDK_Event->Mission_Custom(c.name, c.level, -1);

    std::vector<nlohmann::json> sent;
    for (nlohmann::json& line : Records(kAnalytics)) {
        if (line.contains("event")) sent.push_back(std::move(line));
    }
    ASSERT_EQ(sent.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(sent[i]["event"], cases[i].event) << i;
        // The whole object is compared, so any parameter besides the level would fail.
        EXPECT_EQ(sent[i]["params"], (nlohmann::json{{"level", cases[i].levelText}})) << i;
        EXPECT_TRUE(sent[i]["t"].is_number()) << i;
    }
}

TEST_F(BridgeTest, AnalyticsStartsWithTheAppVersionAsChannelAndTheDeviceAsAccount) {
    InstallServices();
    BuildScene();
    const std::vector<nlohmann::json> lines = Records(kAnalytics);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0]["session"], "start");
    EXPECT_EQ(lines[0]["channel"], "9.8.7");
    const std::string device = services->analytics().DeviceId();
    EXPECT_FALSE(device.empty());
    EXPECT_EQ(lines[1]["account"], device);
    EXPECT_FALSE(tw.logs().Contains(engine::LogLevel::Info, quorvin::BuildSettings::Get().analyticsAppId));
}

TEST(BuildSettings, ChannelListsSplitAtSemicolons) {
    EXPECT_EQ(quorvin::SplitChannelList("a;b;c"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(quorvin::SplitChannelList("solo"), (std::vector<std::string>{"solo"}));
    // Empty pieces are dropped, so leading, doubled and trailing semicolons add no entries.
    EXPECT_EQ(quorvin::SplitChannelList(";a;;b;"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(quorvin::SplitChannelList("").empty());
}

}  // namespace
}  // namespace bridge_test
