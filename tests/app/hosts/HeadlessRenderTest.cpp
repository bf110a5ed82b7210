// The headless host renders a small known scene: expected colours at known pixels, for sprite
// order, the flash material, a UI image and the letterbox.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/hosts/HeadlessHost.h"
#include "engine/core/World.h"
#include "engine/render/ImmediateLines.h"
#include "engine/render/RenderBackend.h"
#include "engine/frame/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/HeadlessFrames.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr const char* kScene = R"({"name": "Scene", "children": [
  {"name": "Camera", "position": [0, 0, -10], "components": [
    {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#000080"}]},
  {"name": "Red", "components": [{"type": "SpriteRenderer", "size": [2, 2], "color": "#ff0000"}]},
  {"name": "Green", "position": [1, 0, 5], "components": [
    {"type": "SpriteRenderer", "shape": "Circle", "size": [2, 2], "color": "#00ff00", "sortingOrder": 1}]},
  {"name": "Flash", "position": [0, -3, 0], "components": [
    {"type": "SpriteRenderer", "texture": "Tex/HalfBlue", "size": [2, 1], "color": "#ffff00", "material": "Flash"}]},
  {"name": "Plain", "position": [0, 3, 0], "components": [
    {"type": "SpriteRenderer", "texture": "Tex/HalfBlue", "size": [2, 1], "color": "#ffffff"}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Corner", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 200]},
      {"type": "Image", "color": "#ff00ff"}]}]}
]})";

// 8 x 4 pixels: the left half opaque blue, the right half transparent.
void WriteHalfBlue(const testing_support::TestWorld& tw) {
    engine::PixelImage image{8, 4, std::vector<std::uint8_t>(8 * 4 * 4, 0)};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = &image.rgba[static_cast<std::size_t>((y * 8 + x) * 4)];
            p[2] = 255;
            p[3] = 255;
        }
    }
    std::string error;
    ASSERT_TRUE(engine::SavePng(image, tw.WriteFile("Tex/HalfBlue.png", "").string(), error)) << error;
}

void ExpectColour(const engine::PixelImage& image, int x, int y, std::uint32_t rgb, const char* what) {
    const engine::Color c = image.At(x, y);
    EXPECT_NEAR(c.r, ((rgb >> 16) & 0xFF) / 255.0f, 0.02f) << what << " at " << x << "," << y;
    EXPECT_NEAR(c.g, ((rgb >> 8) & 0xFF) / 255.0f, 0.02f) << what << " at " << x << "," << y;
    EXPECT_NEAR(c.b, (rgb & 0xFF) / 255.0f, 0.02f) << what << " at " << x << "," << y;
}

TEST(HeadlessRender, KnownSceneHasTheExpectedColoursAtKnownPixels) {
    struct Case {
        int width;
        int height;
        int viewX;  // the game view's left edge: 108 x 192 fits exactly, 208 x 192 has 50-pixel bars
    };
    for (const Case& c : {Case{108, 192, 0}, Case{208, 192, 50}}) {
        SCOPED_TRACE(c.width);
        testing_support::HeadlessFrames frames;  // first in, last out: it outlives the world's renderer
        testing_support::TestWorld tw;
        WriteHalfBlue(tw);
        std::string error;
        ASSERT_TRUE(frames.Attach(tw.world(), c.width, c.height, error)) << error;
        ASSERT_NE(tw.Build(kScene), nullptr);
        tw.Step();
        engine::PixelImage image;
        ASSERT_TRUE(frames.Read(image, error)) << error;
        ASSERT_EQ(image.width, c.width);

        // 192 pixels show 10 world units: 19.2 px per unit, the world origin at (54, 96) in the view.
        const int ox = c.viewX + 54;
        ExpectColour(image, c.viewX + 100, 150, 0x000080, "camera background");
        ExpectColour(image, ox - 12, 96, 0xff0000, "red square");
        ExpectColour(image, ox + 8, 96, 0x00ff00, "green circle: higher sorting order, though farther");
        ExpectColour(image, ox - 10, 96 + 58, 0xffff00, "flash: the opaque half in the tint colour");
        ExpectColour(image, ox + 10, 96 + 58, 0x000080, "flash: the transparent half stays clear");
        ExpectColour(image, ox - 10, 96 - 58, 0x0000ff, "plain texture in its own colour");
        ExpectColour(image, c.viewX + 10, 10, 0xff00ff, "UI image over the world");
        if (c.viewX > 0) ExpectColour(image, 20, 96, 0x000080, "the bar beside the view: the scene's own colour");
    }
}

// Draws a line through its node in every render pass, as the guide arc does.
class LineThroughNode final : public engine::Component {
public:
    [[nodiscard]] const char* TypeName() const override { return "LineThroughNode"; }

protected:
    void OnRenderObject() override {
        auto& lines = engine::ImmediateLines::For(world());
        lines.Begin();
        lines.SetColor({1, 1, 1, 1});
        lines.Vertex(node().position() - engine::Vec3(2, 1, 0));
        lines.Vertex(node().position() + engine::Vec3(2, 1, 0));
        lines.End();
    }
};

// A headless run draws only the frames it writes: such a frame, drawn after its step, must be the
// very picture of a run that drew every frame.
TEST(HeadlessRender, AFrameDrawnOnlyWhenWrittenMatchesOneDrawnEveryFrame) {
    struct Run {
        testing_support::HeadlessFrames frames;  // first in, last out: it outlives the world's renderer
        testing_support::TestWorld tw;
        engine::Node* red = nullptr;
    };
    auto start = [](Run& run, bool drawEveryFrame) {
        WriteHalfBlue(run.tw);
        std::string error;
        ASSERT_TRUE(run.frames.Attach(run.tw.world(), 108, 192, error)) << error;
        run.frames.renderer().SetDrawing(drawEveryFrame);
        engine::Node* scene = run.tw.Build(kScene);
        ASSERT_NE(scene, nullptr);
        run.red = scene->Find("Red");
        run.red->AddComponent<LineThroughNode>();
    };
    // One after the other: each test world points the resource root at its own files.
    auto everyRun = std::make_unique<Run>();
    start(*everyRun, true);
    auto someRun = std::make_unique<Run>();
    start(*someRun, false);
    Run& every = *everyRun;
    Run& some = *someRun;
    for (int frame = 1; frame <= 12; ++frame) {
        SCOPED_TRACE(frame);
        for (Run* run : {&every, &some}) {
            engine::Tweens(run->tw.world()).MoveLocal(*run->red, {static_cast<float>(frame % 5) - 2.0f, 1.0f, 0.0f}, 0.05f);
            run->tw.Step();
            run->frames.host().Present();
        }
        EXPECT_TRUE(every.frames.renderer().drewLastFrame());
        EXPECT_FALSE(some.frames.renderer().drewLastFrame());
        if (frame % 4 != 0) continue;
        some.frames.renderer().DrawSkippedFrame(some.tw.world());
        engine::PixelImage expected;
        engine::PixelImage written;
        std::string error;
        ASSERT_TRUE(every.frames.Read(expected, error)) << error;
        ASSERT_TRUE(some.frames.Read(written, error)) << error;
        int differing = 0;
        for (std::size_t i = 0; i < written.rgba.size(); ++i) differing += written.rgba[i] != expected.rgba[i] ? 1 : 0;
        EXPECT_EQ(differing, 0);
        EXPECT_GT(std::count(written.rgba.begin(), written.rgba.end(), std::uint8_t{255}), 0);
    }
}

}  // namespace
