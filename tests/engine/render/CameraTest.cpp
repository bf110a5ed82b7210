// World to screen and back through the orthographic camera, the main-camera choice, and draw order.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/frame/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::Vec3;

// Compares world units with hand-worked pixels, and checks which object wins when several compete.
// Each mapping case goes through WorldToScreenPoint, and the result goes straight back through
// ScreenToWorldPoint, so the depth carried in z has to survive the round trip. The camera choice
// and draw order tests rely on the order nodes are created in, so moving a CreateNode or add call
// can change what they prove.
struct MappingCase {
    const char* name;
    Vec3 cameraPosition;
    float size;
    engine::PixelRect rect;
    Vec3 world;
    Vec3 screen;  // pixels, y down; z the distance ahead
};

TEST(Camera, WorldToScreenMapsThroughPositionSizeAndRect) {
    const engine::PixelRect full{0, 0, 540, 960};
    const MappingCase cases[] = {
        {"centre", {0, 0, -10}, 5, full, {0, 0, 0}, {270, 480, 10}},
        {"top edge", {0, 0, -10}, 5, full, {0, 5, 0}, {270, 0, 10}},
        // Width follows the aspect: 5 * 540 / 960 = 2.8125 world units to the right edge.
        {"bottom right", {0, 0, -10}, 5, full, {2.8125f, -5, 0}, {540, 960, 10}},
        {"moved camera", {1, 2, -20}, 5, full, {1, 2, 3}, {270, 480, 23}},
        {"half the size zooms in", {0, 0, -10}, 2.5f, full, {0, 2.5f, 0}, {270, 0, 10}},
        {"letterboxed rect", {0, 0, -10}, 5, {230, 0, 540, 960}, {0, 0, 0}, {500, 480, 10}},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        engine::Node& node = world.CreateNode("Camera");
        node.SetPosition(c.cameraPosition);
        auto& camera = node.AddComponent<engine::Camera>();
        camera.orthographicSize = c.size;
        camera.SetPixelRect(c.rect);
        // orthographicSize is half the view's height: at 2.5 a 960 pixel rect gives 960 / 5 = 192
        // pixels a unit, so y 2.5 lands 480 pixels above the centre, at 0. The rect's offset is
        // added, as in 230 + 540 / 2 = 500.
        const Vec3 s = camera.WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
        const Vec3 back = camera.ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
        EXPECT_NEAR(back.z, c.world.z, 1e-3f);
    }
}

TEST(Camera, SizeTweensThroughTheFloatInterface) {
    engine::World world;
    auto& camera = world.CreateNode("Camera").AddComponent<engine::Camera>();
    camera.orthographicSize = 11.0f;
    engine::Tweens(world).FloatTo(camera, camera, 5.0f, 0.5f);
    // 40 steps of 1/60 s make about 0.67 s, past the 0.5 s tween, so the size must have stopped
    // exactly at its target.
    for (int i = 0; i < 40; ++i) world.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 5.0f);
}

TEST(Camera, MainPrefersTheTaggedActiveCamera) {
    engine::World world;
    auto& first = world.CreateNode("A").AddComponent<engine::Camera>();
    engine::Node& taggedNode = world.CreateNode("B");
    taggedNode.SetTag("MainCamera");
    auto& tagged = taggedNode.AddComponent<engine::Camera>();
    // The untagged camera was created first, so only the tag can make the second one win.
    EXPECT_EQ(engine::Camera::Main(world), &tagged);
    taggedNode.SetActive(false);
    EXPECT_EQ(engine::Camera::Main(world), &first);
}

TEST(Renderer, DrawOrderIsSortingOrderThenDepthThenTreeOrder) {
    engine::World world;
    auto& camera = world.CreateNode("Camera").AddComponent<engine::Camera>();
    camera.node().SetPosition({0, 0, -10});
    auto add = [&](const char* name, int order, float z) {
        engine::Node& n = world.CreateNode(name);
        n.SetPosition({0, 0, z});
        n.AddComponent<engine::SpriteRenderer>().sortingOrder = order;
    };
    add("front-late", 0, -1.0f);  // nearer the camera: drawn after the farther ones
    add("far", 0, 2.0f);
    add("top", 5, 9.0f);          // a higher order wins over any depth
    add("tie-a", 0, 0.0f);
    add("tie-b", 0, 0.0f);        // same order and depth: tree order
    add("below", -3, -5.0f);
    std::vector<std::string> names;
    // From z -10 the distances ahead are 12 for far, 10 for the ties and 9 for front-late, drawn
    // farthest first within order 0. Top is 19 away and still comes last, because its order is 5.
    for (engine::Drawable* d : engine::Renderer::SortedDrawables(world, camera)) names.push_back(d->node().name());
    EXPECT_EQ(names, (std::vector<std::string>{"below", "far", "tie-a", "tie-b", "front-late", "top"}));
}

TEST(Renderer, GameViewIsTheCentredPortraitLetterbox) {
    const auto wide = engine::Renderer::GameView({1000, 960});
    // The view keeps 540 x 960 and splits the spare width evenly: (1000 - 540) / 2 = 230. The tall
    // output does the same with its height: (1200 - 960) / 2 = 120.
    EXPECT_EQ(wide, (engine::PixelRect{230, 0, 540, 960}));
    const auto tall = engine::Renderer::GameView({540, 1200});
    EXPECT_EQ(tall, (engine::PixelRect{0, 120, 540, 960}));
}

}  // namespace
