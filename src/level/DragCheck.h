#pragma once
// The drag bar's handle: a horizontal slider over its parent's background image that reports the bar
// value (handle x / bar length, 0..1) to the level at every drag step and judges it on release.
// Layout: background (Image, its width the bar's length) > [handle (this), tip marker at child index 1].
#include "engine/core/Component.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace quorvin {

class LevelMake;

class DragCheck : public engine::Component {
public:
    static constexpr const char* kTypeName = "DragCheck";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

    // Shows or hides the whole bar (its background and everything on it).
    void SetActive(bool active);
    void SetLevelMake(LevelMake* levelMakeTem) { levelMake = levelMakeTem; }
    // Places the handle without telling the level.
    void SetBarProgress(float progress);
    // Shows the tip marker at the correct value of the level's right option.
    void SetBarProgress_TipProcess();
    [[nodiscard]] float GetProgress() const;

    // Measured when first active.
    engine::RectTransform* barRectTrans = nullptr;
    engine::Image* barBgImage = nullptr;
    float barLength = 0.0f;
    LevelMake* levelMake = nullptr;
    bool isNeedPlayDragSound = true;
    engine::RectTransform* tipRectTrans = nullptr;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnPointerDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

private:
    // False, with the reason logged, when the layout or the level is missing.
    [[nodiscard]] bool Ready(const char* action) const;
};

}  // namespace quorvin
