/*
 * Checks the numbers of a level for fairness and adds a worded fault for each rule broken, leaving
 * the level itself unchanged. CheckFairness runs the checks that need nothing but the level, and
 * none of them stops the next, so one pass can report several faults. CheckJamFit stands apart
 * because it also needs the jam's own limit. The checks work in two scales: raw transform values,
 * and the bar's 0..1 position, into which SuccessBandOf converts the accepted band.
 */
#include "app/tools/FairnessCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "animation/EffectController.h"
#include "animation/OverlongJam.h"
#include "animation/SpineController.h"
#include "app/tools/LevelCheck.h"
#include "flow/GameManager.h"
#include "level/LevelMake.h"
#include "level/TransType.h"

namespace app {

namespace {

// Each side of the band keeps at least this much of the bar, so a miss on either side can be played.
constexpr float kFailingSide = 0.05f;

// Four significant digits keep fault lines short: 0.123456 prints as 0.1235.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", static_cast<double>(value));
    return text;
}

// The score a release at transform value v would show: 100 - deviation x 100, before truncation.
float Deviation(const quorvin::LevelMake& m, float v) {
    // One unit is the distance from start to answer, so init and success must differ. With init 2
    // and success 10, a release at 14 deviates by 4 / 8 = 0.5.
    return std::fabs(v - m.transValue_right_success) / std::fabs(m.transValue_right_success - m.transValue_right_init);
}

// Applies only to levels that show the percentage on failure. With init 0, success 10 and max 25,
// the far end deviates by 1.5 and would score -50.
void CheckNoScoreBelowZero(const quorvin::LevelMake& m, const std::string& prefix, const FaultList& faults) {
    if (!m.isNeedShowProgressAni_wrong) return;
    struct End {
        const char* field;
        float value;
    };
    // Deviation grows steadily away from the answer, so the worst score lies at one of the two
    // ends and no value between them needs testing.
    for (const End& end : {End{"transValue_right_min", m.transValue_right_min}, End{"transValue_right_max", m.transValue_right_max}}) {
        const float deviation = Deviation(m, end.value);
        // 32-bit rounding of an end placed exactly at init must not count as a breach.
        if (deviation > 1.0f + 1e-5f) {
            faults.Add(prefix + end.field,
                       Number(end.value) + " scores " + Number(100.0f - deviation * 100.0f) +
                           " % when released there, below zero: keep the bar within one start-to-answer distance (" +
                           Number(std::fabs(m.transValue_right_success - m.transValue_right_init)) + ") of the answer " +
                           Number(m.transValue_right_success) + ", since the level shows the percentage on failure");
        }
    }
}

void CheckFailingSides(const quorvin::LevelMake& m, const std::string& prefix, const FaultList& faults) {
    const SuccessBand band = SuccessBandOf(m);
    if (band.low < kFailingSide || band.high > 1.0f - kFailingSide) {
        faults.Add(prefix + "offset_right",
                   "the success band spans bar " + Number(band.low) + ".." + Number(band.high) +
                       ": it must leave at least " + Number(kFailingSide) +
                       " of the bar on each side, so that too little and too much can both be played and fail");
    }
}

bool InTurn(float angle) { return angle >= 0.0f && angle < 360.0f; }

// Does nothing unless the option rotates. Zero is accepted and 360 is not; `side` and the pair's
// name together spell the reported field, such as transValue_right_min.
void CheckAngles(quorvin::TransType type, const char* side, std::initializer_list<std::pair<const char*, float>> values,
                 const std::string& prefix, const FaultList& faults) {
    if (type != quorvin::TransType::Rotate) return;
    for (const auto& [name, value] : values) {
        if (!InTurn(value)) {
            faults.Add(prefix + "transValue_" + side + "_" + name,
                       Number(value) + " degrees is outside [0, 360), where a turn is read back: the option would jump");
        }
    }
}

}  // namespace

// Maps answer ± tolerance onto the bar; max and min must differ. With min 0, max 10, init 0,
// success 6 and offset 0.1, the half width is 0.6 and the band is 0.54..0.66.
SuccessBand SuccessBandOf(const quorvin::LevelMake& m) {
    const float range = m.transValue_right_max - m.transValue_right_min;
    const float halfValue = m.offset_right * std::fabs(m.transValue_right_success - m.transValue_right_init);
    const float a = (m.transValue_right_success - halfValue - m.transValue_right_min) / range;
    const float b = (m.transValue_right_success + halfValue - m.transValue_right_min) / range;
    // When max is below min the range is negative and a exceeds b, so the two are put in order
    // here.
    return SuccessBand{std::min(a, b), std::max(a, b)};
}

// maxFit must lie between the answer and the band's edge on the failing side, both included. With
// answer 10, init 0, offset 0.1 and failsShort set, the edge is 9: 9.5 passes, 8 leaves a gap, and
// 11 is past the answer.
void CheckJamFit(const quorvin::OverlongJam& jam, const quorvin::LevelMake& m, const std::string& prefix,
                 const FaultList& faults) {
    const float answer = m.transValue_right_success;
    const float halfValue = m.offset_right * std::fabs(answer - m.transValue_right_init);
    const float edge = jam.failsShort ? answer - halfValue : answer + halfValue;
    const bool inside = jam.failsShort ? jam.maxFit >= edge && jam.maxFit <= answer : jam.maxFit <= edge && jam.maxFit >= answer;
    if (inside) return;
    const bool gap = jam.failsShort ? jam.maxFit < edge : jam.maxFit > edge;
    faults.Add(prefix + "maxFit",
               Number(jam.maxFit) + (gap ? std::string(" leaves failing values between it and the band's edge ") +
                                               Number(edge) + " that neither fit nor " + (jam.failsShort ? "slip" : "jam")
                                         : std::string(" lies on the wrong side of the answer ") + Number(answer)) +
                   ": put it between the answer " + Number(answer) + " and " + Number(edge));
}

// Skipped when the level goes on to another selection or has no right-hand controller.
void CheckVerdictEndsOverTheLevel(const quorvin::LevelMake& m, const std::string& prefix, const FaultList& faults) {
    const quorvin::SpineController* c = m.spineControl_right;
    if (m.isGoOnOtherTwoSelect || c == nullptr) return;
    // Timed as the game flow times a success: the act-out, at least a minimum, from the release.
    using quorvin::GameManager;
    const bool percent = m.isNeedShowProgressAni_right;
    // The second lead-in animation counts only if the first is enabled too.
    float actOut = c->successAniTime;
    if (c->isPlayAniBeforeSuccess) {
        actOut += c->aniBeforeSuccessAniTime;
        if (c->isPlayAniBeforeSuccess_1) actOut += c->aniBeforeSuccessAniTime_1;
    }
    // A negative wait counts as none. Including the wait in the maximum below keeps the act-out
    // from ending before the mark appears.
    const float markDelay = std::max(m.isNeedWaitRightWrongAni_right_time, 0.0f);
    actOut = std::max({actOut, percent ? GameManager::kMinProcessTimeWithPercent : GameManager::kMinProcessTime, markDelay});
    // For example, a 1.5 s act-out with a 0.4 s mark delay leaves 1.1 s when no percentage is
    // shown; with one, kPercentLead comes off as well.
    const float markToSlide = actOut - markDelay - (percent ? GameManager::kPercentLead : 0.0f);
    const float verdict = quorvin::EffectController::kRightMarkTime + quorvin::EffectController::kEffectAfterMark;
    if (markToSlide + 1e-4f >= verdict) return;  // a level timed exactly to the glow keeps the rule
    faults.Add(prefix + "spineControl_right",
               "the level slides out " + Number(markToSlide) + " s after the right mark shows, before the mark and its glow (" +
                   Number(verdict) + " s) have gone: lengthen its successAniTime by at least " +
                   Number(verdict - markToSlide) + " s");
}

void CheckFairness(const quorvin::LevelMake& m, const std::string& prefix, const FaultList& faults) {
    CheckVerdictEndsOverTheLevel(m, prefix, faults);
    CheckNoScoreBelowZero(m, prefix, faults);
    CheckFailingSides(m, prefix, faults);
    CheckAngles(m.transType_right, "right",
                {{"min", m.transValue_right_min}, {"max", m.transValue_right_max},
                 {"init", m.transValue_right_init}, {"success", m.transValue_right_success}},
                prefix, faults);
    // The wrong option has no success value, so only three angles are checked.
    CheckAngles(m.transType_wrong, "wrong",
                {{"min", m.transValue_wrong_min}, {"max", m.transValue_wrong_max}, {"init", m.transValue_wrong_init}},
                prefix, faults);
}

}  // namespace app
