/*
 * Gives the demo a walking skeleton, a button that plays a sound and makes the walker cheer, and a
 * scrolling line texture. The walker's Update either counts down a cheer or moves the node, so a
 * click halts the walk until the cheer's time has run out.
 */
#include "app/demo/DemoMedia.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/render/LineRenderer.h"

namespace app {

void DemoWalker::Fields(engine::FieldList& f) {
    f.Add("minX", minX);
    f.Add("maxX", maxX);
    f.Add("speed", speed);
}

void DemoWalker::Start() {
    skeleton_ = node().GetComponent<engine::SkeletonAnimation>();
    if (skeleton_ != nullptr) skeleton_->state().SetAnimation(0, "walk", true);
}

void DemoWalker::Cheer() {
    if (skeleton_ == nullptr) return;
    const engine::TrackEntry* entry = skeleton_->state().SetAnimation(0, "success", false);
    // The countdown lasts as long as the animation itself, and another cheer starts it afresh.
    // Without an entry it is left alone, so a walk in progress goes on.
    if (entry != nullptr) cheering_ = entry->animation().duration;
}

void DemoWalker::Update(float dt) {
    if (cheering_ > 0.0f) {
        cheering_ -= dt;
        if (cheering_ <= 0.0f && skeleton_ != nullptr) skeleton_->state().SetAnimation(0, "walk", true);
        // The frame that ends the cheer only restores the walk animation; movement resumes with
        // the next Update.
        return;
    }
    engine::Vec3 p = node().localPosition();
    p.x += direction_ * speed * dt;
    if (p.x > maxX || p.x < minX) {
        // Putting the node back on the bound matters: with maxX 3, a step to 3.2 is set to 3
        // before turning. Left at 3.2, a shorter next step could still end outside and turn it
        // round again.
        p.x = p.x > maxX ? maxX : minX;
        direction_ = -direction_;
    }
    node().SetLocalPosition(p);
    if (skeleton_ != nullptr) skeleton_->skeleton().scaleX = direction_;
}

void DemoTapSound::Fields(engine::FieldList& f) {
    f.Add("source", source);
    f.Add("walker", walker);
}

void DemoTapSound::OnButtonClick(int /*index*/, engine::Button& /*button*/) {
    if (source != nullptr) source->Play();
    if (walker != nullptr) walker->Cheer();
}

void DemoLineScroll::Fields(engine::FieldList& f) {
    f.Add("speed", speed);
}

void DemoLineScroll::Update(float dt) {
    if (auto* line = node().GetComponent<engine::LineRenderer>()) line->material().textureOffset.x += speed * dt;
}

void RegisterDemoMediaComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<DemoWalker>();
    registry.Register<DemoTapSound>();
    registry.Register<DemoLineScroll>();
}

}  // namespace app
