/*
 * Records a game session as JSON lines. Start() obtains the device id, opens the file and writes
 * the session line; after that the event methods only build their fields and hand them to
 * Record(), which adds the time and queues the line on the recorder's worker. mutex_ guards the
 * started flag and the ids, and events sent before a successful Start() are logged and dropped,
 * not kept for later.
 */
#include "services/AnalyticsService.h"

#include <utility>

#include "services/Clock.h"
#include "services/DeviceId.h"

namespace services {

AnalyticsService::AnalyticsService(LogSink sink) : log_("analytics", std::move(sink)) {}

Status AnalyticsService::Start(const std::string& appId, const std::string& channel,
                               const std::filesystem::path& dataDir) {
    std::lock_guard lock(mutex_);
    if (started_) return Status::Error("analytics: already started");
    if (appId.empty()) return Status::Error("analytics: the app id is empty");
    if (dataDir.empty()) return Status::Error("analytics: the data dir is empty");

    // Held locally until the file is open as well: a failed Start() leaves started_ false and
    // DeviceId() empty, and may be tried again.
    std::string deviceId;
    if (const Status id = LoadOrCreateDeviceId(dataDir / kDeviceIdFile, log_, deviceId); !id.IsOk()) {
        return Status::Error("analytics: " + id.Message());
    }
    if (const Status open = recorder_.Open(dataDir / kRecordFile); !open.IsOk()) {
        return Status::Error("analytics: " + open.Message());
    }
    started_ = true;
    appId_ = Secret(appId);
    deviceId_ = deviceId;
    log_.Info("started on channel \"" + channel + "\", device " + deviceId_);
    // Goes to the recorder directly, because Record() would lock mutex_ again through IsStarted()
    // and deadlock. Queuing under the lock also puts this line ahead of any event, as other
    // threads cannot see started_ before the release.
    recorder_.Record(nlohmann::ordered_json{
        {"session", "start"}, {"channel", channel}, {"device_id", deviceId_}, {"t", SecondsSinceEpoch()}});
    return Status::Ok();
}

bool AnalyticsService::IsStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::string AnalyticsService::DeviceId() const {
    std::lock_guard lock(mutex_);
    return deviceId_;
}

void AnalyticsService::SetAccount(const std::string& accountId) {
    Record("account", nlohmann::ordered_json{{"account", accountId}});
}

void AnalyticsService::MissionBegin(const std::string& missionId) {
    Record("mission", nlohmann::ordered_json{{"mission", missionId}, {"status", "begin"}});
}

void AnalyticsService::MissionCompleted(const std::string& missionId) {
    Record("mission", nlohmann::ordered_json{{"mission", missionId}, {"status", "completed"}});
}

void AnalyticsService::MissionFailed(const std::string& missionId, const std::string& cause) {
    Record("mission", nlohmann::ordered_json{{"mission", missionId}, {"status", "failed"}, {"cause", cause}});
}

void AnalyticsService::CustomEvent(const std::string& name, const Params& params) {
    // The params become a nested object with sorted keys, since std::map iterates in key order; an
    // empty map gives {}.
    Record("event", nlohmann::ordered_json{{"event", name}, {"params", params}});
}

void AnalyticsService::Record(const char* what, nlohmann::ordered_json line) {
    // Stamped on the caller's thread, so the time is that of the event and not of the later write.
    line["t"] = SecondsSinceEpoch();
    if (!IsStarted()) {
        log_.Warning(std::string(what) + " before Start() is dropped: " +
                     line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        return;
    }
    // The record goes to analytics.jsonl only: echoing it would fill the player's terminal and log.
    recorder_.Record(std::move(line));
}

}  // namespace services
