#pragma once
// Value types shared by the whole engine: glm vectors, quaternions and matrices, plus a float colour.
#ifndef GLM_FORCE_SILENT_WARNINGS
#define GLM_FORCE_SILENT_WARNINGS
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
    [[nodiscard]] static Color Lerp(const Color& from, const Color& to, float t);
};

// Euler degrees applied z, then x, then y (rotation = y * x * z).
[[nodiscard]] Quat QuatFromEulerDegrees(const Vec3& degrees);
// Read back into [0, 360) per axis, so an authored -30 reads 330.
[[nodiscard]] Vec3 EulerDegreesFromQuat(const Quat& rotation);
[[nodiscard]] float Repeat360(float degrees);

}  // namespace engine
