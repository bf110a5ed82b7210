#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"
#include "engine/core/Node.h"

namespace engine {

void Graphic::GraphicFields(FieldList& f) {
    f.Add("color", color);
    f.Add("raycastTarget", raycastTarget);
}

UiRect Graphic::rect() const {
    if (const auto* rt = node().GetComponent<RectTransform>()) return rt->rect();
    return UiRect{};
}

bool Graphic::ContainsWorldPoint(const Vec3& world) const {
    // The canvas is seen straight on, so a point hits where the node's plane, projected along z,
    // covers it: solve the 2 x 2 system of the matrix's x and y columns.
    const Mat4& m = node().localToWorld();
    const float a = m[0].x, b = m[1].x, c = m[0].y, d = m[1].y;
    const float det = a * d - b * c;
    // A node scaled to nothing (an option slot before it grows) covers nothing.
    if (glm::abs(det) < 1e-9f) return false;
    const float px = world.x - m[3].x;
    const float py = world.y - m[3].y;
    const Vec2 local((d * px - b * py) / det, (a * py - c * px) / det);
    return rect().Contains(local);
}

Color Graphic::DrawColor() const {
    return Color{color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b, color.a * stateTint_.a};
}

}  // namespace engine
