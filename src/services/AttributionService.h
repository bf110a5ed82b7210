#pragma once
// The desktop stand-in of the install and ad attribution SDK: init, registration, login, ad
// impressions and clicks, each one JSON line in <data dir>/attribution.jsonl with the service's
// device id and a time stamp, written off the caller's thread.
#include <filesystem>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "services/JsonLinesRecorder.h"
#include "services/Secret.h"
#include "services/ServiceLog.h"
#include "services/Status.h"

namespace services {

class AttributionService {
public:
    static constexpr const char* kRecordFile = "attribution.jsonl";
    static constexpr const char* kDeviceIdFile = "attribution_device_id";

    explicit AttributionService(LogSink sink = {});

    // The app key is kept in memory only: never logged, never recorded. Call once.
    [[nodiscard]] Status Init(const std::string& appKey, const std::string& channel,
                              const std::filesystem::path& dataDir);
    [[nodiscard]] bool IsInitialised() const;
    // The service's own device id, the account the game registers with. Empty before Init.
    [[nodiscard]] std::string DeviceId() const;

    void Register(const std::string& accountId);
    void Login(const std::string& accountId);
    // `network` is the network's name as the attribution service knows it ("csj"), `placement`
    // the network's placement id.
    void AdShow(const std::string& network, const std::string& placement, bool success);
    void AdClick(const std::string& network, const std::string& placement);

    // The SDK's own chatter; warnings and errors are always logged.
    void SetPrintLog(bool on) { log_.SetVerbose(on); }
    void SetLogSink(LogSink sink) { log_.SetSink(std::move(sink)); }

    void WaitIdle() { recorder_.WaitIdle(); }

private:
    void Record(const char* event, nlohmann::ordered_json fields);

    ServiceLog log_;
    mutable std::mutex mutex_;
    bool initialised_ = false;
    Secret appKey_;
    std::string deviceId_;
    JsonLinesRecorder recorder_{log_};  // last: drains before the rest goes
};

}  // namespace services
