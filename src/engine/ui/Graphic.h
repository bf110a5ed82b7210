#pragma once
// Base of the UI elements that draw (images, texts): a colour, whether pointer presses can hit it,
// and geometry in the node's local space inside its RectTransform's rectangle.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tweenable.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class RenderContext;

class Graphic : public Component, public TweenableColor {
public:
    Color color{};
    bool raycastTarget = true;

    // Submits the element through `node().localToWorld()`; the context maps the canvas world to pixels.
    virtual void DrawUi(RenderContext& context) const = 0;

    // The node's RectTransform rectangle, or an empty one at the pivot.
    [[nodiscard]] UiRect rect() const;
    // A point in the canvas world space, inside the rectangle as the node's full transform places it.
    [[nodiscard]] bool ContainsWorldPoint(const Vec3& world) const;

    [[nodiscard]] Color GetTweenColor() const override { return color; }
    void SetTweenColor(const Color& c) override { color = c; }

    // A multiplier applied at draw time by interaction states (a pressed button), never saved.
    void SetStateTint(const Color& tint) { stateTint_ = tint; }
    [[nodiscard]] Color DrawColor() const;

protected:
    void GraphicFields(FieldList& fields);

private:
    Color stateTint_{};
};

}  // namespace engine
