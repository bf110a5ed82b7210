/*
 * Drives the demo's looping tween and click counter from engine callbacks, and registers both
 * types along with the media ones. The loop has no Update: the end of one leg's move tween starts
 * the opposite leg. A click updates the count and its text at once, then leaves the flash to a
 * sequence that finishes later.
 */
#include "app/demo/DemoComponents.h"

#include "app/demo/DemoMedia.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"

namespace app {

void DemoPingPong::Fields(engine::FieldList& f) {
    f.Add("moveBy", moveBy);
    f.Add("scaleTo", scaleTo);
    f.Add("duration", duration);
}

void DemoPingPong::Start() {
    home_ = node().localPosition();
    homeScale_ = node().localScale();
    Leg(true);
}

// Targets come from the stored home pose, not the current one, so errors cannot add up: from x = 2
// with moveBy 3, the legs end at 5, 2, 5 and so on. The move alone carries the callback; one on
// each tween would start two legs every time.
void DemoPingPong::Leg(bool outward) {
    engine::TweenManager& tweens = engine::Tweens(world());
    scale_ = tweens.ScaleLocal(node(), outward ? homeScale_ * scaleTo : homeScale_, duration);
    scale_.SetEase(engine::Ease::SinusoidalInOut);
    move_ = tweens.MoveLocal(node(), outward ? home_ + moveBy : home_, duration);
    move_.SetEase(engine::Ease::SinusoidalInOut).OnComplete([this, outward] { Leg(!outward); });
}

void DemoPingPong::OnDestroy() {
    move_.Kill();
    scale_.Kill();
}

void DemoClicker::Fields(engine::FieldList& f) {
    f.Add("label", label);
    f.Add("flash", flash);
    f.Add("format", format);
}

void DemoClicker::OnButtonClick(int /*index*/, engine::Button& /*button*/) {
    ++clicks_;
    if (label != nullptr) {
        std::string text = format;
        const auto at = text.find("{}");
        // Replaces the first "{}" only; a format without one is shown as it stands.
        if (at != std::string::npos) text.replace(at, 2, std::to_string(clicks_));
        label->SetText(text);
    }
    if (flash != nullptr) StartSequence(Flash());
}

engine::Sequence DemoClicker::Flash() {
    flash->SetMaterial(engine::Material::Flash);
    co_await engine::Wait(0.15f);
    flash->SetMaterial(engine::Material::Default);
}

void RegisterDemoComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<DemoPingPong>();
    registry.Register<DemoClicker>();
    RegisterDemoMediaComponents();
}

}  // namespace app
