/*
 * Vertices wait in open_ while a block is open, and End moves an even number of them to segments_,
 * which Draw submits and then clears. The colour is not part of a block: neither Begin nor Clear
 * resets it, so it carries over into later blocks and frames.
 */
#include "engine/render/ImmediateLines.h"

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

ImmediateLines& ImmediateLines::For(World& world) {
    if (auto* existing = world.GetSystem<ImmediateLines>()) return *existing;
    return world.AddSystem(std::make_unique<ImmediateLines>());
}

void ImmediateLines::Begin() {
    // Closing the earlier block first keeps its pairs, which the clear below would drop.
    if (inBegin_) End();
    inBegin_ = true;
    open_.clear();
}

void ImmediateLines::Vertex(const Vec3& worldPosition) {
    if (!inBegin_) {
        Log::Warning("ImmediateLines: Vertex outside Begin/End ignored");
        return;
    }
    open_.push_back(engine::Vertex{worldPosition, color_, Vec2(0.0f)});
}

void ImmediateLines::End() {
    if (!inBegin_) return;
    inBegin_ = false;
    // Pairs only: an odd last vertex has no partner and draws nothing.
    const std::size_t paired = open_.size() & ~std::size_t{1};
    segments_.insert(segments_.end(), open_.begin(), open_.begin() + static_cast<std::ptrdiff_t>(paired));
    open_.clear();
}

void ImmediateLines::Gather(World& world) {
    world.RunRenderObjects();
    // A component that forgot End still gets what it drew.
    End();
}

void ImmediateLines::Draw(RenderContext& context) {
    if (!segments_.empty()) context.DrawLines(Mat4(1.0f), segments_);
    // This also drops a block still open, so its vertices cannot pair up with later ones.
    Clear();
}

void ImmediateLines::Clear() {
    segments_.clear();
    open_.clear();
    inBegin_ = false;
}

}  // namespace engine
