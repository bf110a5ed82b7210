#include "engine/ui/Canvas.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Node.h"

namespace engine {

void Canvas::Fields(FieldList& f) {
    f.Add("sortingOrder", sortingOrder);
    f.Add("referenceResolution", referenceResolution);
}

Mat4 Canvas::CanvasToWorld() const {
    return node().localToWorld() * glm::translate(Mat4(1.0f), Vec3(-referenceResolution * 0.5f, 0.0f));
}

Mat4 Canvas::WorldToCanvas() const { return glm::inverse(CanvasToWorld()); }

Vec2 Canvas::FromViewUnits(Vec2 viewPoint) const {
    return viewPoint * referenceResolution / Vec2(kCanvasWidth, kCanvasHeight);
}

Canvas* Canvas::Of(const Node& node) { return node.GetComponentInParent<Canvas>(); }

}  // namespace engine
