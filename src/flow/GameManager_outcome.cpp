// The outcome of a release: the characters' play, the verdict, then the next level, the replayed
// level, or the second option pair of the same template.
#include <algorithm>
#include <cstdio>
#include <string>

#include "animation/EffectController.h"
#include "data/DebugTool.h"
#include "data/GameData.h"
#include "data/Saturating.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "flow/GameManager.h"
#include "level/LevelMake.h"
#include "ui/UISimple.h"

namespace quorvin {
namespace {

constexpr float kStep = 0.05f;
const engine::Vec3 kCentre{0.0f, 0.0f, 0.0f};
const engine::Vec3 kOutAfterSuccess{-20.0f, 0.0f, 0.0f};
const engine::Vec3 kOutAfterFailure{0.0f, 30.0f, 0.0f};

// Seconds as players' logs show them: the shortest form that reads back the same ("1.5", "2.4").
std::string Decimal(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// A negative delay counts as none, so the waits and the processTime sums below never see one: -1
// gives 0, 0.5 stays 0.5.
float MarkDelay(float configured) { return configured > 0.0f ? configured : 0.0f; }

}  // namespace

// Starts the success play and returns; the rest runs in WaitPlayFSuccessProcess. A second release
// is refused while isOutcomeRunning is set, so two sequences can't both load a level.
void GameManager::OptionSuccess(int percent) {
    if (!HasLevel("play a success in")) return;
    if (isOutcomeRunning) {
        engine::Log::Warning("GameManager: a second outcome during a running one is ignored");
        return;
    }
    isOutcomeRunning = true;
    const LevelMake::CameraStage stage = currentLevelMake->OverStage(true);
    SetCameraToSpecificPos(stage.pos, stage.size, kCameraMoveTime);
    const float t = currentLevelMake->ActionSuccessAndReturnSuccessProcessTime();
    DebugTool::Log("successAllTime:" + Decimal(t));
    if (currentLevelMake->OutcomeShowOf(true).showsPercent) {
        if (effectControl != nullptr) effectControl->PlayProgressAni(percent);
        // The play's own time counts unless it is too short: 2.4 stays 2.4, while 1.2 becomes 1.5
        // here, leaving room for the count-up before the mark. Without a percentage, 0.4 would
        // become 1.0.
        StartSequence(WaitPlayFSuccessProcess(true, std::max(t, kMinProcessTimeWithPercent)));
    } else {
        StartSequence(WaitPlayFSuccessProcess(false, std::max(t, kMinProcessTime)));
    }
}

void GameManager::OptionFailed(int percent, bool isFailOfRight) {
    if (!HasLevel("play a failure in")) return;
    if (isOutcomeRunning) {
        engine::Log::Warning("GameManager: a second outcome during a running one is ignored");
        return;
    }
    isOutcomeRunning = true;
    // A failure on the right option uses OverStage(true), the stage a success uses; other failures
    // use OverStage(false).
    const LevelMake::CameraStage stage = currentLevelMake->OverStage(isFailOfRight);
    SetCameraToSpecificPos(stage.pos, stage.size, kCameraMoveTime);
    const float t = currentLevelMake->ActionFailedAndReturnFailProcessTime();
    if (currentLevelMake->OutcomeShowOf(false).showsPercent) {
        if (effectControl != nullptr) effectControl->PlayProgressAni(percent);
        StartSequence(WaitPlayFailedProcess(true, std::max(t, kMinProcessTimeWithPercent)));
    } else {
        StartSequence(WaitPlayFailedProcess(false, std::max(t, kMinProcessTime)));
    }
}

// Finds the leaving level as the first child of levelParentTrans, not through currentLevelRoot,
// which LoadLevel has already pointed at the new level. The node is returned so that the caller
// can destroy it after the slide.
engine::Node* GameManager::MoveLastLevel(const engine::Vec3& tarPos, float time_move) {
    engine::Node* last = levelParentTrans != nullptr ? levelParentTrans->child(0) : nullptr;
    if (last == nullptr) {
        engine::Log::Error("GameManager: levelParentTrans holds no level to move out");
        return nullptr;
    }
    engine::Tweens(world()).MoveWorld(*last, tarPos, time_move);
    return last;
}

void GameManager::MoveCurrLevel(const engine::Vec3& tarPos, float time_move) {
    if (currentLevelRoot != nullptr) engine::Tweens(world()).MoveWorld(*currentLevelRoot, tarPos, time_move);
}

engine::Sequence GameManager::WaitPlayFSuccessProcess(bool isNeedProcessAni, float processTime) {
    // Read once before any wait, so the mark, the reward and the branch below agree on whether a
    // second pair follows.
    const bool next = currentLevelMake->GoesOnWithSecondPair();
    const float w = MarkDelay(currentLevelMake->OutcomeShowOf(true).markDelay);
    // processTime covers the whole outcome, mark delay included. With a delay of 0.5 and a total
    // of 1.5, the waits are 0.5, then 0.6 of percentage lead, then the remaining 0.4.
    processTime = std::max(processTime, w);
    if (w > 0.0f) co_await engine::Wait(w);

    const auto verdict = [this, next] {
        if (effectControl != nullptr) {
            effectControl->PlayRightAni(!next);
        } else {
            engine::Log::Error("GameManager: effectControl is not set; no right mark is shown");
        }
    };
    const auto reward = [this, next] {
        if (next) return;
        // The reward and the advance are saved here, together, before the counter starts to rise:
        // a kill during the flight or before the next level must not keep one without the other.
        if (GameData* data = GameData::Instance()) {
            // Without a HUD the win is still saved, with a reward of 0.
            data->ReserveWin(UISimple_Instance != nullptr ? UISimple_Instance->getDiaNum : 0);
        }
        if (UISimple_Instance != nullptr) UISimple_Instance->PlayDiamondFlyAni();
    };
    if (isNeedProcessAni) {
        co_await engine::Wait(kPercentLead);
        FinalSuccessCamera();
        verdict();
        reward();
        co_await engine::Wait(processTime - kPercentLead - w);
    } else {
        verdict();
        FinalSuccessCamera();
        reward();
        co_await engine::Wait(processTime - w);
    }

    if (next) {
        // The same template goes on with its second pair: no progress, no event.
        LevelMake* second = currentLevelMake->SecondPair();
        if (second == nullptr) {
            engine::Log::Error("GameManager: '" + currentLevelMake->node().name() +
                               "' goes on with a second pair but theNextLevelMake is not set");
            isOutcomeRunning = false;
            co_return;
        }
        // Only the LevelMake moves on; currentLevelRoot stays, as both pairs live in one instance.
        currentLevelMake = second;
        currentLevelMake->InitBeforeGameState(true);
        co_await engine::Wait(kStep);
        // Only starts the camera and the 0.5 s wait for the options, so InitLevelShow below runs
        // 0.05 s later, well before the options appear.
        EnterGameFromBeforeGame();
        co_await engine::Wait(kStep);
        currentLevelMake->InitLevelShow();
        isOutcomeRunning = false;
        co_return;
    }

    GameData* data = GameData::Instance();
    if (data == nullptr) {
        engine::Log::Error("GameManager: there is no GameData to record the completed level in");
        isOutcomeRunning = false;
        co_return;
    }
    // Kept in a local because SetLevelID overwrites it: finishing 7 sends LevelComplete with 7,
    // stores 8 and sends LevelStart with 8 once that level exists.
    const int completed = data->LevelID();
    const int reached = SaturatingAdd(completed, 1);
    SendMission(AnalyticsEvent::LevelComplete, completed);
    // Must precede LoadLevel, which chooses the level from the stored id.
    data->SetLevelID(reached);
    if (!LoadLevel(levelTrans_loadNextLevel)) {
        // The progress is kept; the finished level stays on screen rather than leaving a hole.
        engine::Log::Error("GameManager: the level for level id " + std::to_string(reached) +
                           " could not be loaded; the game cannot go on");
        co_return;
    }
    SendMission(AnalyticsEvent::LevelStart, reached);

    co_await engine::Run(SlideInLoadedLevel(kOutAfterSuccess, true));
}

// Mirrors the success path without reward, progress or second pair. processTime again includes the
// mark delay, and the Info line logs it after that adjustment.
engine::Sequence GameManager::WaitPlayFailedProcess(bool isNeedProcessAni, float processTime) {
    const float w = MarkDelay(currentLevelMake->OutcomeShowOf(false).markDelay);
    processTime = std::max(processTime, w);
    if (w > 0.0f) co_await engine::Wait(w);
    // Written whatever the log switch says: players' logs are read for it.
    engine::Log::Info("processTime:" + Decimal(processTime));

    const auto verdict = [this] {
        if (effectControl != nullptr) {
            effectControl->PlayWrongAni();
        } else {
            engine::Log::Error("GameManager: effectControl is not set; no wrong mark is shown");
        }
    };
    if (isNeedProcessAni) {
        co_await engine::Wait(kPercentLead);
        FinalFailedCamera();
        verdict();
        co_await engine::Wait(processTime - kPercentLead - w);
    } else {
        FinalFailedCamera();
        verdict();
        co_await engine::Wait(processTime - w);
    }

    // This path has not changed the stored level id, so the catalogue gives the same level again,
    // as a fresh instance under levelTrans_loadThisLevel.
    if (!LoadLevel(levelTrans_loadThisLevel)) {
        engine::Log::Error("GameManager: the failed level could not be loaded again; the game cannot go on");
        co_return;
    }
    co_await engine::Run(SlideInLoadedLevel(kOutAfterFailure, false));
}

// Shared end of both outcomes, run once LoadLevel has succeeded. The slide lasts 1 s, and the
// waits of 0.2, 0.3 and 0.5 add up to it, so the selection phase starts as the new level reaches
// the centre.
engine::Sequence GameManager::SlideInLoadedLevel(engine::Vec3 lastLevelOut, bool isNextLevel) {
    co_await engine::Wait(kStep);
    engine::Node* last = MoveLastLevel(lastLevelOut, kLevelSlideTime);
    MoveCurrLevel(kCentre, kLevelSlideTime);
    if (isNextLevel && sp_bg != nullptr) {
        engine::Tweens(world()).ColorTo(*sp_bg, *sp_bg, currentLevelMake->bgColor, kLevelSlideTime);
    }
    co_await engine::Wait(0.2f);
    currentLevelMake->InitBeforeGameState(false);
    co_await engine::Wait(0.3f);
    // The camera needs 0.5 s, the wait that follows, so EnterGameFromBeforeGame finds it arrived;
    // its repeated move goes to the same stage.
    ChangeCameraToEnterGame();
    co_await engine::Wait(0.5f);
    EnterGameFromBeforeGame();
    if (isNextLevel) ChangeNextLevel();
    co_await engine::Wait(kStep);
    currentLevelMake->InitLevelShow();
    co_await engine::Wait(kStep);
    currentLevelMake->PlayIdleState();
    if (last != nullptr) world().Destroy(*last);
    co_await engine::Wait(kStep);
    // The new level becomes a child of levelParentTrans, where the next outcome's MoveLastLevel
    // looks for the level to move out.
    if (currentLevelRoot != nullptr && levelParentTrans != nullptr) currentLevelRoot->SetParent(levelParentTrans, true);
    // The flag drops about 0.35 s before the options appear, as EnterGameFromBeforeGame's 0.5 s
    // wait began 0.15 s ago.
    isOutcomeRunning = false;
}

}  // namespace quorvin
