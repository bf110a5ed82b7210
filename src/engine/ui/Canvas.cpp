/*
 * Converts points between a canvas's own units, the world and the game view, with CanvasToWorld as
 * the base that WorldToCanvas inverts and PointOn relies on.
 */
#include "engine/ui/Canvas.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Fields(FieldList& f) {
    f.Add("sortingOrder", sortingOrder);
    f.Add("referenceResolution", referenceResolution);
}

Mat4 Canvas::CanvasToWorld() const {
    // The shift applies first, in canvas units: at 1080 x 1920 the point (540, 960) lands on the
    // node's origin.
    return node().localToWorld() * glm::translate(Mat4(1.0f), Vec3(-referenceResolution * 0.5f, 0.0f));
}

Mat4 Canvas::WorldToCanvas() const { return glm::inverse(CanvasToWorld()); }

Vec2 Canvas::FromViewUnits(Vec2 viewPoint) const {
    // With a reference resolution of 540 x 960, view point (1080, 1920) becomes (540, 960).
    return viewPoint * referenceResolution / Vec2(kCanvasWidth, kCanvasHeight);
}

Canvas* Canvas::Of(const Node& node) { return node.GetComponentInParent<Canvas>(); }

std::optional<Vec2> Canvas::PointOn(const Node& node, Vec2 at) {
    const Canvas* canvas = Of(node);
    if (canvas == nullptr) return std::nullopt;
    Vec3 local(0.0f);
    if (const auto* rt = node.GetComponent<RectTransform>()) {
        const UiRect r = rt->rect();
        // Weighted this way the centre is exactly (min + max) / 2, bit for bit.
        local = Vec3(r.min * (Vec2(1.0f) - at) + r.max * at, 0.0f);
    }
    const Vec4 world = node.localToWorld() * Vec4(local, 1.0f);
    const Vec4 c = canvas->WorldToCanvas() * world;
    return Vec2(c.x, c.y);
}

}  // namespace engine
