#pragma once
// A keyframe curve (cubic Hermite between keys), as editors author easing and animation curves.
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    // Clamped to the first and last key outside their range.
    [[nodiscard]] float Evaluate(float time) const;
    [[nodiscard]] const std::vector<Keyframe>& keys() const { return keys_; }
    [[nodiscard]] bool empty() const { return keys_.empty(); }
    void SetKeys(std::vector<Keyframe> keys);

    // The usual 0 -> 1 ease-in-out curve of editors.
    [[nodiscard]] static Curve EaseInOut();
    [[nodiscard]] static Curve Linear01();

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
