/*
 * Asks the installed permission service for a permission the user has not yet granted.
 * StartCheckPermission picks the name from the shared list and Check delays the request, but both
 * end in Get, which does the asking. Without an installed service a request is logged and dropped.
 */
#include "bridge/AndroidPermissionMgr.h"

#include "engine/core/Log.h"
#include "services/PermissionService.h"

namespace quorvin {

namespace {

// Not owned: whoever installs the service must uninstall it before destroying it.
services::PermissionService* g_service = nullptr;

}  // namespace

void AndroidPermissionMgr::Install(services::PermissionService* service) { g_service = service; }

void AndroidPermissionMgr::Uninstall(const services::PermissionService* service) {
    // Clears the pointer only for the service that is still installed, so a late Uninstall of an
    // old one cannot remove its replacement.
    if (g_service == service) g_service = nullptr;
}

void AndroidPermissionMgr::StartCheckPermission(float time) {
    if (permissionList.empty()) return;
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= permissionList.size()) return;
    Get(permissionList[static_cast<std::size_t>(index)], time);
}

void AndroidPermissionMgr::Get(const std::string& type, float /*time*/) {
    if (g_service == nullptr) {
        engine::Log::Warning("AndroidPermissionMgr: no permission service is installed; " + type + " is not asked");
        return;
    }
    if (g_service->IsGranted(type)) return;
    // The game goes on whatever the user answers, so the answer is not awaited.
    g_service->Request(type, {});
}

// The name is taken by value because the sequence resumes after the wait, when a caller's string
// may be gone.
engine::Sequence AndroidPermissionMgr::Check(std::string type, float time) {
    co_await engine::Wait(time);
    Get(type, time);
}

}  // namespace quorvin
