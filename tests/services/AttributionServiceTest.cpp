/*
 * Checks the JSON-lines record that an AttributionService keeps in its data directory. Init comes
 * first: it settles the device id and writes the opening line, and calls made before it only
 * produce a warning. Each later call adds one line carrying that device id. The file is read after
 * the service has been destroyed, so that pending lines are written.
 */
#include "services/AttributionService.h"

#include <string>

#include <gtest/gtest.h>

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

// Must turn up neither in the output file nor in any captured log line.
constexpr const char* kAppKey = "0123456789abcdef0123456789abcdef";

TEST(AttributionService, RecordsEachCallWithTheDeviceIdAndNeverTheKey) {
    TempDir dir;
    LogCapture logs;
    std::string deviceId;
    {
        AttributionService attribution(logs.Sink());
        // This account must not be recorded later either: the expected list below has no line for
        // it.
        attribution.Register("too-early");
        EXPECT_TRUE(logs.Contains(LogLevel::Warning, "register before Init()"));
        ASSERT_TRUE(attribution.Init(kAppKey, "desktop", dir.Path()).IsOk());
        // Read after Init, which settles the id; every expected record repeats it.
        deviceId = attribution.DeviceId();
        attribution.Register(deviceId);
        attribution.Login(deviceId);
        attribution.AdShow("csj", "945000001", true);
        attribution.AdClick("ylh", "700000002");
    }
    EXPECT_TRUE(IsDeviceId(deviceId));
    const auto lines = ReadJsonLines(dir.Path() / "attribution.jsonl");
    const json expected[] = {
        {{"event", "init"}, {"channel", "desktop"}, {"device_id", deviceId}},
        {{"event", "register"}, {"account", deviceId}, {"device_id", deviceId}},
        {{"event", "login"}, {"account", deviceId}, {"device_id", deviceId}},
        {{"event", "ad_show"}, {"network", "csj"}, {"placement", "945000001"}, {"success", true}, {"device_id", deviceId}},
        {{"event", "ad_click"}, {"network", "ylh"}, {"placement", "700000002"}, {"device_id", deviceId}},
    };
    // Init and the four calls after it make five lines. A sixth would mean that the early register
    // had been queued instead of dropped.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(WithoutTime(lines[i]), expected[i]) << "line " << i;
        EXPECT_TRUE(lines[i].at("t").is_number_float());
    }
    EXPECT_EQ(ReadAll(dir.Path() / "attribution.jsonl").find(kAppKey), std::string::npos);
    EXPECT_FALSE(logs.AnyContains(kAppKey));
}

TEST(AttributionService, DeviceIdIsStableAcrossLaunchesAndInitIsChecked) {
    TempDir dir;
    // One launch per call on the same directory. The second Init is refused but must leave the
    // service usable, since the id is read after it.
    const auto initialisedId = [&] {
        AttributionService attribution([](LogLevel, const std::string&) {});
        EXPECT_TRUE(attribution.Init(kAppKey, "desktop", dir.Path()).IsOk());
        EXPECT_FALSE(attribution.Init(kAppKey, "desktop", dir.Path()).IsOk()) << "initialised once";
        return attribution.DeviceId();
    };
    const std::string first = initialisedId();
    EXPECT_EQ(initialisedId(), first);

    AttributionService keyless([](LogLevel, const std::string&) {});
    const Status refused = keyless.Init("", "desktop", dir.Path());
    EXPECT_NE(refused.Message().find("app key is empty"), std::string::npos) << refused.Message();
    // A refused Init leaves the service uninitialised, so callers can tell the state without
    // keeping the returned status.
    EXPECT_FALSE(keyless.IsInitialised());
}

}  // namespace
}  // namespace services
