/*
 * Assembles UI nodes by creating them in the world or extending one the caller passes in, and
 * returns a reference to the new node or component for further changes. Labels are built on
 * Element and so get a node with a rectangle of their own, while images and buttons are added to
 * an existing node. The two canvas builders differ in lifetime: one hangs its node under a given
 * canvas node, the other makes a separate root. No state is kept between calls.
 */
#include "ui/UiBuild.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace quorvin::ui_build {

engine::Node& Element(engine::Node& parent, const std::string& name, const Layout& layout) {
    engine::Node& node = parent.world().CreateNode(name, &parent);
    auto& rect = node.AddComponent<engine::RectTransform>();
    rect.SetPivot(layout.pivot);
    rect.SetAnchors(layout.anchorMin, layout.anchorMax);
    // The size is relative to the span of the anchors: zero with Stretch() fills the parent, while
    // with Pinned(), whose anchors coincide, it is the element's own size.
    rect.SetSizeDelta(layout.sizeDelta);
    // Last: the anchored position depends on the anchors and the pivot set above.
    rect.SetAnchoredPosition(layout.position);
    return node;
}

engine::Image& AddImage(engine::Node& node, engine::Color color, engine::SpriteShape shape, bool hit) {
    auto& image = node.AddComponent<engine::Image>();
    image.color = color;
    image.shape = shape;
    image.raycastTarget = hit;
    return image;
}

engine::Text& AddLabel(engine::Node& parent, const std::string& name, const Layout& layout, std::string text,
                       int fontSize, engine::Color color) {
    engine::Node& node = Element(parent, name, layout);
    auto& label = node.AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = engine::TextAnchor::MiddleCenter;
    // A label passes presses on to the element under it.
    label.raycastTarget = false;
    return label;
}

engine::Button& AddButton(engine::Node& node, std::function<void(int)> onClick, bool tint) {
    auto& button = node.AddComponent<engine::Button>();
    // The callback is stored in the button, so whatever it captures must stay valid as long as the
    // button can be pressed.
    button.SetOnClick(std::move(onClick));
    if (!tint) button.pressedColor = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    return button;
}

engine::Node& OverlayCanvas(engine::Node& canvasNode, const std::string& name, std::int32_t sortingOrder) {
    engine::Node& node = canvasNode.world().CreateNode(name, &canvasNode);
    // Asked of the parent node, not the new one, whose own canvas is added next.
    const auto* parentCanvas = engine::Canvas::Of(canvasNode);
    auto& canvas = node.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    // Copied once, so both canvases measure in the same units; a later change to the parent's
    // resolution is not followed.
    if (parentCanvas != nullptr) canvas.referenceResolution = parentCanvas->referenceResolution;
    return node;
}

engine::Node& CanvasRoot(engine::World& world, const std::string& name, std::int32_t sortingOrder) {
    engine::Node& root = world.CreateNode(name);
    // Without this the root would go away with the scene it was created in.
    root.SetSurvivesSceneChange(true);
    root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return root;
}

}  // namespace quorvin::ui_build
