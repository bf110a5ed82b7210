// Judging the release, and the level's side of the success and failure plays.
#include <cmath>

#include "animation/SpineController.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "level/LevelMake.h"
#include "level/LevelOutcomeSink.h"
#include "level/ShadowControl.h"

namespace quorvin {
namespace {

// 100 less the deviation in whole percent, the product truncated toward zero. Not clamped: a
// release beyond the start reports less than 0. Only values no int can hold are pinned.
int PercentFromDeviation(float deviation) {
    const float product = deviation * 100.0f;
    if (std::isnan(product)) return 0;
    constexpr float kLimit = 1.0e9f;
    if (product > kLimit) return 100 - static_cast<int>(kLimit);
    if (product < -kLimit) return 100 + static_cast<int>(kLimit);
    return 100 - static_cast<int>(product);
}

}  // namespace

void LevelMake::OnDragOver(float currentBarValue) {
    LevelOutcomeSink* sink = LevelOutcomeSink::Current();
    if (sink == nullptr) {
        engine::Log::Error("LevelMake on '" + node().name() + "': no game flow to judge the release");
    }
    if (isCurrentOptionRight) {
        const float scaled = transDistance_right * currentBarValue;
        const float v = transValue_right_min + scaled;
        const float span = std::fabs(transValue_right_success - transValue_right_init);
        if (span == 0.0f) {
            engine::Log::Error("LevelMake on '" + node().name() +
                               "': transValue_right_success equals transValue_right_init, so no release can be judged");
        }
        const float deviation = std::fabs(v - transValue_right_success) / span;
        if (sink != nullptr) {
            if (deviation <= offset_right) {
                sink->OptionSuccess(100);
            } else {
                sink->OptionFailed(PercentFromDeviation(deviation), true);
            }
        }
        SetGuideActive(isNeedShowRightTarget, sp_rightTarget, "sp_rightTarget", false);
    } else {
        // The wrong option fails wherever the bar stops.
        if (sink != nullptr) sink->OptionFailed(0, false);
        SetGuideActive(isNeedShowWrongTarget, sp_WrongTarget, "sp_WrongTarget", false);
    }
}

bool LevelMake::OtherCharacter(bool flag, const char* flagName) const {
    if (!flag) return false;
    if (spineControl_other == nullptr) {
        engine::Log::Error("LevelMake on '" + node().name() + "': " + flagName + " is set but spineControl_other is not");
        return false;
    }
    return true;
}

float LevelMake::ActionSuccessAndReturnSuccessProcessTime() {
    if (OtherCharacter(isNeedPlayOtherAni_right, "isNeedPlayOtherAni_right")) spineControl_other->PlayAni_Other_Success();
    if (shadowControl_target_right != nullptr) shadowControl_target_right->ActiveControl(false);
    if (shadowControl_target_wrong != nullptr) shadowControl_target_wrong->ActiveControl(false);
    if (shadowControl_wrong != nullptr) shadowControl_wrong->ActiveControl(true);
    if (shadowControl_right != nullptr) shadowControl_right->ActiveControl(true);
    // A separate wrong-side character joins in with its own success animation.
    if (spineControl_wrong != nullptr && spineControl_wrong != spineControl_right) spineControl_wrong->PlaySuccessAni();
    if (spineControl_right == nullptr) return 0.0f;

    SpineController& character = *spineControl_right;
    character.InitSomeValueWhenFailedOrSuccess();
    float t = character.successAniTime;
    if (character.isPlayAniBeforeSuccess) {
        const float t0 = character.aniBeforeSuccessAniTime;
        character.PlayBeforeSuccessAni();
        t = t + t0;
        if (character.isPlayAniBeforeSuccess_1) {
            const float t1 = character.aniBeforeSuccessAniTime_1;
            t = t + t1;
            StartSequence(WaitPlauSuccessAni_0_1(t0, t1));
        } else {
            StartSequence(WaitPlauSuccessAni(t0));
        }
    } else {
        character.PlaySuccessAni();
    }
    return t;
}

float LevelMake::ActionFailedAndReturnFailProcessTime() {
    if (shadowControl_right != nullptr && shadowControl_right != shadowControl_wrong) {
        shadowControl_right->ActiveControl(true);
    }
    if (shadowControl_wrong != nullptr) shadowControl_wrong->ActiveControl(true);
    if (OtherCharacter(isNeedPlayOtherAni_wrong, "isNeedPlayOtherAni_wrong")) spineControl_other->PlayAni_Other_Failed();
    if (spineControl_right != nullptr && spineControl_right != spineControl_wrong) spineControl_right->PlayFailAni();
    if (spineControl_wrong == nullptr) return 0.0f;

    SpineController& character = *spineControl_wrong;
    character.InitSomeValueWhenFailedOrSuccess();
    float t = character.failAniTime;
    if (character.isPlayAniBeforeFailed_0) {
        const float t0 = character.aniBeforeFailedAniTime_0;
        character.PlayBeforeFaileAni();
        t = t + t0;
        if (character.isPlayAniBeforeFailed_1) {
            const float t1 = character.aniBeforeFailedAniTime_1;
            t = t + t1;
            StartSequence(WaitPlauFailed_0_1_Ani(t0, t1));
        } else {
            StartSequence(WaitPlauFailed_0_Ani(t0));
        }
    } else {
        character.PlayFailAni();
    }
    return t;
}

engine::Sequence LevelMake::WaitPlauSuccessAni(float aniTime) {
    co_await engine::Wait(aniTime);
    if (spineControl_right != nullptr) spineControl_right->PlaySuccessAni();
}

engine::Sequence LevelMake::WaitPlauSuccessAni_0_1(float aniTime_0, float aniTime_1) {
    co_await engine::Wait(aniTime_0);
    if (spineControl_right != nullptr) spineControl_right->PlayBeforeSuccessAni_1();
    co_await engine::Wait(aniTime_1);
    if (spineControl_right != nullptr) spineControl_right->PlaySuccessAni();
}

engine::Sequence LevelMake::WaitPlauFailed_0_Ani(float aniTime) {
    co_await engine::Wait(aniTime);
    if (spineControl_wrong != nullptr) spineControl_wrong->PlayFailAni();
}

engine::Sequence LevelMake::WaitPlauFailed_0_1_Ani(float aniTime_0, float aniTime_1) {
    co_await engine::Wait(aniTime_0);
    if (spineControl_wrong != nullptr) spineControl_wrong->PlayBeforeFaileAni_1();
    co_await engine::Wait(aniTime_1);
    if (spineControl_wrong != nullptr) spineControl_wrong->PlayFailAni();
}

}  // namespace quorvin
