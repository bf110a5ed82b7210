/*
 * Works through static calls and static members alone; the permission list and its index go back
 * together, because an old index would not fit an emptied list.
 */
#include "flow/ProcessState.h"

#include "bridge/AndroidPermissionMgr.h"
#include "data/DataManager.h"
#include "data/DebugTool.h"
#include "engine/content/LaterAssets.h"
#include "engine/prefs/PlayerPrefs.h"

namespace quorvin {

void ResetProcessState() {
    engine::PlayerPrefs::Reset();
    engine::LaterAssets::Reset();
    DataManager::Reset();
    DebugTool::isNeedPopLog = true;
    AndroidPermissionMgr::permissionList.clear();
    AndroidPermissionMgr::index = 0;
}

}  // namespace quorvin
