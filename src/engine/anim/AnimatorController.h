#pragma once
// What an animator plays: short keyframed clips on properties of its node and the nodes below it,
// the trigger names that start them, and the clip looped while the animator is enabled.
// The JSON format is in docs/animator-format.md.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/Curve.h"

namespace engine {

// Local-space properties; Scale sets x and y together, Alpha the colour alpha of every
// colour-tweenable component on the node (sprites, images, texts, skeletons).
enum class AnimatedProperty : std::int32_t { PositionX, PositionY, ScaleX, ScaleY, Scale, RotationZ, Alpha };

struct AnimatorCurve {
    std::string path;  // node path below the animator's node ("" is the node itself)
    AnimatedProperty property = AnimatedProperty::Scale;
    Curve curve;
};

struct AnimatorClip {
    std::string name;
    bool loop = false;
    float length = 0.0f;
    std::vector<AnimatorCurve> curves;
};

struct AnimatorTrigger {
    std::string name;
    std::string clip;
};

struct AnimatorController {
    std::vector<AnimatorClip> clips;
    std::vector<AnimatorTrigger> triggers;
    std::string idleClip;  // looped while enabled; empty: none

    [[nodiscard]] const AnimatorClip* FindClip(std::string_view name) const;
    [[nodiscard]] const AnimatorClip* ClipForTrigger(std::string_view trigger) const;

    // Parses the JSON text; `source` names the file in errors. Null with `error` set on bad content.
    [[nodiscard]] static std::shared_ptr<AnimatorController> Parse(std::string_view json, const std::string& source,
                                                                   std::string& error);
};

const EnumInfo& DescribeEnum(AnimatedProperty);

// Registers the animator resource kind (".json" under the asset root) with the resources.
void RegisterAnimatorControllerKind();

// Registers the kind on first use, so fields of this kind load without set-up elsewhere.
template <>
struct AssetLoader<AnimatorController> {
    static constexpr const char* kKindName = "animator";
    static std::shared_ptr<const AnimatorController> Load(const std::string& path, std::string& error) {
        RegisterAnimatorControllerKind();
        return Resources::Load<AnimatorController>(path, error);
    }
};

}  // namespace engine
