#pragma once
// The desktop stand-in of the game analytics SDK: a session start, the account, missions and
// custom events, each one JSON line in <data dir>/analytics.jsonl, written off the caller's thread.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "services/JsonLinesRecorder.h"
#include "services/Secret.h"
#include "services/ServiceLog.h"
#include "services/Status.h"

namespace services {

class AnalyticsService {
public:
    using Params = std::map<std::string, std::string>;

    static constexpr const char* kRecordFile = "analytics.jsonl";
    static constexpr const char* kDeviceIdFile = "analytics_device_id";

    explicit AnalyticsService(LogSink sink = {});

    // Loads or creates the device id, opens the record file and records the session start.
    // The app id is a credential: it is kept, never logged or recorded. Call once.
    [[nodiscard]] Status Start(const std::string& appId, const std::string& channel,
                               const std::filesystem::path& dataDir);
    [[nodiscard]] bool IsStarted() const;
    // Empty before Start.
    [[nodiscard]] std::string DeviceId() const;

    void SetAccount(const std::string& accountId);
    void MissionBegin(const std::string& missionId);
    void MissionCompleted(const std::string& missionId);
    void MissionFailed(const std::string& missionId, const std::string& cause);
    // An empty name is recorded as it is: the caller chose it.
    void CustomEvent(const std::string& name, const Params& params);

    void SetVerboseLog(bool on) { log_.SetVerbose(on); }
    void SetLogSink(LogSink sink) { log_.SetSink(std::move(sink)); }

    // Until everything recorded so far is in the file.
    void WaitIdle() { recorder_.WaitIdle(); }

private:
    // Stamps the line with the present time and queues it; refused (and logged) before Start.
    void Record(const char* what, nlohmann::ordered_json line);

    ServiceLog log_;
    mutable std::mutex mutex_;
    bool started_ = false;
    Secret appId_;
    std::string deviceId_;
    JsonLinesRecorder recorder_{log_};  // last: drains before the rest goes
};

}  // namespace services
