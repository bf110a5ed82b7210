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

// One outcome's side of the plays: which character acts, its lead-ins and outcome animation, and the
// sequences that follow the lead-ins. Success and failure share their timing through it.
struct LevelMake::OutcomeSide {
    SpineController* LevelMake::*character;
    void (SpineController::*playLeadIn0)();
    void (SpineController::*playLeadIn1)();
    void (SpineController::*playOutcome)();
    engine::Sequence (LevelMake::*afterLeadIn0)(float);
    engine::Sequence (LevelMake::*afterLeadIns)(float, float);
};

// The character's lead-in flags and times for one outcome.
struct LevelMake::OutcomeTimes {
    float outcome;
    bool hasLeadIn0;
    float leadIn0;
    bool hasLeadIn1;
    float leadIn1;
};

const LevelMake::OutcomeSide LevelMake::kSuccessSide{
    &LevelMake::spineControl_right,  &SpineController::PlayBeforeSuccessAni, &SpineController::PlayBeforeSuccessAni_1,
    &SpineController::PlaySuccessAni, &LevelMake::WaitPlauSuccessAni,      &LevelMake::WaitPlauSuccessAni_0_1};
const LevelMake::OutcomeSide LevelMake::kFailureSide{
    &LevelMake::spineControl_wrong, &SpineController::PlayBeforeFaileAni, &SpineController::PlayBeforeFaileAni_1,
    &SpineController::PlayFailAni,  &LevelMake::WaitPlauFailed_0_Ani,   &LevelMake::WaitPlauFailed_0_1_Ani};

float LevelMake::ActionSuccessAndReturnSuccessProcessTime() {
    if (OtherCharacter(isNeedPlayOtherAni_right, "isNeedPlayOtherAni_right")) spineControl_other->PlayAni_Other_Success();
    if (shadowControl_target_right != nullptr) shadowControl_target_right->ActiveControl(false);
    if (shadowControl_target_wrong != nullptr) shadowControl_target_wrong->ActiveControl(false);
    if (shadowControl_wrong != nullptr) shadowControl_wrong->ActiveControl(true);
    if (shadowControl_right != nullptr) shadowControl_right->ActiveControl(true);
    // A separate wrong-side character joins in with its own success animation.
    if (spineControl_wrong != nullptr && spineControl_wrong != spineControl_right) spineControl_wrong->PlaySuccessAni();
    if (spineControl_right == nullptr) return 0.0f;
    SpineController& c = *spineControl_right;
    c.InitSomeValueWhenFailedOrSuccess();  // may set the times (the walk length), so read them after
    return PlayOutcomeAndReturnItsTime(kSuccessSide, {c.successAniTime, c.isPlayAniBeforeSuccess, c.aniBeforeSuccessAniTime,
                                                      c.isPlayAniBeforeSuccess_1, c.aniBeforeSuccessAniTime_1});
}

float LevelMake::ActionFailedAndReturnFailProcessTime() {
    if (shadowControl_right != nullptr && shadowControl_right != shadowControl_wrong) {
        shadowControl_right->ActiveControl(true);
    }
    if (shadowControl_wrong != nullptr) shadowControl_wrong->ActiveControl(true);
    if (OtherCharacter(isNeedPlayOtherAni_wrong, "isNeedPlayOtherAni_wrong")) spineControl_other->PlayAni_Other_Failed();
    if (spineControl_right != nullptr && spineControl_right != spineControl_wrong) spineControl_right->PlayFailAni();
    if (spineControl_wrong == nullptr) return 0.0f;
    SpineController& c = *spineControl_wrong;
    c.InitSomeValueWhenFailedOrSuccess();
    return PlayOutcomeAndReturnItsTime(kFailureSide, {c.failAniTime, c.isPlayAniBeforeFailed_0, c.aniBeforeFailedAniTime_0,
                                                      c.isPlayAniBeforeFailed_1, c.aniBeforeFailedAniTime_1});
}

// The first lead-in, or the outcome itself, starts now; the rest follow in a sequence.
float LevelMake::PlayOutcomeAndReturnItsTime(const OutcomeSide& side, const OutcomeTimes& times) {
    SpineController& character = *(this->*side.character);
    float t = times.outcome;
    if (!times.hasLeadIn0) {
        (character.*side.playOutcome)();
        return t;
    }
    (character.*side.playLeadIn0)();
    t = t + times.leadIn0;
    if (times.hasLeadIn1) {
        t = t + times.leadIn1;
        StartSequence((this->*side.afterLeadIns)(times.leadIn0, times.leadIn1));
    } else {
        StartSequence((this->*side.afterLeadIn0)(times.leadIn0));
    }
    return t;
}

// The character is looked up at each step: the level may lose it meanwhile.
engine::Sequence LevelMake::LeadInsThenOutcome(const OutcomeSide& side, float aniTime_0, float aniTime_1,
                                              bool hasSecondLeadIn) {
    co_await engine::Wait(aniTime_0);
    if (hasSecondLeadIn) {
        if (SpineController* c = this->*side.character) (c->*side.playLeadIn1)();
        co_await engine::Wait(aniTime_1);
    }
    if (SpineController* c = this->*side.character) (c->*side.playOutcome)();
}

engine::Sequence LevelMake::WaitPlauSuccessAni(float aniTime) {
    return LeadInsThenOutcome(kSuccessSide, aniTime, 0.0f, false);
}

engine::Sequence LevelMake::WaitPlauSuccessAni_0_1(float aniTime_0, float aniTime_1) {
    return LeadInsThenOutcome(kSuccessSide, aniTime_0, aniTime_1, true);
}

engine::Sequence LevelMake::WaitPlauFailed_0_Ani(float aniTime) {
    return LeadInsThenOutcome(kFailureSide, aniTime, 0.0f, false);
}

engine::Sequence LevelMake::WaitPlauFailed_0_1_Ani(float aniTime_0, float aniTime_1) {
    return LeadInsThenOutcome(kFailureSide, aniTime_0, aniTime_1, true);
}

}  // namespace quorvin
