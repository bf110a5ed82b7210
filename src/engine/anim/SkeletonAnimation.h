#pragma once
// The skeletal animation component: skeleton data, its posed skeleton and animation state, drawn
// as the slots' attachments in draw order through the node's world matrix.
//   anim.state().SetAnimation(0, "walk", true);  anim.timeScale = 2;  anim.skeleton().scaleX = -1;
//   Vec3 hand = anim.SlotWorldPosition(*anim.skeleton().FindSlot("hand"));
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Fields.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderContext.h"
#include "engine/tween/Tweenable.h"

namespace engine {

class Texture;

class SkeletonAnimation : public Drawable, public TweenableColor {
public:
    static constexpr const char* kTypeName = "SkeletonAnimation";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(FieldList& fields) override;
    void Draw(RenderContext& context) const override;

    // Editor values.
    AssetRef<SkeletonData> skeletonData;  // resource path under the asset root ("Skeletons/Walker")
    std::string animationName;            // played on track 0 when the skeleton is built; empty: setup pose
    bool loop = true;
    float timeScale = 1.0f;               // 1 is normal speed
    Color color{};                        // tints every slot

    [[nodiscard]] AnimationState& state() { return state_; }
    [[nodiscard]] const AnimationState& state() const { return state_; }
    [[nodiscard]] Skeleton& skeleton() { return skeleton_; }
    [[nodiscard]] const Skeleton& skeleton() const { return skeleton_; }
    [[nodiscard]] bool valid() const { return skeleton_.data() != nullptr; }

    // Builds the skeleton and state from data (replacing any), then starts the initial animation.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    // Poses the skeleton from the state now, so positions read in the same frame are current.
    void ApplyPose();

    // World position of a bone's origin, and of a slot's bone, under the node's transform.
    [[nodiscard]] Vec3 BoneWorldPosition(const Bone& bone) const;
    [[nodiscard]] Vec3 SlotWorldPosition(const Slot& slot) const;

    [[nodiscard]] Color GetTweenColor() const override { return color; }
    void SetTweenColor(const Color& c) override { color = c; }

protected:
    void Awake() override;
    void Update(float dt) override;
    void LateUpdate(float dt) override;
    void OnFieldsLoaded() override;

private:
    void BuildFromField();
    [[nodiscard]] const Texture* TextureFor(const std::string& path) const;

    Skeleton skeleton_;
    AnimationState state_;
    const SkeletonData* built_ = nullptr;
    mutable std::vector<std::pair<std::string, std::shared_ptr<const Texture>>> textures_;
    mutable std::vector<Vertex> scratchVertices_;
    mutable std::vector<std::uint32_t> scratchIndices_;
    mutable std::vector<Vec2> scratchOutline_;
};

}  // namespace engine
