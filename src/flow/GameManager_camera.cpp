// The camera stages of the level in play, the entering phase and the opening of each selection phase.
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "flow/GameManager.h"
#include "level/LevelMake.h"
#include "ui/UISimple.h"

namespace quorvin {

// Starts two tweens of equal length, one on the node's position and one on the camera's size, and
// returns at once; callers wait on their own for the arrival.
void GameManager::SetCameraToSpecificPos(const engine::Vec3& pos, float size, float aniTime) {
    if (camera == nullptr) return;
    // A newer move of either property takes over from a running one, so the latest stage wins.
    engine::TweenManager& tweens = engine::Tweens(world());
    tweens.MoveWorld(camera->node(), pos, aniTime);
    tweens.FloatTo(*camera, *camera, size, aniTime);
}

void GameManager::SetCameraStateToBeforeStart(const LevelMake& levelMake) {
    if (camera == nullptr) return;
    const LevelMake::CameraStage stage = levelMake.BeforeStartStage();
    camera->node().SetPosition(stage.pos);
    camera->orthographicSize = stage.size;
}

void GameManager::ChangeCameraToEnterGame() {
    if (!HasLevel("frame the enter-game stage")) return;
    const LevelMake::CameraStage stage = currentLevelMake->EnterGameStage();
    SetCameraToSpecificPos(stage.pos, stage.size, kCameraMoveTime);
}

void GameManager::FinalSuccessCamera() { FinalCamera(true); }

void GameManager::FinalFailedCamera() { FinalCamera(false); }

// A level without a final stage for this outcome leaves the camera to the OverStage move made at
// the release, and nothing is logged.
void GameManager::FinalCamera(bool isSuccess) {
    if (currentLevelMake == nullptr || !currentLevelMake->HasFinalStage(isSuccess)) return;
    const LevelMake::CameraStage stage = currentLevelMake->FinalStage(isSuccess);
    SetCameraToSpecificPos(stage.pos, stage.size, kCameraMoveTime);
}

void GameManager::EnterGameFromBeforeGame() {
    if (!HasLevel("enter")) return;
    ChangeCameraToEnterGame();
    // The wait equals the camera's move time, so the options appear as the camera arrives, 0.5 s
    // from now.
    StartSequence(WaitActionWhenArriveTargerPos(kCameraMoveTime));
}

engine::Sequence GameManager::WaitActionWhenArriveTargerPos(float waitTime) {
    co_await engine::Wait(waitTime);
    // Read afresh: a level change may have replaced the level during the wait.
    LevelMake* level = currentLevelMake;
    if (level == nullptr) co_return;
    // Comes before the HUD check, so the level gets this call even when there is no UISimple.
    level->ShadowTargetActiveControl(true);
    if (UISimple_Instance == nullptr) {
        engine::Log::Error("GameManager: no UISimple to offer the options of '" + level->node().name() + "'");
        co_return;
    }
    UISimple_Instance->ShowTittleAndSelectItem();
    const LevelMake::SelectItems items = level->Items();
    UISimple_Instance->LoadSelectItems(items.group, items.isSelectOrder);
    // The HUD is given the same level its items came from, the one read after the wait.
    UISimple_Instance->SetCurrentLevelMake(level);
}

// The camera move starts at once and the progress is returned without waiting for it, so the drag
// bar can be set while the camera travels. With no level in play the bar gets 0.
float GameManager::OnSelectRight(bool isSelectRight, float aniTime) {
    if (!HasLevel("choose an option in")) return 0.0f;
    const LevelMake::CameraStage stage = currentLevelMake->SelectStage(isSelectRight);
    SetCameraToSpecificPos(stage.pos, stage.size, aniTime);
    return isSelectRight ? currentLevelMake->GetRightProgress() : currentLevelMake->GetWrongProgress();
}

}  // namespace quorvin
