/*
 * Drives the feedback for a judged attempt. Each public Play call first starts what is immediate
 * (a sound, a node switched on, an animator trigger), then hands over to a timed sequence that
 * switches the nodes off again. The Play calls report unset references through Has and carry on
 * with the remaining steps, while the sequences skip them silently.
 */
#include "animation/EffectController.h"

#include <string>

#include "data/AudioManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"

namespace quorvin {
namespace {

// Right and wrong marks fire this same trigger on the same animator; the verdict differs only in
// which node is switched on.
constexpr const char* kMarkTrigger = "tri_rw";
constexpr const char* kProgressTrigger = "tri_pro";

void PlayCommon(const engine::Node& owner, SoundEffects effect) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySoundEffect_Coomon(effect);
    } else {
        engine::Log::Error("EffectController on '" + owner.name() + "': no AudioManager to play the verdict's sound");
    }
}

// No report on null here: the Play call that started the sequence has already logged a missing
// mark.
void SetActive(engine::Node* node, bool active) {
    if (node != nullptr) node->SetActive(active);
}

}  // namespace

void EffectController::Fields(engine::FieldList& f) {
    f.Add("ani_right_wrong", ani_right_wrong);
    f.Add("ani_progress", ani_progress);
    f.Add("effect_success", effect_success);
    f.Add("trans_right", trans_right);
    f.Add("trans_wrong", trans_wrong);
    f.Add("text_progress", text_progress);
}

std::string EffectController::ProgressText(int value) { return std::to_string(value) + "%"; }

// Taking a void pointer lets one check serve animators, nodes and texts alike.
bool EffectController::Has(const void* reference, const char* fieldName) const {
    if (reference != nullptr) return true;
    engine::Log::Error("EffectController on '" + node().name() + "': " + fieldName + " is not set");
    return false;
}

void EffectController::PlayRightAni(bool isNeedEffect) {
    PlayCommon(node(), SoundEffects::SelectRight);
    if (Has(trans_right, "trans_right")) trans_right->SetActive(true);
    if (Has(ani_right_wrong, "ani_right_wrong")) ani_right_wrong->SetTrigger(kMarkTrigger);
    // The flag is tested first, so an unset effect is not logged when the caller asked for none.
    if (isNeedEffect && Has(effect_success, "effect_success")) effect_success->SetActive(true);
    StartSequence(WaitDisableEffect());
}

void EffectController::PlayWrongAni() {
    PlayCommon(node(), SoundEffects::SelectWrong);
    if (Has(trans_wrong, "trans_wrong")) trans_wrong->SetActive(true);
    if (Has(ani_right_wrong, "ani_right_wrong")) ani_right_wrong->SetTrigger(kMarkTrigger);
    StartSequence(WaitDisableEffect_wrong());
}

void EffectController::PlayProgressAni(int tarValue) {
    if (Has(text_progress, "text_progress")) text_progress->node().SetActive(true);
    if (Has(ani_progress, "ani_progress")) ani_progress->SetTrigger(kProgressTrigger);
    StartSequence(WaitUpdateText(tarValue));
}

engine::Sequence EffectController::WaitDisableEffect() {
    co_await engine::Wait(kRightMarkTime);
    SetActive(trans_right, false);
    // Counted from the end of the first wait, so the effect goes 1.5 + 0.5 = 2 seconds after the
    // sequence begins.
    co_await engine::Wait(kEffectAfterMark);
    // Hidden whether or not this call showed it: a mark without the effect leaves it hidden anyway.
    SetActive(effect_success, false);
}

engine::Sequence EffectController::WaitDisableEffect_wrong() {
    co_await engine::Wait(1.0f);
    SetActive(trans_wrong, false);
}

void EffectController::SetProgressText(int value) const {
    if (text_progress != nullptr) text_progress->SetText(ProgressText(value));
}

engine::Sequence EffectController::WaitUpdateText(int tarValue) {
    // Scores of 20 or less skip the count-up. For 87 the segment is 21, giving 21%, 42%, 63%, then
    // 87%.
    if (tarValue > 20) {
        // Three even steps, then the exact score: a quotient that rounds down never overshoots it.
        const int segment = tarValue / 4;
        int shown = 0;
        for (int i = 0; i < 3; ++i) {
            shown += segment;
            SetProgressText(shown);
            co_await engine::Wait(0.1f);
        }
    }
    // Writes the exact score, including the remainder the division dropped, and holds it for a
    // second before hiding.
    SetProgressText(tarValue);
    co_await engine::Wait(1.0f);
    if (text_progress != nullptr) text_progress->node().SetActive(false);
}

}  // namespace quorvin
