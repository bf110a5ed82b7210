/*
 * Turns horizontal pointer movement on the handle into a bar value and passes it to the level.
 * Awake finds the background, the handle and the tip marker, measures the bar and then hides it.
 * From then on each drag step moves the handle and reports its value, and the release has the
 * level judge the final value before the bar is hidden again. SetLevelMake has to supply a level
 * before a drag can have any effect.
 */
#include "level/DragCheck.h"

#include <algorithm>
#include <string>

#include "data/AudioManager.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/LevelMake.h"

namespace quorvin {
namespace {

void PlayCommon(const engine::Node& owner, SoundEffects effect) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySoundEffect_Coomon(effect);
    } else {
        engine::Log::Error("DragCheck on '" + owner.name() + "': no AudioManager to play the bar's sound");
    }
}

}  // namespace

void DragCheck::Awake() {
    const std::string where = "DragCheck on '" + node().name() + "': ";
    barRectTrans = node().GetComponent<engine::RectTransform>();
    engine::Node* background = node().parent();
    barBgImage = background != nullptr ? background->GetComponent<engine::Image>() : nullptr;
    if (barRectTrans == nullptr) engine::Log::Error(where + "the handle has no RectTransform");
    if (barBgImage == nullptr) {
        engine::Log::Error(where + "the handle's parent has no Image (the bar's background)");
        // Leaving here keeps barLength at 0, so Ready refuses later drags instead of working with
        // an unmeasured bar.
        return;
    }
    engine::Node* tip = background->child(1);
    tipRectTrans = tip != nullptr ? tip->GetComponent<engine::RectTransform>() : nullptr;
    if (tipRectTrans == nullptr) {
        engine::Log::Error(where + "the background's child at index 1 (the tip marker) has no RectTransform");
    }
    const auto* backgroundRect = background->GetComponent<engine::RectTransform>();
    barLength = backgroundRect != nullptr ? backgroundRect->size().x : 0.0f;
    if (barLength <= 0.0f) engine::Log::Error(where + "the background has no width to drag along");

    // The bar was active only so that it could be measured; the HUD shows it after a choice.
    background->SetActive(false);
    if (tipRectTrans != nullptr) tipRectTrans->node().SetActive(false);
}

void DragCheck::OnDisable() {
    // The tip does not carry over to the next showing; SetBarProgress_TipProcess has to bring it
    // back.
    if (tipRectTrans != nullptr) tipRectTrans->node().SetActive(false);
}

// The level is checked first for the message, so when both level and layout are missing the log
// names the level.
bool DragCheck::Ready(const char* action) const {
    if (barRectTrans != nullptr && barLength > 0.0f && levelMake != nullptr) return true;
    engine::Log::Error("DragCheck on '" + node().name() + "': cannot " + action +
                       (levelMake == nullptr ? ": no level set" : ": the bar's layout is incomplete"));
    return false;
}

void DragCheck::SetActive(bool active) {
    if (barBgImage != nullptr) barBgImage->node().SetActive(active);
}

void DragCheck::SetBarProgress(float progress) {
    // Inverse of GetProgress: on a bar 400 wide, 0.25 puts the handle at x 100. The value is not
    // clamped here.
    if (barRectTrans != nullptr) barRectTrans->SetAnchoredPosition({barLength * progress, 0.0f});
}

void DragCheck::SetBarProgress_TipProcess() {
    if (tipRectTrans == nullptr || !Ready("show the tip")) return;
    tipRectTrans->node().SetActive(true);
    tipRectTrans->SetAnchoredPosition({levelMake->GetSuccessProcess() * barLength, 0.0f});
}

float DragCheck::GetProgress() const {
    // Avoids a division by zero when the bar could not be measured.
    if (barRectTrans == nullptr || barLength <= 0.0f) return 0.0f;
    return barRectTrans->anchoredPosition().x / barLength;
}

void DragCheck::OnPointerDrag(const engine::PointerEvent& event) {
    // Plays the sound on the first step of a drag only; OnPointerUp arms it again.
    if (isNeedPlayDragSound) {
        PlayCommon(node(), SoundEffects::Plush);
        isNeedPlayDragSound = false;
    }
    if (!Ready("follow the drag")) return;
    // The pointer's movement is taken as it comes, in the canvas units the handle lives in.
    const float x = std::clamp(barRectTrans->anchoredPosition().x + event.delta.x, 0.0f, barLength);
    barRectTrans->SetAnchoredPosition({x, 0.0f});
    levelMake->OnBarValueChange(GetProgress());
}

void DragCheck::OnPointerUp(const engine::PointerEvent& /*event*/) {
    isNeedPlayDragSound = true;
    if (Ready("judge the release")) levelMake->OnDragOver(GetProgress());
    PlayCommon(node(), SoundEffects::PopHand);
    // Comes after the judgement, and also runs when Ready refused it, so a release closes the bar
    // either way.
    SetActive(false);
}

}  // namespace quorvin
