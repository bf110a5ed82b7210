#pragma once
// Immediate-mode line drawing for OnRenderObject: between Begin and End, vertices pair up into
// segments (0-1, 2-3, ...; an odd last vertex draws nothing), in world space, in the current colour.
//   auto& gl = ImmediateLines::For(world()); gl.Begin(); gl.SetColor(c); gl.Vertex(a); gl.Vertex(b); gl.End();
// The renderer owns the pass: each frame it calls Gather (which runs OnRenderObject on every active,
// enabled component in tree order), then Draw to submit the collected line list, which it clears.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/RenderContext.h"

namespace engine {

class World;

class ImmediateLines : public WorldSystem {
public:
    // The world's immediate-lines system, added on first use.
    static ImmediateLines& For(World& world);

    void Begin();
    void SetColor(const Color& color) { color_ = color; }
    [[nodiscard]] const Color& color() const { return color_; }
    void Vertex(const Vec3& worldPosition);
    void End();

    // Runs OnRenderObject on every active, enabled component, collecting what they draw.
    void Gather(World& world);
    // Submits the collected segments as one line list in world space, then forgets them.
    void Draw(RenderContext& context);
    void Clear();
    // Exchanges the finished segments with `other`: a frame that is not drawn keeps them aside.
    void SwapSegments(std::vector<engine::Vertex>& other) { segments_.swap(other); }

    // The finished segments so far, two vertices each.
    [[nodiscard]] const std::vector<engine::Vertex>& segments() const { return segments_; }
    [[nodiscard]] std::size_t segmentCount() const { return segments_.size() / 2; }

private:
    std::vector<engine::Vertex> segments_;
    std::vector<engine::Vertex> open_;
    Color color_{};
    bool inBegin_ = false;
};

}  // namespace engine
