#pragma once
// A posed instance of skeleton data: bones with their current local pose and derived skeleton-space
// transforms, and slots in draw order. Skeleton space is the owning node's local space.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Math.h"

namespace engine {

struct Bone {
    const BoneData* data = nullptr;
    Bone* parent = nullptr;
    // Local pose, relative to the parent.
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Skeleton-space affine transform: [a b worldX; c d worldY].
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float worldX = 0.0f;
    float worldY = 0.0f;

    [[nodiscard]] const std::string& name() const { return data->name; }
    [[nodiscard]] Vec2 LocalToSkeleton(const Vec2& local) const;
    void SetToSetupPose();
};

struct Slot {
    const SlotData* data = nullptr;
    Bone* bone = nullptr;
    Color color{};
    const AttachmentData* attachment = nullptr;  // null: nothing drawn

    [[nodiscard]] const std::string& name() const { return data->name; }
};

class Skeleton {
public:
    Skeleton() = default;
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    // Bones and slots point at each other: moving keeps them valid, copying would not.
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;
    Skeleton(Skeleton&&) noexcept = default;
    Skeleton& operator=(Skeleton&&) noexcept = default;
    ~Skeleton() = default;

    // Horizontal and vertical scale of the whole skeleton; a negative scaleX mirrors it.
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    [[nodiscard]] const SkeletonData* data() const { return data_.get(); }
    [[nodiscard]] const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }
    [[nodiscard]] std::vector<Bone>& bones() { return bones_; }
    [[nodiscard]] const std::vector<Bone>& bones() const { return bones_; }
    [[nodiscard]] std::vector<Slot>& slots() { return slots_; }
    [[nodiscard]] const std::vector<Slot>& slots() const { return slots_; }
    [[nodiscard]] Bone* FindBone(std::string_view name);
    [[nodiscard]] Slot* FindSlot(std::string_view name);
    [[nodiscard]] const Slot* FindSlot(std::string_view name) const;

    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // Derives every bone's skeleton-space transform from the local poses, parents first.
    void UpdateWorldTransform();

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

}  // namespace engine
