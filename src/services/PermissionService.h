#pragma once
// The desktop stand-in of the Android runtime permission API. A request is answered on a worker
// thread with the configured answer (the "user"), and the answer is kept in
// <data dir>/permissions.json, so a granted permission stays granted on later launches.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "services/ServiceLog.h"
#include "services/Worker.h"

namespace services {

// How the simulated user answers a permission dialog.
struct PermissionAnswers {
    bool grantByDefault = true;
    std::map<std::string, bool> byName;  // overrides the default for these permissions

    [[nodiscard]] bool Grants(const std::string& name) const;
};

class PermissionService {
public:
    static constexpr const char* kStateFile = "permissions.json";
    using Callback = std::function<void(const std::string& name, bool granted)>;

    // Reads what earlier launches remembered. A damaged file is moved aside (kept) and logged as
    // an error naming it and the bad field; the service then starts with nothing granted.
    explicit PermissionService(std::filesystem::path dataDir, PermissionAnswers answers = {}, LogSink sink = {});
    ~PermissionService();
    PermissionService(const PermissionService&) = delete;
    PermissionService& operator=(const PermissionService&) = delete;

    [[nodiscard]] bool IsGranted(const std::string& name) const;

    // Asks the user unless the permission is already granted; either way the callback runs on
    // the worker thread, after the answer has been saved. A denied permission may be asked again.
    void Request(const std::string& name, Callback done);

    void WaitIdle() { worker_.WaitIdle(); }

private:
    void Load();
    void Answer(const std::string& name, const Callback& done);
    void Save();  // worker only

    ServiceLog log_;
    std::filesystem::path dataDir_;
    std::filesystem::path stateFile_;
    PermissionAnswers answers_;
    mutable std::mutex mutex_;
    std::map<std::string, bool> remembered_;  // name -> last answer
    Worker worker_;                           // last: stops before the state above goes
};

}  // namespace services
