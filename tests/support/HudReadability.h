#pragma once
// Whether a UI tree can be read and hit on a 360-CSS-px-wide phone (one CSS px is 3 canvas units):
// every drawn text large enough and either outlined or in contrast with the opaque images behind it,
// every tap target at least 44 CSS px both ways. Each finding names the node and what is wrong.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace testing_support {

inline constexpr float kCanvasUnitsPerCssPx = 3.0f;
inline constexpr float kMinContrast = 4.5f;
inline constexpr float kMinOutline = 3.0f;       // canvas units
inline constexpr float kMinTextSize = 48.0f;     // 16 CSS px
inline constexpr float kMinTitleSize = 66.0f;    // 22 CSS px
inline constexpr float kMinTarget = 132.0f;      // 44 CSS px

// WCAG relative luminance and contrast ratio of two opaque colours.
[[nodiscard]] float Luminance(engine::Color c);
[[nodiscard]] float Contrast(engine::Color a, engine::Color b);

// A node's rectangle on its canvas (canvas units, y down), as drawn: scale and animation included.
struct CanvasBox {
    engine::Vec2 min{0.0f};
    engine::Vec2 max{0.0f};
    [[nodiscard]] engine::Vec2 size() const { return max - min; }
    [[nodiscard]] bool Overlaps(const CanvasBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};
[[nodiscard]] CanvasBox BoxOnCanvas(const engine::Node& node);

// The texts and tap targets shown under `root` that break the rules; `titles` are held to the
// title size. A text with no opaque image behind it is judged against black and white alike.
[[nodiscard]] std::vector<std::string> ReadabilityBreaches(const engine::Node& root,
                                                           const std::vector<const engine::Text*>& titles = {});

// The width of `text` drawn by `label` (its font, size and outline), in canvas units.
[[nodiscard]] float DrawnWidth(const engine::Text& label, const std::string& text);

}  // namespace testing_support
