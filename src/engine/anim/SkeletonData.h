#pragma once
// Skeleton data as authored: bones with parents and a setup pose, slots with one attachment each
// (drawn in slot order), named animations of keyframed bone rotate, translate and scale, and the
// mix times used when one animation replaces another. The JSON format is in docs/skeleton-format.md.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

// How a key reaches the next one: a straight blend, or holding its value until the next key.
enum class KeyInterpolation : std::int32_t { Linear, Stepped };

struct RotateKey {
    float time = 0.0f;
    float angle = 0.0f;  // degrees, added to the setup rotation
    KeyInterpolation interpolation = KeyInterpolation::Linear;
};

// Translate keys add to the setup position; scale keys multiply the setup scale.
struct VectorKey {
    float time = 0.0f;
    Vec2 value{0.0f};
    KeyInterpolation interpolation = KeyInterpolation::Linear;
};

struct BoneTimeline {
    int bone = -1;
    std::vector<RotateKey> rotate;
    std::vector<VectorKey> translate;
    std::vector<VectorKey> scale;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0.0f;
    std::vector<BoneTimeline> timelines;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index into the bones, always before this one
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;  // degrees, counter-clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float length = 0.0f;
};

enum class AttachmentKind : std::int32_t { None, Shape, Image };
enum class AttachmentShape : std::int32_t { Rect, Ellipse, Capsule, Polygon };

// Placed in its bone's space: centre (x, y), rotation, size.
struct AttachmentData {
    std::string name;
    AttachmentKind kind = AttachmentKind::None;
    AttachmentShape shape = AttachmentShape::Rect;
    std::string texture;  // image: resource path of a PNG
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    Color color{};
    std::vector<Vec2> points;  // polygon, in attachment space
};

struct SlotData {
    std::string name;
    int bone = -1;
    Color color{};
    AttachmentData attachment;
};

class SkeletonData {
public:
    // Parses the JSON text; `source` names the file in error messages. Null with `error` set on bad content.
    [[nodiscard]] static std::shared_ptr<SkeletonData> Parse(std::string_view json, const std::string& source,
                                                             std::string& error);

    [[nodiscard]] const std::vector<BoneData>& bones() const { return bones_; }
    [[nodiscard]] const std::vector<SlotData>& slots() const { return slots_; }
    [[nodiscard]] const std::vector<SkeletonAnimationData>& animations() const { return animations_; }
    [[nodiscard]] int FindBoneIndex(std::string_view name) const;
    [[nodiscard]] const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    [[nodiscard]] float defaultMix() const { return defaultMix_; }
    // The cross-fade time from one animation to another: a pair's own mix, else the default.
    [[nodiscard]] float MixTime(std::string_view from, std::string_view to) const;

    // For code-built skeletons (tests, tools); `Parse` is the normal way in.
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<SkeletonAnimationData> animations_;
    float defaultMix_ = 0.0f;
    std::map<std::pair<std::string, std::string>, float> mixes_;
};

const EnumInfo& DescribeEnum(KeyInterpolation);
const EnumInfo& DescribeEnum(AttachmentKind);
const EnumInfo& DescribeEnum(AttachmentShape);

// Registers the skeleton resource kind (".json" under the asset root) with the resources.
void RegisterSkeletonDataKind();

// Registers the kind on first use, so fields of this kind load without set-up elsewhere.
template <>
struct AssetLoader<SkeletonData> {
    static constexpr const char* kKindName = "skeleton";
    static std::shared_ptr<const SkeletonData> Load(const std::string& path, std::string& error) {
        RegisterSkeletonDataKind();
        return Resources::Load<SkeletonData>(path, error);
    }
};

}  // namespace engine
