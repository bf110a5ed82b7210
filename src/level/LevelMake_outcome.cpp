// Judging the release, and the level's side of the success and failure plays.
#include <cmath>

#include "animation/SpineController.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "level/LevelMake.h"
#include "level/LevelOutcomeSink.h"
#include "level/OptionSide.h"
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
    // The verdict may start the outcome, so the guide follows the option judged, whatever happens meanwhile.
    const bool isRight = isCurrentOptionRight;
    if (isRight) {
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
    } else if (sink != nullptr) {
        // The wrong option fails wherever the bar stops.
        sink->OptionFailed(0, false);
    }
    SetGuideActive(Option(isRight), false);
}

bool LevelMake::OtherCharacter(bool flag, const char* flagName) const {
    if (!flag) return false;
    if (spineControl_other == nullptr) {
        engine::Log::Error("LevelMake on '" + node().name() + "': " + flagName + " is set but spineControl_other is not");
        return false;
    }
    return true;
}

// One outcome's side of the plays: which character performs it and which one joins in, what it
// performs, and the sequences that follow the first lead-in. Success and failure share their timing
// through it.
struct LevelMake::OutcomeSide {
    SpineController* LevelMake::*character;
    SpineController* LevelMake::*partner;
    const SpineController::Performance& performance;
    engine::Sequence (LevelMake::*afterLeadIn0)(float);
    engine::Sequence (LevelMake::*afterLeadIns)(float, float);
};

const LevelMake::OutcomeSide LevelMake::kSuccessSide{&LevelMake::spineControl_right, &LevelMake::spineControl_wrong,
                                                     SpineController::kSuccessPerformance,
                                                     &LevelMake::WaitPlauSuccessAni, &LevelMake::WaitPlauSuccessAni_0_1};
const LevelMake::OutcomeSide LevelMake::kFailureSide{&LevelMake::spineControl_wrong, &LevelMake::spineControl_right,
                                                     SpineController::kFailurePerformance,
                                                     &LevelMake::WaitPlauFailed_0_Ani, &LevelMake::WaitPlauFailed_0_1_Ani};

float LevelMake::ActionSuccessAndReturnSuccessProcessTime() {
    if (OtherCharacter(isNeedPlayOtherAni_right, "isNeedPlayOtherAni_right")) spineControl_other->PlayAni_Other_Success();
    if (shadowControl_target_right != nullptr) shadowControl_target_right->ActiveControl(false);
    if (shadowControl_target_wrong != nullptr) shadowControl_target_wrong->ActiveControl(false);
    if (shadowControl_wrong != nullptr) shadowControl_wrong->ActiveControl(true);
    if (shadowControl_right != nullptr) shadowControl_right->ActiveControl(true);
    return PlayOutcomeAndReturnItsTime(kSuccessSide);
}

float LevelMake::ActionFailedAndReturnFailProcessTime() {
    if (shadowControl_right != nullptr && shadowControl_right != shadowControl_wrong) {
        shadowControl_right->ActiveControl(true);
    }
    if (shadowControl_wrong != nullptr) shadowControl_wrong->ActiveControl(true);
    if (OtherCharacter(isNeedPlayOtherAni_wrong, "isNeedPlayOtherAni_wrong")) spineControl_other->PlayAni_Other_Failed();
    return PlayOutcomeAndReturnItsTime(kFailureSide);
}

// A separate partner joins in with the outcome phase. The performer's first lead-in, or the outcome
// itself, starts now; the rest follow in a sequence.
float LevelMake::PlayOutcomeAndReturnItsTime(const OutcomeSide& side) {
    SpineController* partner = this->*side.partner;
    if (partner != nullptr && partner != this->*side.character) partner->PlayPhase(side.performance.outcome);
    if (this->*side.character == nullptr) return 0.0f;
    SpineController& character = *(this->*side.character);
    const SpineController::Performance& play = side.performance;
    character.InitSomeValueWhenFailedOrSuccess();  // may set the times (the walk length), so read them after
    float t = character.PhaseDuration(play.outcome);
    if (!(character.*play.hasLeadIn0)) {
        character.PlayPhase(play.outcome);
        return t;
    }
    const float leadIn0 = character.PhaseDuration(play.leadIn0);
    const bool hasLeadIn1 = character.*play.hasLeadIn1;
    const float leadIn1 = character.PhaseDuration(play.leadIn1);
    character.PlayPhase(play.leadIn0);
    t = t + leadIn0;
    if (hasLeadIn1) {
        t = t + leadIn1;
        StartSequence((this->*side.afterLeadIns)(leadIn0, leadIn1));
    } else {
        StartSequence((this->*side.afterLeadIn0)(leadIn0));
    }
    return t;
}

// The character is looked up at each step: the level may lose it meanwhile.
engine::Sequence LevelMake::LeadInsThenOutcome(const OutcomeSide& side, float aniTime_0, float aniTime_1,
                                              bool hasSecondLeadIn) {
    co_await engine::Wait(aniTime_0);
    if (hasSecondLeadIn) {
        if (SpineController* c = this->*side.character) c->PlayPhase(side.performance.leadIn1);
        co_await engine::Wait(aniTime_1);
    }
    if (SpineController* c = this->*side.character) c->PlayPhase(side.performance.outcome);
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
