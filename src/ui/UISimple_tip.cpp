// The tip button: showing and hiding it, whether a rewarded video is ready (with its poll), and
// the hint it grants.
#include "bridge/GameBridge.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "ui/UISimple.h"

namespace quorvin {
namespace {

constexpr float kTipScaleTime = 0.2f;
constexpr float kTipGrowDelay = 0.2f;
constexpr float kPollInterval = 1.5f;

// Keeps the count of running polls right however the poll ends: done, stopped or with the HUD.
class PollCount {
public:
    explicit PollCount(int& count) : count_(count) { ++count_; }
    ~PollCount() { --count_; }
    PollCount(const PollCount&) = delete;
    PollCount& operator=(const PollCount&) = delete;

private:
    int& count_;
};

}  // namespace

void UISimple::TipTransController(bool isActive) {
    if (tipTrans == nullptr) return;
    if (isActive) {
        auto tween = engine::Tweens(world()).ScaleLocal(*tipTrans, engine::Vec3(1.0f), kTipScaleTime);
        tween.SetDelay(kTipGrowDelay);
        if (!aniCurve_select.empty()) tween.SetCurve(aniCurve_select);
    } else {
        engine::Tweens(world()).ScaleLocal(*tipTrans, engine::Vec3(0.0f), kTipScaleTime);
    }
}

void UISimple::ShowVideoReady(bool ready) const {
    if (vedioTrans != nullptr) vedioTrans->SetActive(ready);
    if (loadingTrans != nullptr) loadingTrans->SetActive(!ready);
}

void UISimple::JudgeIsCanPlayVedio() {
    GameBridge* bridge = Bridge();
    isCanPlayVedio = bridge != nullptr && bridge->SureIsCanPlayVedio() == GameBridge::kTrue;
    ShowVideoReady(isCanPlayVedio);
    if (isCanPlayVedio) return;
    // At most one poll: a new check replaces the running one.
    pollSequence.Stop();
    pollSequence = StartSequence(WaitContinueCheckIsCanPlayVedio());
}

engine::Sequence UISimple::WaitContinueCheckIsCanPlayVedio() {
    const PollCount counted(runningPolls);
    while (true) {
        co_await engine::Wait(kPollInterval);
        GameBridge* bridge = Bridge();
        if (bridge != nullptr && bridge->SureIsCanPlayVedio() == GameBridge::kTrue) break;
    }
    ShowVideoReady(true);
    isCanPlayVedio = true;
}

void UISimple::TriTipFunc() {
    TipTransController(false);
    isCurrentInTipState = true;
    if (engine::Animator* highlight = SlotAnimator(currentSlectIsBaseOrder ? 0 : 1)) highlight->SetEnabled(true);
}

}  // namespace quorvin
