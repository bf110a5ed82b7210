// The selection phase: opening it, filling the option slots, the option taps and the sequence
// that hands the choice to the game flow and shows the drag bar.
#include <algorithm>
#include <string>

#include "data/ResourcesManager.h"
#include "engine/anim/Animator.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "level/DragCheck.h"
#include "ui/UISimple.h"

namespace quorvin {
namespace {

constexpr float kSlotGrowTime = 0.4f;
// Item labels are drawn in this muted rose, whatever colour the item template gives them.
constexpr engine::Color kItemLabelColor{0.556f, 0.4f, 0.4f, 1.0f};
// And never smaller than 16 CSS px on a 360-px-wide phone, whatever size the template gives them.
constexpr std::int32_t kItemLabelLeastSize = 48;

void ApplyCurve(engine::TweenHandle& tween, const engine::Curve& curve) {
    // A curve the content leaves empty keeps the facility's default easing.
    if (!curve.empty()) tween.SetCurve(curve);
}

}  // namespace

std::string UISimple::OptionItemName(int levelNumber, int itemIndex) {
    return "select_" + std::to_string(levelNumber) + "_" + std::to_string(itemIndex);
}

void UISimple::ShowTittleAndSelectItem() {
    SetLevelTextsActive(true);
    for (engine::Node* slot : {select_0, select_1}) {
        if (slot == nullptr) continue;
        auto tween = engine::Tweens(world()).ScaleLocal(*slot, engine::Vec3(1.0f), kSlotGrowTime);
        ApplyCurve(tween, aniCurve_select);
    }
    TipTransController(true);
    JudgeIsCanPlayVedio();
    // Each selection phase starts without the hint and with the options open to a tap.
    isCurrentInTipState = false;
    isSelectionTaken = false;
}

void UISimple::LoadSelectItems(int groupIndex, bool isOrderPositive) {
    currentSlectIsBaseOrder = isOrderPositive;
    const std::string right = OptionItemName(currTittleLevelID, 2 * groupIndex);
    const std::string wrong = OptionItemName(currTittleLevelID, 2 * groupIndex + 1);

    // The previous pair goes within this frame, before the new items exist.
    for (engine::Node* slot : {select_0, select_1}) {
        if (slot != nullptr && slot->childCount() > 0) world().DestroyImmediate(*slot->child(0));
    }

    const std::string& first = isOrderPositive ? right : wrong;
    const std::string& second = isOrderPositive ? wrong : right;
    int slotIndex = 0;
    for (const std::string* name : {&first, &second}) {
        engine::Node* slot = slotIndex == 0 ? select_0 : select_1;
        ++slotIndex;
        if (slot == nullptr) continue;
        // The locator logs a template that is missing.
        const ResourcesManager::TemplatePtr item = ResourcesManager::Instance().GetSelectPrefab(*name);
        if (!item) continue;
        engine::Result<engine::Node*> made = engine::Instantiate(*item, world(), slot);
        if (!made) {
            Report("option item " + *name + " could not be created: " + made.error());
            continue;
        }
        if (auto* label = made.value()->GetComponentInChildren<engine::Text>()) {
            label->color = kItemLabelColor;
            label->fontSize = std::max(label->fontSize, kItemLabelLeastSize);
        }
    }
    PlaySound(SoundEffects::PopSelect);
}

void UISimple::SetCurrentLevelMake(LevelMake* leve) {
    if (dragCheck != nullptr) dragCheck->SetLevelMake(leve);
}

engine::Animator* UISimple::SlotAnimator(int slot) const {
    engine::Node* node = slot == 0 ? select_0 : select_1;
    if (node == nullptr) return nullptr;
    auto* animator = node->GetComponent<engine::Animator>();
    if (animator == nullptr) Report(std::string(slot == 0 ? "select_0" : "select_1") + " has no Animator for the hint");
    return animator;
}

void UISimple::SelectSlot(int slot) {
    // A second tap while the first choice is being carried out must not start a second one.
    if (isSelectionTaken) return;
    const bool holdsRight = slot == 0 ? currentSlectIsBaseOrder : !currentSlectIsBaseOrder;
    curentSelectState = holdsRight;
    if (isCurrentInTipState) {
        // With the hint only the right option can be chosen.
        if (!holdsRight) return;
        if (engine::Animator* highlight = SlotAnimator(slot)) highlight->SetEnabled(false);
    }
    HandleSelect();
}

void UISimple::HandleSelect() {
    if (isSelectionTaken) return;
    isSelectionTaken = true;
    StartSequence(WaitHandleSelectOneItem(kSelectAniTime));
}

engine::Sequence UISimple::WaitHandleSelectOneItem(float aniTimeTem) {
    TipTransController(false);
    GameManager* flow = Flow("report the chosen option");
    const float startValue = flow != nullptr ? flow->OnSelectRight(curentSelectState, aniTimeTem) : 0.0f;
    if (tittle_text != nullptr) tittle_text->node().SetActive(false);
    for (engine::Node* slot : {select_0, select_1}) {
        if (slot != nullptr) engine::Tweens(world()).ScaleLocal(*slot, engine::Vec3(0.0f), aniTimeTem);
    }
    co_await engine::Wait(aniTimeTem);
    if (dragCheck == nullptr) co_return;
    dragCheck->SetActive(true);
    dragCheck->SetBarProgress(startValue);
    if (isCurrentInTipState) dragCheck->SetBarProgress_TipProcess();
}

}  // namespace quorvin
