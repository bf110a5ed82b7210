#pragma once
// The frame's render step (frame step 11): the world through the main camera, sprites and other
// drawables sorted by sorting order, then depth (farther first), then tree order; then immediate
// lines; then every canvas. Both passes fill the game view: the largest 9:16 rectangle centred in the
// output, the rest black.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"

namespace engine {

class Drawable;
class RenderBackend;

class Renderer : public WorldSystem {
public:
    // The backend outlives the renderer (the host owns both).
    explicit Renderer(RenderBackend& backend) : backend_(&backend) {}

    void Render(World& world) override;

    // With drawing off (headless runs, which draw only the frames they write), Render still runs the
    // frame's immediate-mode hooks and keeps the game view and the camera's pixel rectangle current
    // (input maps through them), but builds and rasterises nothing; DrawSkippedFrame then draws that
    // frame on demand, exactly as Render would have at the end of the step.
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    [[nodiscard]] bool drewLastFrame() const { return drewLastFrame_; }
    void DrawSkippedFrame(World& world);

    // The letterboxed game view inside an output of this size.
    [[nodiscard]] static PixelRect GameView(glm::ivec2 output);
    [[nodiscard]] const PixelRect& gameView() const { return view_; }
    // Output pixels to canvas reference units (1080 x 1920) and back, through the current game view.
    [[nodiscard]] Vec2 PixelToCanvas(Vec2 pixel) const;
    [[nodiscard]] Vec2 CanvasToPixel(Vec2 canvas) const;
    // The world's drawables in the order they are drawn (tests, debugging).
    [[nodiscard]] static std::vector<Drawable*> SortedDrawables(World& world, const Camera& camera);

    // The geometry of the last frame.
    [[nodiscard]] const RenderContext& lastFrame() const { return context_; }
    [[nodiscard]] RenderBackend& backend() const { return *backend_; }

    // Seen through the letterbox where no camera is.
    Color emptyColor{0.0f, 0.0f, 0.0f, 1.0f};

private:
    void DrawFrame(World& world);

    RenderBackend* backend_;
    bool drawing_ = true;
    bool drewLastFrame_ = false;
    std::vector<Vertex> skippedLines_;
    RenderContext context_;
    PixelRect view_{0.0f, 0.0f, 540.0f, 960.0f};
};

}  // namespace engine
