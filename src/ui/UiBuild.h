#pragma once
// Small helpers for the panels the game builds in code (settings, the first-play guide, messages,
// the log viewer, the ad overlay): an element with its rectangle, an image, a label, a button, an
// overlay canvas, a canvas root.
//   engine::Node& card = ui_build::Element(root, "Card", ui_build::Pinned({0.5f, 0.5f}, {0, 0}, {800, 900}));
//   ui_build::AddImage(card, kWhite, engine::SpriteShape::RoundedRect, true);
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
class World;
enum class TextAnchor : std::int32_t;
}  // namespace engine

namespace quorvin::ui_build {

struct Layout {
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::Vec2 position{0.0f, 0.0f};
    engine::Vec2 sizeDelta{100.0f, 100.0f};
};

// The parent's whole rectangle.
[[nodiscard]] constexpr Layout Stretch() { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}}; }
// A fixed-size element pinned at one point of its parent (0..1 each way, y down), its pivot there.
[[nodiscard]] constexpr Layout Pinned(engine::Vec2 at, engine::Vec2 offset, engine::Vec2 size) {
    return {at, at, at, offset, size};
}

engine::Node& Element(engine::Node& parent, const std::string& name, const Layout& layout);
engine::Image& AddImage(engine::Node& node, engine::Color color, engine::SpriteShape shape, bool hit);
engine::Text& AddLabel(engine::Node& parent, const std::string& name, const Layout& layout, std::string text,
                       int fontSize, engine::Color color);
// A button that calls `onClick`; `tint` false keeps a large surface from flashing while pressed.
engine::Button& AddButton(engine::Node& node, std::function<void(int)> onClick, bool tint = true);
// A child of `canvasNode` with a canvas of its own `sortingOrder`: drawn above the parent canvas and
// hit before it, in the same canvas space, and gone with it.
engine::Node& OverlayCanvas(engine::Node& canvasNode, const std::string& name, std::int32_t sortingOrder);
// A root of its own with a canvas of `sortingOrder`, kept across scene changes: for layers that
// float above whatever scene is loaded.
engine::Node& CanvasRoot(engine::World& world, const std::string& name, std::int32_t sortingOrder);

}  // namespace quorvin::ui_build
