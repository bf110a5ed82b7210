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

void GameManager::SetCameraToSpecificPos(const engine::Vec3& pos, float size, float aniTime) {
    if (camera == nullptr) return;
    // A newer move of either property takes over from a running one, so the latest stage wins.
    engine::TweenManager& tweens = engine::Tweens(world());
    tweens.MoveWorld(camera->node(), pos, aniTime);
    tweens.FloatTo(*camera, *camera, size, aniTime);
}

void GameManager::SetCameraStateToBeforeStart(const LevelMake& levelMake) {
    if (camera == nullptr) return;
    camera->node().SetPosition(levelMake.camera_pos_beforeStart);
    camera->orthographicSize = levelMake.camera_size_beforeStart;
}

void GameManager::ChangeCameraToEnterGame() {
    if (!HasLevel("frame the enter-game stage")) return;
    SetCameraToSpecificPos(currentLevelMake->camera_pos_EnterGame, currentLevelMake->camera_size_EnterGame,
                           kCameraMoveTime);
}

void GameManager::FinalSuccessCamera() {
    if (currentLevelMake == nullptr || !currentLevelMake->isFinalSuccessCameraNeed) return;
    SetCameraToSpecificPos(currentLevelMake->camera_pos_SelectRight_Final,
                           currentLevelMake->camera_size_SelectRight_Over_Final, kCameraMoveTime);
}

void GameManager::FinalFailedCamera() {
    if (currentLevelMake == nullptr || !currentLevelMake->isFinalFailedCameraNeed) return;
    SetCameraToSpecificPos(currentLevelMake->camera_pos_SelectWrong_Final,
                           currentLevelMake->camera_size_SelectWrong_Over_Final, kCameraMoveTime);
}

void GameManager::EnterGameFromBeforeGame() {
    if (!HasLevel("enter")) return;
    ChangeCameraToEnterGame();
    StartSequence(WaitActionWhenArriveTargerPos(kCameraMoveTime));
}

engine::Sequence GameManager::WaitActionWhenArriveTargerPos(float waitTime) {
    co_await engine::Wait(waitTime);
    // Read afresh: a level change may have replaced the level during the wait.
    LevelMake* level = currentLevelMake;
    if (level == nullptr) co_return;
    level->ShadowTargetActiveControl(true);
    if (UISimple_Instance == nullptr) {
        engine::Log::Error("GameManager: no UISimple to offer the options of '" + level->node().name() + "'");
        co_return;
    }
    UISimple_Instance->ShowTittleAndSelectItem();
    UISimple_Instance->LoadSelectItems(level->currentLevelMakeSelectGroup, level->isSelectOrder);
    UISimple_Instance->SetCurrentLevelMake(level);
}

float GameManager::OnSelectRight(bool isSelectRight, float aniTime) {
    if (!HasLevel("choose an option in")) return 0.0f;
    if (isSelectRight) {
        SetCameraToSpecificPos(currentLevelMake->camera_pos_SelectRight, currentLevelMake->camera_size_SelectRight,
                               aniTime);
        return currentLevelMake->GetRightProgress();
    }
    SetCameraToSpecificPos(currentLevelMake->camera_pos_SelectWrong, currentLevelMake->camera_size_SelectWrong, aniTime);
    return currentLevelMake->GetWrongProgress();
}

}  // namespace quorvin
