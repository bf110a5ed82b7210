// The controller's side of the skeletal animation component: handles, tracks, time scale, order, slots.
#include "animation/SpineController.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace quorvin {

void SpineController::Awake() {
    skeletonAnimation = node().GetComponent<engine::SkeletonAnimation>();
    if (skeletonAnimation != nullptr) {
        animationState = &skeletonAnimation->state();
        skeleton = &skeletonAnimation->skeleton();
    }
}

bool SpineController::HasSkeleton(const std::string& action) const {
    if (skeletonAnimation != nullptr && animationState != nullptr && skeleton != nullptr) return true;
    // Once per character: a prop without a skeleton would otherwise repeat this at every phase.
    if (!missingSkeletonReported_) {
        missingSkeletonReported_ = true;
        engine::Log::Error("SpineController on '" + node().name() + "': no SkeletonAnimation on this node (" +
                           action + ")");
    }
    return false;
}

bool SpineController::SetTrackAnimation(const std::string& name, bool loop) {
    if (!HasSkeleton("playing '" + name + "'")) return false;
    animationState->SetAnimation(0, name, loop);
    return true;
}

void SpineController::SetAniMationTimeScale(float timeScale) {
    if (HasSkeleton("setting the time scale")) skeletonAnimation->timeScale = timeScale;
}

void SpineController::ModifySpineAniOrder(int tarIndex) {
    // Looked up afresh: level content may call this before the character has first been active.
    if (auto* renderer = node().GetComponent<engine::SkeletonAnimation>()) renderer->sortingOrder = tarIndex;
}

engine::Vec3 SpineController::GetSlotPos(const std::string& slotName) const {
    if (!HasSkeleton("finding slot '" + slotName + "'")) return node().position();
    if (const engine::Slot* slot = skeleton->FindSlot(slotName)) return skeletonAnimation->SlotWorldPosition(*slot);
    engine::Log::Error("SpineController on '" + node().name() + "': no slot '" + slotName +
                       "'; using the character's own position");
    return node().position();
}

void SpineController::SetSkeletonXValue(float value) {
    if (HasSkeleton("mirroring")) skeleton->scaleX = value;
}

}  // namespace quorvin
