// One-colour triangles filled as rectangles: the spans themselves, and whole software frames
// against the same frames drawn triangle by triangle through SDL_RenderGeometry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpanFill.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessFrames.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(SpanFill, RectanglesStayWholeAFanBecomesOneSpanARowAndOverlapsMerge) {
    engine::SpanFill fill;
    // Two triangles of the rectangle [2, 6) x [1, 4), pixel centres sampled.
    fill.Begin(10, 10);
    fill.AddTriangle({2, 1}, {6, 1}, {6, 4});
    fill.AddTriangle({2, 1}, {6, 4}, {2, 4});
    EXPECT_EQ(fill.Finish(), (std::vector<engine::SpanRect>{{2, 1, 4, 3}}));

    // A diamond cut into four triangles from its centre: one span a row, no seams.
    fill.Begin(10, 10);
    const engine::Vec2 centre{5, 5};
    const engine::Vec2 corners[4] = {{5, 1}, {9, 5}, {5, 9}, {1, 5}};
    for (int i = 0; i < 4; ++i) fill.AddTriangle(centre, corners[i], corners[(i + 1) % 4]);
    // Rows 1 to 8 cover 1, 3, 5, 7, 7, 5, 3, 1 pixels; the two equal middle rows stack.
    const auto& diamond = fill.Finish();
    ASSERT_EQ(diamond.size(), 7u);
    int covered = 0;
    for (const engine::SpanRect& r : diamond) covered += r.w * r.h;
    EXPECT_EQ(covered, 32);
    EXPECT_EQ(diamond[3], (engine::SpanRect{1, 4, 7, 2}));

    // Overlapping rectangles of one run become one: the run is opaque, each pixel is written once.
    fill.Begin(10, 10);
    fill.AddTriangle({0, 0}, {4, 0}, {4, 2});
    fill.AddTriangle({0, 0}, {4, 2}, {0, 2});
    fill.AddTriangle({2, 0}, {6, 0}, {6, 2});
    fill.AddTriangle({2, 0}, {6, 2}, {2, 2});
    EXPECT_EQ(fill.Finish(), (std::vector<engine::SpanRect>{{0, 0, 6, 2}}));

    // Off the output, degenerate or not a number: nothing.
    fill.Begin(10, 10);
    fill.AddTriangle({-50, -50}, {-20, -50}, {-20, -10});
    fill.AddTriangle({1, 1}, {5, 5}, {9, 9});
    fill.AddTriangle({1, 1}, {std::nanf(""), 5}, {9, 1});
    EXPECT_TRUE(fill.empty());
    EXPECT_TRUE(fill.Finish().empty());
}

TEST(SpanFill, RunCacheReusesARunOnlyWhileItsTrianglesAndOutputStay) {
    engine::SpanRunCache cache;
    const std::vector<engine::Vec2> square = {{2, 1}, {6, 1}, {6, 4}, {2, 1}, {6, 4}, {2, 4}};
    std::vector<engine::Vec2> moved = square;
    for (engine::Vec2& p : moved) p.x += 1.0f;
    const std::vector<engine::SpanRect> atTwo{{2, 1, 4, 3}};
    const std::vector<engine::SpanRect> atThree{{3, 1, 4, 3}};
    for (int frame = 0; frame < 2; ++frame) {
        cache.BeginFrame();
        EXPECT_EQ(cache.Rects(square, 10, 10), atTwo) << frame;
        EXPECT_EQ(cache.Rects(frame == 0 ? square : moved, 10, 10), frame == 0 ? atTwo : atThree) << frame;
        cache.EndFrame();
    }
    // The same triangles in a smaller output are cut again.
    cache.BeginFrame();
    EXPECT_EQ(cache.Rects(square, 4, 10), (std::vector<engine::SpanRect>{{2, 1, 2, 3}}));
    cache.EndFrame();
}

// Every shape, rotated and not, opaque and translucent, overlapping, with a UI on top.
constexpr const char* kScene = R"({"name": "Scene", "children": [
  {"name": "Camera", "position": [0, 0, -10], "components": [
    {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#336699"}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [40, 60], "sizeDelta": [500, 300]},
      {"type": "Image", "color": "#ffcc6680", "shape": "RoundedRect"}]}]}
]})";

// `sky` is the size of an opaque rectangle behind everything (none when zero): over the whole view
// the camera's background is never filled; over part of it the background must show beside it. An
// output of another shape than the game view's letterboxes it: the bars show the background too.
engine::PixelImage Draw(bool spans, engine::Vec2 sky, glm::ivec2 output, std::string& error) {
    testing_support::HeadlessFrames frames;  // first in, last out: it outlives the world's renderer
    testing_support::TestWorld tw;
    if (!frames.Attach(tw.world(), output.x, output.y, error)) return {};
    dynamic_cast<engine::SdlRenderBackend&>(frames.host().backend()).SetFastFills(spans);
    if (tw.Build(kScene) == nullptr) return {};
    for (int i = 0; i < 42; ++i) {
        engine::Node& n = tw.world().CreateNode("s" + std::to_string(i));
        n.SetPosition({static_cast<float>(i % 6) * 0.9f - 2.4f, static_cast<float>(i / 6) * 1.3f - 4.0f, 0});
        n.SetLocalEulerAngles({0, 0, static_cast<float>(i % 4) * 17.0f});
        auto& sprite = n.AddComponent<engine::SpriteRenderer>();
        sprite.SetShape(static_cast<engine::SpriteShape>(i % 6));
        sprite.SetSize({1.1f + static_cast<float>(i % 3) * 0.2f, 0.9f});
        sprite.SetColor(i % 5 == 0 ? engine::Color{0.9f, 0.2f, 0.3f, 0.5f} : engine::Color{0.1f * static_cast<float>(i % 9), 0.8f, 0.4f, 1.0f});
    }
    // A shape far bigger than the view, its centre off screen, as a background hill is.
    engine::Node& hill = tw.world().CreateNode("Hill");
    hill.SetPosition({1, -45, 0});
    auto& hillSprite = hill.AddComponent<engine::SpriteRenderer>();
    hillSprite.SetShape(engine::SpriteShape::Circle);
    hillSprite.SetSize({84, 84});
    hillSprite.SetColor({0.3f, 0.6f, 0.2f, 1.0f});
    hillSprite.sortingOrder = -1;
    // Translucent pieces of one colour drawn one after the other: two circles that overlap (their
    // shared pixels blend twice) and a rectangle, which SDL blends as a filled rectangle.
    const engine::SpriteShape veils[3] = {engine::SpriteShape::Circle, engine::SpriteShape::Circle, engine::SpriteShape::Rect};
    for (int i = 0; i < 3; ++i) {
        engine::Node& veil = tw.world().CreateNode("Veil" + std::to_string(i));
        veil.SetPosition({static_cast<float>(i) * 0.7f - 1.0f, 2.5f, 0});
        auto& veilSprite = veil.AddComponent<engine::SpriteRenderer>();
        veilSprite.SetShape(veils[i]);
        veilSprite.SetSize({1.6f, 1.6f});
        veilSprite.SetColor({0.2f, 0.3f, 0.9f, 0.45f});
        veilSprite.sortingOrder = 5;
    }
    if (sky.x > 0.0f) {
        auto& skySprite = tw.world().CreateNode("Sky").AddComponent<engine::SpriteRenderer>();
        skySprite.SetSize(sky);
        skySprite.SetColor({0.6f, 0.8f, 0.95f, 1.0f});
        skySprite.sortingOrder = -2;
    }
    tw.Step();
    engine::PixelImage image;
    if (!frames.Read(image, error)) return {};
    return image;
}

// The fast fills take the triangle rasteriser's own pixels (whole-pixel vertices, centre sampling,
// left and top edges inclusive), and translucent one-colour shapes blend each pixel once as SDL's
// triangles do: the frames are the same, on an output of the game view's shape and letterboxed.
TEST(SpanFill, SoftwareFramesArePixelIdenticalToTheTriangleRasteriser) {
    const glm::ivec2 outputs[] = {{270, 480}, {330, 480}, {270, 560}};
    const engine::Vec2 skies[] = {engine::Vec2(0.0f), engine::Vec2(3.0f, 20.0f), engine::Vec2(20.0f, 20.0f)};
    for (const glm::ivec2 output : outputs) {
        for (const engine::Vec2 sky : skies) {
            SCOPED_TRACE(std::to_string(output.x) + " x " + std::to_string(output.y) + ", sky " + std::to_string(sky.x) +
                         " x " + std::to_string(sky.y));
            std::string error;
            const engine::PixelImage fast = Draw(true, sky, output, error);
            ASSERT_FALSE(fast.rgba.empty()) << error;
            const engine::PixelImage reference = Draw(false, sky, output, error);
            ASSERT_FALSE(reference.rgba.empty()) << error;
            ASSERT_EQ(fast.rgba.size(), reference.rgba.size());
            int differing = 0;
            int worst = 0;
            for (std::size_t i = 0; i < fast.rgba.size(); i += 4) {
                int d = 0;
                for (std::size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(fast.rgba[i + k] - reference.rgba[i + k]));
                differing += d > 0 ? 1 : 0;
                worst = std::max(worst, d);
            }
            EXPECT_EQ(differing, 0) << "worst channel difference " << worst;
        }
    }
}

}  // namespace
