// The skeleton and the line through the real software renderer: pixels where the bones and the
// tiled texture say, and the demo scene's walker mid-walk.
#include <gtest/gtest.h>

#include "app/demo/DemoComponents.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/content/Template.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "tests/support/HeadlessFrames.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// 108 x 192 pixels show 10 world units: 19.2 pixels a unit, the origin at (54, 96).
constexpr int kWidth = 108;
constexpr int kHeight = 192;
constexpr float kPixelsPerUnit = 19.2f;

// World y grows upwards and pixel rows grow downwards, hence the minus: (0.5, 1) lands on (63.6,
// 76.8). It holds only for a camera centred on x = 0, y = 0, as in kCamera.
engine::Vec2 ToPixel(const engine::Vec3& world) {
    return {54.0f + world.x * kPixelsPerUnit, 96.0f - world.y * kPixelsPerUnit};
}

// Each channel may be off by 0.03, a little over 7 of 255 steps, which absorbs rounding in
// blending but still tells the test colours apart. Alpha is not compared.
bool Near(const engine::Color& c, std::uint32_t rgb) {
    return std::abs(c.r - ((rgb >> 16) & 0xFF) / 255.0f) < 0.03f && std::abs(c.g - ((rgb >> 8) & 0xFF) / 255.0f) < 0.03f &&
           std::abs(c.b - (rgb & 0xFF) / 255.0f) < 0.03f;
}

class MediaRender : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(frames.Attach(tw.world(), kWidth, kHeight, error)) << error;
    }
    // Reads a single pixel with the fraction cut off, (63.6, 76.8) becoming (63, 76), so the
    // points asked for should lie well inside a shape, not on its edge.
    [[nodiscard]] static engine::Color At(const engine::PixelImage& image, const engine::Vec3& world) {
        const engine::Vec2 p = ToPixel(world);
        return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    testing_support::HeadlessFrames frames;  // first in, last out: it outlives the world's renderer
    TestWorld tw;
};

// The orthographic size is half the visible height, so 5 gives the 10 units that ToPixel assumes.
// Against the black background a spot where nothing is drawn reads as 0x000000.
constexpr const char* kCamera = R"({"name": "Camera", "position": [0, 0, -10], "components": [
    {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#000000"}]})";

TEST_F(MediaRender, SkeletonSlotsAppearWhereTheirBonesAreAndMirrorWithScaleX) {
    tw.WriteFile("Skeletons/Flag.json", R"({"bones": [{"name": "root"}, {"name": "tip", "parent": "root", "x": 2}],
      "slots": [{"name": "pole", "bone": "root", "attachment": {"type": "shape", "width": 0.6, "height": 0.6, "color": "#ff0000"}},
                {"name": "flag", "bone": "tip", "attachment": {"type": "shape", "shape": "ellipse", "width": 1, "height": 1,
                                                              "color": "#00ff00"}}]})");
    tw.Build(kCamera);
    // The node puts the red pole at (0.5, 1), and the tip bone, 2 units along x, puts the green
    // flag at (2.5, 1). Mirrored about the root, the flag belongs at 0.5 - 2 = -1.5, which is why
    // that spot is checked to be black first.
    engine::Node* flag = tw.Build(R"({"name": "Flag", "position": [0.5, 1, 0], "components": [
        {"type": "SkeletonAnimation", "skeletonData": "Skeletons/Flag"}]})");
    auto* anim = flag->GetComponent<engine::SkeletonAnimation>();
    engine::PixelImage image = frames.Frame();
    // Taken before the mirroring and kept, so that the same place can be checked to be empty
    // afterwards.
    const engine::Vec3 tip = anim->SlotWorldPosition(*anim->skeleton().FindSlot("flag"));
    EXPECT_TRUE(Near(At(image, {0.5f, 1, 0}), 0xff0000));
    EXPECT_TRUE(Near(At(image, tip), 0x00ff00));
    EXPECT_TRUE(Near(At(image, {-1.5f, 1, 0}), 0x000000));

    // Only the skeleton is flipped, not the node, so the pole on the root bone stays where it was.
    // The change shows in the next frame drawn.
    anim->skeleton().scaleX = -1.0f;
    image = frames.Frame();
    EXPECT_TRUE(Near(At(image, {-1.5f, 1, 0}), 0x00ff00));
    EXPECT_TRUE(Near(At(image, tip), 0x000000));
    EXPECT_TRUE(Near(At(image, {0.5f, 1, 0}), 0xff0000));
}

TEST_F(MediaRender, LineTextureRepeatsAndScrollsWithTilingAndOffset) {
    // 8 x 2 pixels: the left half opaque white, the right half transparent.
    engine::PixelImage half{8, 2, std::vector<std::uint8_t>(8 * 2 * 4, 0)};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            // All four channels get 255, alpha included; the pixels left at zero are fully
            // transparent and let the black background through.
            for (int k = 0; k < 4; ++k) half.rgba[static_cast<std::size_t>((y * 8 + x) * 4 + k)] = 255;
        }
    }
    std::string error;
    // WriteFile is called for the path in the test's assets, and the PNG then replaces its empty
    // content. This has to be done before the line that names the texture is built.
    ASSERT_TRUE(engine::SavePng(half, tw.WriteFile("Tex/Half.png", "").string(), error)) << error;
    tw.Build(kCamera);
    engine::Node* node = tw.Build(R"({"name": "Line", "components": [{"type": "LineRenderer", "width": 0.5,
        "positions": [[-2, 0, 0], [2, 0, 0]], "texture": "Tex/Half", "textureScale": [4, 1]}]})");
    auto* line = node->GetComponent<engine::LineRenderer>();
    engine::PixelImage image = frames.Frame();
    // Four repeats over four units: each unit starts white and ends clear.
    for (float x : {-2.0f, -1.0f, 0.0f, 1.0f}) {
        // A quarter and three quarters into each repeat are the middles of its white and clear
        // halves, as far from the edges as a sample can be. For x = -2 they are -1.75 and -1.25.
        EXPECT_TRUE(Near(At(image, {x + 0.25f, 0, 0}), 0xffffff)) << x;
        EXPECT_TRUE(Near(At(image, {x + 0.75f, 0, 0}), 0x000000)) << x;
    }
    // Half a repeat swaps the white and clear halves, so every sample below expects the opposite
    // colour.
    line->material().textureOffset = {0.5f, 0.0f};
    image = frames.Frame();
    for (float x : {-2.0f, -1.0f, 0.0f, 1.0f}) {
        EXPECT_TRUE(Near(At(image, {x + 0.25f, 0, 0}), 0x000000)) << x;
        EXPECT_TRUE(Near(At(image, {x + 0.75f, 0, 0}), 0xffffff)) << x;
    }
}

TEST_F(MediaRender, TheDemoSceneShowsItsWalkerMidWalk) {
    // The demo's own component types must be known before the scene that uses them is
    // instantiated.
    app::RegisterDemoComponents();
    testing_support::ScopedResourceRoot sourceAssets(QUORVIN_SOURCE_ASSETS);
    std::string error;
    auto scene = engine::Resources::Load<engine::Template>("Scenes/Demo", error);
    ASSERT_NE(scene, nullptr) << error;
    ASSERT_TRUE(engine::InstantiateRoots(*scene, tw.world()));
    // The step count is tuned to the demo's timing: by then the walk must be the current
    // animation, and the legs must be apart. Changing the scene's timing can call for another
    // count.
    tw.Step(77);
    engine::PixelImage image = frames.Frame();
    auto* walker = tw.Get<engine::SkeletonAnimation>("World/Walker");
    ASSERT_NE(walker, nullptr);
    const engine::TrackEntry* entry = walker->state().GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animation().name, "walk");
    // No earlier animation is still blending in, so the leg angles below come from the walk alone.
    EXPECT_EQ(entry->mixingFrom(), nullptr);
    // Mid-stride: the legs swing apart.
    const float spread = walker->skeleton().FindBone("legL")->rotation - walker->skeleton().FindBone("legR")->rotation;
    // The absolute value lets either leg be the one in front.
    EXPECT_GT(std::abs(spread), 20.0f);
    // The torso is drawn where its bone is (the capsule's centre, 0.4 up the bone).
    const engine::Bone& torso = *walker->skeleton().FindBone("torso");
    // The torso moves with the walk, so its place is worked out from the posed bone: from bone to
    // skeleton space, then through the node to the world.
    const engine::Vec3 centre = walker->node().TransformPoint(engine::Vec3(torso.LocalToSkeleton({0.0f, 0.4f}), 0.0f));
    EXPECT_TRUE(Near(At(image, centre), 0xe85d75));
}

}  // namespace
