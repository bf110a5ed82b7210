#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace engine {

void Camera::Fields(FieldList& f) {
    f.Add("orthographicSize", orthographicSize);
    f.Add("backgroundColor", backgroundColor);
}

float Camera::aspect() const {
    return pixelRect_.height > 0.0f ? pixelRect_.width / pixelRect_.height : 1.0f;
}

Vec2 Camera::VisibleSize() const {
    // With the default 1080 by 1920 rectangle and size 5, the aspect is 0.5625 and the result is
    // 5.625 by 10 units.
    return {2.0f * orthographicSize * aspect(), 2.0f * orthographicSize};
}

Mat4 Camera::WorldToScreenMatrix() const {
    // View: the inverse of the camera's placement without scale, so a scaled parent does not zoom.
    const Mat4 placement = glm::translate(Mat4(1.0f), node().position()) * glm::mat4_cast(node().rotation());
    const Mat4 view = glm::inverse(placement);
    const Vec2 half = VisibleSize() * 0.5f;
    // Pixels per world unit, 192 on both axes with the defaults; an empty view gives 0 instead of
    // dividing by zero.
    const float sx = half.x > 0.0f ? pixelRect_.width * 0.5f / half.x : 0.0f;
    const float sy = half.y > 0.0f ? pixelRect_.height * 0.5f / half.y : 0.0f;
    // View space to pixels: x right, y flipped to point down, z kept as the distance ahead.
    Mat4 toPixels(1.0f);
    toPixels[0][0] = sx;
    toPixels[1][1] = -sy;
    toPixels[3][0] = pixelRect_.x + pixelRect_.width * 0.5f;
    toPixels[3][1] = pixelRect_.y + pixelRect_.height * 0.5f;
    return toPixels * view;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return Vec3(WorldToScreenMatrix() * Vec4(world, 1.0f));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return Vec3(glm::inverse(WorldToScreenMatrix()) * Vec4(screen, 1.0f));
}

Camera* Camera::Main(World& world) {
    Camera* first = nullptr;
    for (Camera* camera : world.ActiveComponentsOf<Camera>()) {
        if (camera->IsDestroyed() || !camera->enabled()) continue;
        if (first == nullptr) first = camera;
        if (camera->node().tag() == "MainCamera") return camera;
    }
    return first;
}

}  // namespace engine
