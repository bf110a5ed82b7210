// The phone-state permission, the consent countries, the ready event and the platform stubs.
#include <algorithm>

#include "bridge/AndroidPermissionMgr.h"
#include "bridge/GameBridge.h"
#include "engine/core/Log.h"

namespace quorvin {

void GameBridge::InitPermission() {
    if (!OnMain("GameBridge.InitPermission")) return;
    // The name must be in the list before the check, which does nothing on an empty list. The list
    // is static and each call appends again; the check still reads the entry at
    // AndroidPermissionMgr::index, 0 unless changed.
    AndroidPermissionMgr::permissionList.emplace_back(kPhoneStatePermission);
    AndroidPermissionMgr::StartCheckPermission(0.02f);
}

bool GameBridge::JugdeIsGDPRUser(std::string_view str) const {
    if (!OnMain("GameBridge.JugdeIsGDPRUser")) return false;
    // Matches the whole code, case included: "DE" is found, "de" and "GB" are not.
    return std::find(GDPR_array.begin(), GDPR_array.end(), str) != GDPR_array.end();
}

void GameBridge::TriVedioReadyEvent() {
    if (!OnMain("GameBridge.TriVedioReadyEvent")) return;
    if (VedioReadyEvent.HasHandlers()) VedioReadyEvent.Raise();
}

void GameBridge::OnClickStartMission(const std::string& /*eventName*/) {}

void GameBridge::OnClickMissionFailure(const std::string& /*eventName*/, const std::string& /*failCause*/) {
    if (!OnMain("GameBridge.OnClickMissionFailure")) return;
    // Logged on desktop outside test mode only, as is the success stub. OnClickTriggerEvent
    // differs: test mode makes it log on every platform.
    if (!isTest && !IsMobile()) engine::Log::Info("任务失败");
}

void GameBridge::OnClickMissionSuccess(const std::string& /*eventName*/) {
    if (!OnMain("GameBridge.OnClickMissionSuccess")) return;
    if (!isTest && !IsMobile()) engine::Log::Info("任务成功");
}

void GameBridge::OnClickTriggerEvent(const std::string& /*eventName*/, const std::string& /*paraName*/) {
    if (!OnMain("GameBridge.OnClickTriggerEvent")) return;
    if (isTest || !IsMobile()) engine::Log::Info("TDTriggerEvent");
}

void GameBridge::ReturnLanguage(const std::string& /*lanStr*/) {}
void GameBridge::ShowMERC() {}
void GameBridge::HideMERC() {}

}  // namespace quorvin
