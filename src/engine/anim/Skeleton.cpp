/*
 * Builds a poseable skeleton from shared data and turns local bone poses into skeleton-space
 * matrices. The constructor links bones and slots by pointer, copies the setup pose and derives
 * the transforms once. After that, a change to a local pose or to the skeleton's scale shows in a
 * to d, worldX and worldY only after UpdateWorldTransform runs.
 */
#include "engine/anim/Skeleton.h"

#include <cmath>

namespace engine {

Vec2 Bone::LocalToSkeleton(const Vec2& local) const {
    return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
}

void Bone::SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    if (!data_) return;
    // The vector gets its full size before an address is taken. Growing it later would move the
    // bones and leave the parent and slot pointers dangling.
    bones_.resize(data_->bones().size());
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& boneData = data_->bones()[i];
        bones_[i].data = &boneData;
        bones_[i].parent = boneData.parent >= 0 ? &bones_[static_cast<std::size_t>(boneData.parent)] : nullptr;
    }
    slots_.resize(data_->slots().size());
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const SlotData& slotData = data_->slots()[i];
        slots_[i].data = &slotData;
        slots_[i].bone = &bones_[static_cast<std::size_t>(slotData.bone)];
    }
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    for (auto& bone : bones_) {
        if (bone.name() == name) return &bone;
    }
    return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
    for (auto& slot : slots_) {
        if (slot.name() == name) return &slot;
    }
    return nullptr;
}

const Slot* Skeleton::FindSlot(std::string_view name) const {
    for (const auto& slot : slots_) {
        if (slot.name() == name) return &slot;
    }
    return nullptr;
}

void Skeleton::SetBonesToSetupPose() {
    for (auto& bone : bones_) bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (auto& slot : slots_) {
        slot.color = slot.data->color;
        // Points into the shared data, which data_ keeps alive; a slot whose kind is None gets
        // null and is skipped when drawing.
        slot.attachment = slot.data->attachment.kind != AttachmentKind::None ? &slot.data->attachment : nullptr;
    }
}

void Skeleton::UpdateWorldTransform() {
    // Bones are stored parents first, so one pass suffices.
    for (auto& bone : bones_) {
        const float radians = glm::radians(bone.rotation);
        const float cosR = std::cos(radians);
        const float sinR = std::sin(radians);
        // The local matrix is rotation times scale, so scale acts along the bone's own axes before
        // it is turned.
        const float la = cosR * bone.scaleX;
        const float lb = -sinR * bone.scaleY;
        const float lc = sinR * bone.scaleX;
        const float ld = cosR * bone.scaleY;
        if (bone.parent == nullptr) {
            // The skeleton's own scale sits above the root, so a negative scaleX mirrors everything.
            bone.a = la * scaleX;
            bone.b = lb * scaleX;
            bone.c = lc * scaleY;
            bone.d = ld * scaleY;
            bone.worldX = bone.x * scaleX;
            bone.worldY = bone.y * scaleY;
            continue;
        }
        const Bone& p = *bone.parent;
        // Parent matrix times local matrix. Under a root at the origin turned 90 degrees (a = 0, b
        // = -1, c = 1, d = 0), a child at x = 10, y = 0 lands at worldX = 0, worldY = 10.
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    }
}

}  // namespace engine
