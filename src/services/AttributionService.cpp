/*
 * Records installs, logins and ad events as JSON lines tied to one device id. Init() obtains the
 * id and opens the file, then sends its own event through Record() like the other methods do.
 * Record() completes each line and queues it for the recorder's worker, or logs and drops it when
 * Init() has not succeeded. mutex_ guards the flag, the key and the id.
 */
#include "services/AttributionService.h"

#include <utility>

#include "services/Clock.h"
#include "services/DeviceId.h"

namespace services {

namespace {

// Used for log text only. Invalid UTF-8 is replaced, so reporting a dropped event cannot throw
// over a bad character.
std::string Dump(const nlohmann::ordered_json& line) {
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

AttributionService::AttributionService(LogSink sink) : log_("attribution", std::move(sink)) {}

Status AttributionService::Init(const std::string& appKey, const std::string& channel,
                                const std::filesystem::path& dataDir) {
    {
        std::lock_guard lock(mutex_);
        if (initialised_) return Status::Error("attribution: already initialised");
        if (appKey.empty()) return Status::Error("attribution: the app key is empty");
        if (dataDir.empty()) return Status::Error("attribution: the data dir is empty");

        std::string deviceId;
        if (const Status id = LoadOrCreateDeviceId(dataDir / kDeviceIdFile, log_, deviceId); !id.IsOk()) {
            return Status::Error("attribution: " + id.Message());
        }
        if (const Status open = recorder_.Open(dataDir / kRecordFile); !open.IsOk()) {
            return Status::Error("attribution: " + open.Message());
        }
        // Set only after the id and the file are both ready, so a failed Init() can be repeated.
        initialised_ = true;
        appKey_ = Secret(appKey);
        deviceId_ = std::move(deviceId);
    }
    // Must stay outside the block above: Record() locks mutex_ itself, and the mutex is not
    // recursive.
    Record("init", nlohmann::ordered_json{{"channel", channel}});
    return Status::Ok();
}

bool AttributionService::IsInitialised() const {
    std::lock_guard lock(mutex_);
    return initialised_;
}

std::string AttributionService::DeviceId() const {
    std::lock_guard lock(mutex_);
    return deviceId_;
}

void AttributionService::Register(const std::string& accountId) {
    Record("register", nlohmann::ordered_json{{"account", accountId}});
}

void AttributionService::Login(const std::string& accountId) {
    Record("login", nlohmann::ordered_json{{"account", accountId}});
}

void AttributionService::AdShow(const std::string& network, const std::string& placement, bool success) {
    Record("ad_show", nlohmann::ordered_json{{"network", network}, {"placement", placement}, {"success", success}});
}

void AttributionService::AdClick(const std::string& network, const std::string& placement) {
    Record("ad_click", nlohmann::ordered_json{{"network", network}, {"placement", placement}});
}

void AttributionService::Record(const char* event, nlohmann::ordered_json fields) {
    nlohmann::ordered_json line{{"event", event}};
    std::string deviceId;
    {
        std::lock_guard lock(mutex_);
        // Copied out so that the lock is not held while logging or queuing. An empty copy doubles
        // as the sign of a missing Init(), since a successful one always stores 32 digits.
        if (initialised_) deviceId = deviceId_;
    }
    if (deviceId.empty()) {
        log_.Warning(std::string(event) + " before Init() is dropped: " + Dump(fields));
        return;
    }
    // Builds the line in a fixed order: Login("a1") gives event "login", account "a1", device_id,
    // t. The last two are set after the merge, so a field of the same name cannot replace them.
    line.update(fields);
    line["device_id"] = deviceId;
    line["t"] = SecondsSinceEpoch();
    // Kept in attribution.jsonl only, never echoed to the log.
    recorder_.Record(std::move(line));
}

}  // namespace services
