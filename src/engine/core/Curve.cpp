/*
 * Turns a list of keys into a value at a given time; SetKeys puts the keys in the time order that
 * Evaluate's clamping and binary search rely on.
 */
#include "engine/core/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void Curve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    // Stable, so keys sharing a time keep their given order: between the ends, Evaluate steps to
    // the last of them at exactly that time.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    // Tangents are slopes per unit of time, so span rescales them to t's 0..1 range. EaseInOut at
    // 0.25 has only the h01 term: 0.15625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

Curve Curve::EaseInOut() { return Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}); }

Curve Curve::Linear01() { return Curve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}); }

}  // namespace engine
