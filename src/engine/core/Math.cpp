/*
 * Blends colours, wraps angles and converts between Euler degrees and quaternions. Both
 * conversions rely on the order y * x * z and must change together.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

// t is not clamped: from 0 to 1 with t = 2 gives 2.
Color Color::Lerp(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Quat QuatFromEulerDegrees(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

float Repeat360(float degrees) {
    float value = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -30 stays -30 and becomes 330 here.
    if (value < 0.0f) value += 360.0f;
    // fmod of a tiny negative number can round up to exactly 360.
    if (value >= 360.0f) value -= 360.0f;
    return value;
}

Vec3 EulerDegreesFromQuat(const Quat& rotation) {
    const Quat q = glm::normalize(rotation);
    // Decompose R = Ry * Rx * Rz.
    const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Near x = 90 or -90 degrees, y and z turn about the same axis, so z is fixed at 0 and y takes
    // the whole turn. This branch also keeps rounding slightly past 1 away from asin.
    if (std::fabs(sinX) >= 0.99999f) {
        x = std::copysign(glm::half_pi<float>(), sinX);
        y = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        z = 0.0f;
    } else {
        x = std::asin(sinX);
        y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    Vec3 degrees = glm::degrees(Vec3(x, y, z));
    // Snap values that are 360 within float noise back to 0 after wrapping.
    for (int i = 0; i < 3; ++i) {
        float value = Repeat360(degrees[i]);
        if (360.0f - value < 1e-4f) value = 0.0f;
        degrees[i] = value;
    }
    return degrees;
}

}  // namespace engine
