/*
 * Paints one frame of a world to the backend: backgrounds, the main camera's drawables and lines,
 * then the canvases on top. Render first recomputes view_ from the output size, since the camera,
 * the pixel and canvas conversions and DrawFrame all read it. With drawing on it goes straight to
 * DrawFrame; with drawing off it parks the gathered lines in skippedLines_, and DrawSkippedFrame
 * puts them back before running the same DrawFrame. Background fills go directly to the backend,
 * while geometry collects in context_ and is submitted once at the end.
 */
#include "engine/frame/Renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/Drawable.h"
#include "engine/render/ImmediateLines.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"

namespace engine {

Color PixelImage::At(int x, int y) const {
    // Checked before the casts below, which would turn a negative coordinate into a huge index.
    // Pixels lie row by row, four bytes each: at width 4, pixel (1, 2) starts at byte (2 * 4 + 1)
    // * 4 = 36.
    if (x < 0 || y < 0 || x >= width || y >= height) return Color{0.0f, 0.0f, 0.0f, 0.0f};
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Color{rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

PixelRect Renderer::GameView(glm::ivec2 output) {
    // At least one pixel each way: a 0 x 0 output still gives a 1 x 1 view, so PixelToCanvas has
    // no zero to divide by.
    const float w = static_cast<float>(std::max(output.x, 1));
    const float h = static_cast<float>(std::max(output.y, 1));
    const float scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
    // Whole pixels, so the view's edges and the canvas's scale do not shimmer as the window resizes.
    const float vw = std::round(kCanvasWidth * scale);
    const float vh = std::round(kCanvasHeight * scale);
    // For a 1920 x 1080 output the scale is 0.5625, the width 607.5 rounds to 608, and the view
    // starts at x = 656.
    return PixelRect{std::floor((w - vw) * 0.5f), std::floor((h - vh) * 0.5f), vw, vh};
}

Vec2 Renderer::PixelToCanvas(Vec2 pixel) const {
    // Not clamped: a pixel in the bars maps outside the canvas range.
    return {(pixel.x - view_.x) * kCanvasWidth / view_.width, (pixel.y - view_.y) * kCanvasHeight / view_.height};
}

Vec2 Renderer::CanvasToPixel(Vec2 canvas) const {
    return {view_.x + canvas.x * view_.width / kCanvasWidth, view_.y + canvas.y * view_.height / kCanvasHeight};
}

std::vector<Drawable*> Renderer::SortedDrawables(World& world, const Camera& camera) {
    struct Entry {
        Drawable* drawable;
        float depth;
    };
    std::vector<Entry> entries;
    const Mat4 toScreen = camera.WorldToScreenMatrix();
    for (Drawable* d : world.ActiveComponentsOf<Drawable>()) {
        if (d->IsDestroyed() || !d->enabled()) continue;
        // Depth comes from the node's position alone, so a large drawable sorts by its origin, not
        // its nearest edge.
        entries.push_back({d, (toScreen * Vec4(d->node().position(), 1.0f)).z});
    }
    // Tree order is the collection order; a stable sort keeps it among equals.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.drawable->sortingOrder != b.drawable->sortingOrder) return a.drawable->sortingOrder < b.drawable->sortingOrder;
        return a.depth > b.depth;
    });
    std::vector<Drawable*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.drawable);
    return out;
}

void Renderer::Render(World& world) {
    view_ = GameView(backend_->OutputSize());
    ImmediateLines& lines = ImmediateLines::For(world);
    lines.Gather(world);
    if (drawing_) {
        DrawFrame(world);
        return;
    }
    if (Camera* camera = Camera::Main(world)) camera->SetPixelRect(view_);
    skippedLines_.clear();
    lines.SwapSegments(skippedLines_);
    lines.Clear();
    drewLastFrame_ = false;
}

void Renderer::DrawSkippedFrame(World& world) {
    // DrawFrame sets this flag, so a second call does nothing and the parked lines are used once.
    if (drewLastFrame_) return;
    ImmediateLines& lines = ImmediateLines::For(world);
    lines.Clear();
    lines.SwapSegments(skippedLines_);
    DrawFrame(world);
}

void Renderer::DrawFrame(World& world) {
    drewLastFrame_ = true;
    context_.Clear();
    backend_->SetClip(nullptr);
    Camera* camera = Camera::Main(world);
    const Color& background = camera != nullptr ? camera->backgroundColor : emptyColor;
    // An opaque background over the whole output is the frame's only full fill. Otherwise the output
    // is cleared first: a screen taller or wider than the game view shows the scene's own colour
    // around it, and a translucent background blends over that.
    const glm::ivec2 output = backend_->OutputSize();
    const bool coversOutput = view_.x <= 0.0f && view_.y <= 0.0f && view_.x + view_.width >= static_cast<float>(output.x) &&
                              view_.y + view_.height >= static_cast<float>(output.y);
    if (!coversOutput || background.a < 1.0f)
        backend_->Clear(camera != nullptr ? camera->backgroundColor : Color{0.0f, 0.0f, 0.0f, 1.0f});

    ImmediateLines& lines = ImmediateLines::For(world);
    if (camera != nullptr) {
        backend_->FillRect(view_, camera->backgroundColor);
        camera->SetPixelRect(view_);
        context_.SetToScreen(camera->WorldToScreenMatrix());
        for (Drawable* d : SortedDrawables(world, *camera)) d->Draw(context_);
        lines.Draw(context_);
    } else {
        // Without a camera the gathered lines are dropped undrawn, but the canvases below still
        // draw.
        backend_->FillRect(view_, emptyColor);
        lines.Clear();
    }

    // Canvas units to pixels: the game view holds the reference canvas exactly.
    const Mat4 viewToPixels = glm::scale(glm::translate(Mat4(1.0f), Vec3(view_.x, view_.y, 0.0f)),
                                         Vec3(view_.width / kCanvasWidth, view_.height / kCanvasHeight, 1.0f));
    std::vector<Graphic*> graphics;
    for (Canvas* canvas : CanvasesInDrawOrder(world)) {
        const Vec2 toView = Vec2(kCanvasWidth, kCanvasHeight) / canvas->referenceResolution;
        // Applied right to left: world to canvas, canvas to the reference size, then to pixels. A
        // 540 x 960 canvas is scaled by 2 both ways; another aspect ratio stretches each axis
        // separately.
        context_.SetToScreen(viewToPixels * glm::scale(Mat4(1.0f), Vec3(toView, 1.0f)) * canvas->WorldToCanvas());
        CollectGraphics(*canvas, graphics);
        for (Graphic* g : graphics) g->DrawUi(context_);
    }

    // Clipping covers only the submit, cutting geometry that reaches past the view into the bars.
    backend_->SetClip(&view_);
    backend_->Submit(context_);
    backend_->SetClip(nullptr);
}

}  // namespace engine
