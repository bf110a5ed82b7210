#pragma once
// Checks and requests Android runtime permissions through the platform's permission service.
// A static class, as the platform API it stands for; main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Sequence.h"

namespace services {
class PermissionService;
}

namespace quorvin {

class AndroidPermissionMgr {
public:
    AndroidPermissionMgr() = delete;

    // Which entry of permissionList StartCheckPermission checks.
    static inline std::int32_t index = 0;
    // Permission names, filled by the bridge.
    static inline std::vector<std::string> permissionList;

    // Asks for the entry at `index` unless it is already granted; `time` is not used.
    static void StartCheckPermission(float time);
    // Asks for `type` unless it is already granted. The answer is not awaited.
    static void Get(const std::string& type, float time);
    // Waits `time` seconds, then Get(type, time); start it on a component.
    [[nodiscard]] static engine::Sequence Check(std::string type, float time);

    // The platform services install their permission service here while they live.
    static void Install(services::PermissionService* service);
    static void Uninstall(const services::PermissionService* service);
};

}  // namespace quorvin
