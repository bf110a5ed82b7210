/*
 * Connects an animation state to a skeleton and draws the result. Setting data rebuilds both
 * together, and each Update advances the state by scaled time, applies it to the local pose and
 * refreshes the bone transforms that Draw and the position queries read. Draw walks the slots in
 * order and gathers neighbouring shapes into one batch. Its vertex and index buffers are members
 * that are reused between calls, so drawing the same component from two threads at once would
 * corrupt them.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <vector>

#include "engine/anim/SkeletonMesh.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/RenderContext.h"
#include "engine/render/TextureResource.h"

namespace engine {

void SkeletonAnimation::Fields(FieldList& f) {
    f.Add("skeletonData", skeletonData);
    f.Add("animationName", animationName);
    f.Add("loop", loop);
    f.Add("timeScale", timeScale);
    f.Add("color", color);
    f.Add("sortingOrder", sortingOrder);
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    skeletonData.value = data;
    // Remembers which data the skeleton came from, so BuildFromField does not rebuild the same
    // data and restart its animation when both OnFieldsLoaded and Awake run.
    built_ = data.get();
    skeleton_ = Skeleton(data);
    state_ = AnimationState(data);
    // The state was just replaced, so the name has to be set again on the new one.
    state_.SetLogName(node().name());
    if (data && !animationName.empty()) state_.SetAnimation(0, animationName, loop);
    ApplyPose();
}

void SkeletonAnimation::BuildFromField() {
    // An empty field returns early as well, which leaves a skeleton that is already built in
    // place.
    if (skeletonData.get() == built_ || !skeletonData) return;
    SetSkeletonData(skeletonData.value);
}

void SkeletonAnimation::OnFieldsLoaded() {
    BuildFromField();
}

void SkeletonAnimation::Awake() {
    BuildFromField();
}

void SkeletonAnimation::ApplyPose() {
    state_.Apply(skeleton_);
    skeleton_.UpdateWorldTransform();
}

void SkeletonAnimation::Update(float dt) {
    state_.Update(dt * timeScale);
    ApplyPose();
}

void SkeletonAnimation::LateUpdate(float /*dt*/) {
    // Sequences and tweens run between Update and LateUpdate; an animation they set shows this frame.
    ApplyPose();
}

Vec3 SkeletonAnimation::BoneWorldPosition(const Bone& bone) const {
    return node().TransformPoint(Vec3(bone.worldX, bone.worldY, 0.0f));
}

Vec3 SkeletonAnimation::SlotWorldPosition(const Slot& slot) const {
    return BoneWorldPosition(*slot.bone);
}

const Texture* SkeletonAnimation::TextureFor(const std::string& path) const {
    for (const auto& [known, texture] : textures_) {
        if (known == path) return texture.get();
    }
    std::string error;
    std::shared_ptr<const Texture> texture = LoadTexture(path, error);
    if (!texture) Log::Error(node().name() + ": SkeletonAnimation: image attachment: " + error);
    // Remembered even when missing, so the error is logged once.
    textures_.emplace_back(path, texture);
    // The pointer stays good when textures_ grows, because the entry holds a shared pointer and
    // the texture itself does not move.
    return texture.get();
}

void SkeletonAnimation::Draw(RenderContext& context) const {
    if (!valid()) return;
    const Mat4& model = node().localToWorld();
    std::vector<Vertex>& vertices = scratchVertices_;
    std::vector<std::uint32_t>& indices = scratchIndices_;
    vertices.clear();
    indices.clear();
    auto flush = [&](const Texture* texture) {
        if (!indices.empty()) context.DrawTriangles(model, vertices, indices, texture);
        vertices.clear();
        indices.clear();
    };
    for (const Slot& slot : skeleton_.slots()) {
        const AttachmentData* a = slot.attachment;
        if (a == nullptr) continue;
        const Color tint{color.r * slot.color.r * a->color.r, color.g * slot.color.g * a->color.g,
                         color.b * slot.color.b * a->color.b, color.a * slot.color.a * a->color.a};
        if (a->kind == AttachmentKind::Image) {
            const Texture* texture = TextureFor(a->texture);
            if (texture == nullptr) continue;
            // Shapes gathered so far must go out before the image to keep the slot order. Shape,
            // shape, image, shape becomes three draws: two shapes, the image, then the last shape.
            flush(nullptr);
            AppendAttachmentMesh(*slot.bone, *a, tint, vertices, indices, scratchOutline_);
            flush(texture);
            continue;
        }
        AppendAttachmentMesh(*slot.bone, *a, tint, vertices, indices, scratchOutline_);
    }
    flush(nullptr);
}

}  // namespace engine
