#pragma once
// Small behaviours for the demo scene: a looping tween, and a button receiver that counts clicks
// and flashes a sprite. They exist to show the engine working before the game does.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"

namespace engine {
class SpriteRenderer;
class Text;
}  // namespace engine

namespace app {

// Tweens its node's local position by `moveBy` and its scale to `scaleTo`, then back, forever.
class DemoPingPong : public engine::Component {
public:
    static constexpr const char* kTypeName = "DemoPingPong";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    engine::Vec3 moveBy{0.0f};
    float scaleTo = 1.0f;
    float duration = 1.0f;

protected:
    void Start() override;
    // The tweens call back into this component: they must not outlive it.
    void OnDestroy() override;

private:
    void Leg(bool outward);
    engine::TweenHandle move_;
    engine::TweenHandle scale_;
    engine::Vec3 home_{0.0f};
    engine::Vec3 homeScale_{1.0f};
};

// Counts the clicks of buttons that target it, shows the count, and flashes a sprite white.
class DemoClicker : public engine::Component, public engine::ButtonClickReceiver {
public:
    static constexpr const char* kTypeName = "DemoClicker";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;
    void OnButtonClick(int index, engine::Button& button) override;

    engine::Text* label = nullptr;
    engine::SpriteRenderer* flash = nullptr;
    std::string format = "Clicks: {}";

    [[nodiscard]] int clicks() const { return clicks_; }

private:
    engine::Sequence Flash();
    int clicks_ = 0;
};

void RegisterDemoComponents();

}  // namespace app
