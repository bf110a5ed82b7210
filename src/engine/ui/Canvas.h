#pragma once
// The root of a UI tree. Its space is the game view in reference units (1080 x 1920, y down, origin at
// the top-left), stretched over the letterboxed view; the canvas node's origin is the canvas centre.
// Several canvases draw in sorting order, then tree order; their elements draw in tree order.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Node;
class World;

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

class Canvas : public Component {
public:
    static constexpr const char* kTypeName = "Canvas";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(FieldList& fields) override;

    std::int32_t sortingOrder = 0;
    Vec2 referenceResolution{kCanvasWidth, kCanvasHeight};

    // From canvas points (0..width, 0..height, y down) to the world space the UI nodes live in, and back.
    [[nodiscard]] Mat4 CanvasToWorld() const;
    [[nodiscard]] Mat4 WorldToCanvas() const;
    // A point in game-view reference units (1080 x 1920) to this canvas's points.
    [[nodiscard]] Vec2 FromViewUnits(Vec2 viewPoint) const;

    // The nearest canvas at or above the node, or null.
    [[nodiscard]] static Canvas* Of(const Node& node);
    // The point at `at` across the node's rectangle ((0, 0) its top-left, (1, 1) its bottom-right; the
    // node's origin when it has none), in the points of its canvas; none outside a canvas.
    [[nodiscard]] static std::optional<Vec2> PointOn(const Node& node, Vec2 at);
};

}  // namespace engine
