/*
 * Runs an AnalyticsService against a scratch directory and reads back the JSON-lines file and
 * device id file it leaves there. Start must succeed before events are recorded; it settles the
 * device id and writes the session line that opens each launch. Later calls append one line each,
 * in call order. The tests either wait for the service to go idle or destroy it before reading,
 * since only then are all lines in the file. Time stamps are removed before whole records are
 * compared and are checked separately.
 */
#include "services/AnalyticsService.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "services/Clock.h"
#include "services/DeviceId.h"
#include "tests/services/ServiceTestSupport.h"

namespace services {
namespace {

using nlohmann::json;
using testing::LogCapture;
using testing::ReadAll;
using testing::ReadJsonLines;
using testing::TempDir;
using testing::WithoutTime;

// Searched for in the raw output file, where it must not appear.
constexpr const char* kAppId = "0123456789ABCDEF0123456789ABCDEF";

TEST(AnalyticsService, RecordsSessionAccountMissionsAndEventsAsJsonLines) {
    TempDir dir;
    // Taken before and after the session to bracket every time stamp. The checks below allow one
    // more second on each side.
    const double before = SecondsSinceEpoch();
    std::string deviceId;
    {
        // Lives in its own block so that it is destroyed, and its file complete, before the lines
        // are read.
        AnalyticsService analytics([](LogLevel, const std::string&) {});
        ASSERT_TRUE(analytics.Start(kAppId, "0.1.0", dir.Path()).IsOk());
        deviceId = analytics.DeviceId();
        analytics.SetAccount(deviceId);
        analytics.CustomEvent("Level_start", {{"level", "00001"}});
        analytics.MissionBegin("level-1");
        analytics.MissionCompleted("level-1");
        analytics.MissionFailed("level-2", "wrong item");
        // An event without a name is recorded like any other, not dropped.
        analytics.CustomEvent("", {{"level", "00012"}});
        analytics.CustomEvent("RV_start", {});
        analytics.WaitIdle();
    }
    const double after = SecondsSinceEpoch();

    const auto lines = ReadJsonLines(dir.Path() / "analytics.jsonl");
    // One entry per call, in call order, after the session line written by Start. Key order inside
    // a record does not matter to the comparison. The last entry needs json::object() because bare
    // braces would make a null.
    const json expected[] = {
        {{"session", "start"}, {"channel", "0.1.0"}, {"device_id", deviceId}},
        {{"account", deviceId}},
        {{"event", "Level_start"}, {"params", {{"level", "00001"}}}},
        {{"mission", "level-1"}, {"status", "begin"}},
        {{"mission", "level-1"}, {"status", "completed"}},
        {{"mission", "level-2"}, {"status", "failed"}, {"cause", "wrong item"}},
        {{"event", ""}, {"params", {{"level", "00012"}}}},
        {{"event", "RV_start"}, {"params", json::object()}},
    };
    // Must stop the test on a mismatch, since the loop indexes expected by the number of lines
    // read.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(WithoutTime(lines[i]), expected[i]) << "line " << i;
        ASSERT_TRUE(lines[i].at("t").is_number_float());
        EXPECT_GE(lines[i]["t"].get<double>(), before - 1.0);
        EXPECT_LE(lines[i]["t"].get<double>(), after + 1.0);
    }
    EXPECT_EQ(ReadAll(dir.Path() / "analytics.jsonl").find(kAppId), std::string::npos);
}

TEST(AnalyticsService, DeviceIdIsCreatedOnceAndStableAcrossLaunches) {
    TempDir dir;
    TempDir other;
    // Each call stands for one launch: a new service starts on the directory, gives its id and is
    // destroyed.
    const auto startedId = [](const std::filesystem::path& path) {
        AnalyticsService analytics([](LogLevel, const std::string&) {});
        EXPECT_TRUE(analytics.Start(kAppId, "0.1.0", path).IsOk());
        return analytics.DeviceId();
    };
    const std::string first = startedId(dir.Path());
    EXPECT_TRUE(IsDeviceId(first)) << first;
    EXPECT_EQ(startedId(dir.Path()), first);
    // A second directory on the same machine gets another id, so the id belongs to the data
    // directory and is not derived from the machine.
    EXPECT_NE(startedId(other.Path()), first);
    // Each launch writes one session line, so two launches on this directory give 2; truncating at
    // start would leave 1.
    EXPECT_EQ(ReadJsonLines(dir.Path() / "analytics.jsonl").size(), 2u) << "a later launch appends";
}

TEST(AnalyticsService, ADamagedDeviceIdIsKeptAsideAndReplaced) {
    TempDir dir;
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before Start reads it.
    std::ofstream(dir.Path() / "analytics_device_id") << "not-an-id\n";
    LogCapture logs;
    AnalyticsService analytics(logs.Sink());
    ASSERT_TRUE(analytics.Start(kAppId, "0.1.0", dir.Path()).IsOk());
    EXPECT_TRUE(IsDeviceId(analytics.DeviceId()));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "analytics_device_id"));
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        // rfind with position 0 tests for a prefix. The rest of the name is left open, and the
        // content check shows that the damaged text was preserved unchanged.
        if (entry.path().filename().string().rfind("analytics_device_id.corrupt-", 0) == 0) {
            ++kept;
            EXPECT_EQ(ReadAll(entry.path()), "not-an-id\n");
        }
    }
    EXPECT_EQ(kept, 1);
}

TEST(AnalyticsService, NothingRecordedIsLostAtShutdown) {
    TempDir dir;
    {
        AnalyticsService analytics([](LogLevel, const std::string&) {});
        ASSERT_TRUE(analytics.Start(kAppId, "0.1.0", dir.Path()).IsOk());
        analytics.SetVerboseLog(false);
        // No WaitIdle follows, so the destructor alone has to write whatever is still queued.
        for (int i = 0; i < 500; ++i) analytics.CustomEvent("Level_complete", {{"level", std::to_string(i)}});
    }
    const auto lines = ReadJsonLines(dir.Path() / "analytics.jsonl");
    // One session line plus 500 events. The last line carrying level 499 shows that the order was
    // kept as well.
    ASSERT_EQ(lines.size(), 501u);
    EXPECT_EQ(lines.back()["params"]["level"], "499");
}

TEST(AnalyticsService, RefusesBadStartsAndEventsBeforeStart) {
    TempDir dir;
    LogCapture logs;
    AnalyticsService analytics(logs.Sink());
    analytics.CustomEvent("Level_start", {{"level", "00001"}});
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "before Start()"));

    EXPECT_NE(analytics.Start("", "0.1.0", dir.Path()).Message().find("app id"), std::string::npos);
    // A regular file stands where a data directory is needed, so Start has to fail, and its
    // message has to name the path.
    std::ofstream(dir.Path() / "file") << "x";
    const Status blocked = analytics.Start(kAppId, "0.1.0", dir.Path() / "file");
    EXPECT_FALSE(blocked.IsOk());
    EXPECT_NE(blocked.Message().find((dir.Path() / "file").string()), std::string::npos) << blocked.Message();
    EXPECT_FALSE(analytics.IsStarted());

    // Earlier failed attempts leave the service unstarted, so a correct Start still works. Only a
    // repeat after success is refused.
    ASSERT_TRUE(analytics.Start(kAppId, "0.1.0", dir.Path()).IsOk());
    EXPECT_FALSE(analytics.Start(kAppId, "0.1.0", dir.Path()).IsOk()) << "started once";
    // Text from content may not be UTF-8; the line is still written and still JSON.
    analytics.CustomEvent("Level_start", {{"level", "\xff\xfe"}});
    analytics.WaitIdle();
    const auto lines = ReadJsonLines(dir.Path() / "analytics.jsonl");
    // The session line and the last event. The event sent before Start was dropped, and none of
    // the refused starts left a line.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "Level_start");
}

}  // namespace
}  // namespace services
