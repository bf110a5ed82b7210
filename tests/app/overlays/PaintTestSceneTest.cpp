// The debug version's texture-painting test scene: opened from the log viewer's bar, a scripted
// stroke paints the texels along its path and no others, and the buttons clear and close it.
#include "app/overlays/PaintTestScene.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "app/boot/GameBoot.h"
#include "app/overlays/LogViewer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "tests/ui/UiTestSupport.h"

namespace {

constexpr std::uint32_t kBlank = 0xffffffffu;

class PaintTestSceneTest : public ui_test::HudTest {
protected:
    void SetUp() override {
        tw.world().settings().debugVersion = true;
        WriteCatalogue({});
        Boot();
        ASSERT_TRUE(app::InstallDebugTools(tw.world()));
        app::LogViewer::Toggle(tw.world());
        Frame();
        Tap("LogViewer/LogViewer_Panel/LogViewer_Bar/" + std::string(app::LogViewer::kPaintName));
        ASSERT_NE(app::PaintTestScene::Of(tw.world()), nullptr);
    }
    app::PaintTestScene& scene() { return *app::PaintTestScene::Of(tw.world()); }
    // A point of the page, in 0..1 of its width and height, in canvas units.
    engine::Vec2 OnPage(float u, float v) {
        return engine::Canvas::PointOn(Node("PaintTest/PaintTest_Panel/PaintTest_Canvas"), {u, v}).value();
    }
    // Every file of the data dir with its contents.
    std::map<std::string, std::string> SavedFiles() {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir.path())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }
    int PaintedTexels() {
        int painted = 0;
        for (int y = 0; y < app::PaintCanvas::kTexels; ++y) {
            for (int x = 0; x < app::PaintCanvas::kTexels; ++x) painted += scene().canvas().TexelAt(x, y) != kBlank ? 1 : 0;
        }
        return painted;
    }
};

TEST_F(PaintTestSceneTest, AStrokePaintsTheTexelsAlongItsPathAndNoOthers) {
    ASSERT_TRUE(scene().isOpen());
    const std::uint64_t blankTexture = scene().canvas().texture().id();
    EXPECT_EQ(PaintedTexels(), 0);

    // A stroke from a quarter to three quarters of the way across, at mid height, in a few drags.
    engine::InputRouter& router = engine::InputRouter::For(tw.world());
    router.Push({engine::PointerPhase::Down, 0, OnPage(0.25f, 0.5f)});
    Frame();
    for (float u : {0.4f, 0.6f, 0.75f}) {
        router.Push({engine::PointerPhase::Drag, 0, OnPage(u, 0.5f)});
        Frame();
    }
    router.Push({engine::PointerPhase::Up, 0, OnPage(0.75f, 0.5f)});
    Frame();

    app::PaintCanvas& canvas = scene().canvas();
    const int mid = app::PaintCanvas::kTexels / 2;
    for (int x = app::PaintCanvas::kTexels / 4 + 1; x < app::PaintCanvas::kTexels * 3 / 4; x += 7) {
        EXPECT_NE(canvas.TexelAt(x, mid), kBlank) << "a gap in the stroke at x " << x;
    }
    EXPECT_EQ(canvas.TexelAt(mid, mid - 3 * app::PaintCanvas::kBrushRadius), kBlank) << "above the stroke";
    EXPECT_EQ(canvas.TexelAt(app::PaintCanvas::kTexels / 8, mid), kBlank) << "before its start";
    EXPECT_EQ(canvas.TexelAt(app::PaintCanvas::kTexels * 7 / 8, mid), kBlank) << "past its end";
    EXPECT_LT(PaintedTexels(), app::PaintCanvas::kTexels * 3 * app::PaintCanvas::kBrushRadius);

    // What is drawn on screen is the painted page.
    const engine::Texture& drawn = canvas.texture();
    EXPECT_NE(drawn.id(), blankTexture);
    const std::size_t at = (static_cast<std::size_t>(mid) * app::PaintCanvas::kTexels + mid) * 4;
    EXPECT_LT(drawn.pixels()[at], 128) << "the texture on screen still shows a blank page";

    Tap("PaintTest/PaintTest_Panel/" + std::string(app::PaintTestScene::kClearName));
    EXPECT_EQ(PaintedTexels(), 0);
    EXPECT_EQ(scene().canvas().texture().pixels()[at], 255);
    Tap("PaintTest/PaintTest_Panel/" + std::string(app::PaintTestScene::kCloseName));
    EXPECT_FALSE(scene().isOpen());
}

TEST_F(PaintTestSceneTest, PaintingTouchesNoSavedData) {
    const auto saved = SavedFiles();
    engine::InputRouter& router = engine::InputRouter::For(tw.world());
    router.Push({engine::PointerPhase::Down, 0, OnPage(0.1f, 0.1f)});
    router.Push({engine::PointerPhase::Drag, 0, OnPage(0.9f, 0.9f)});
    router.Push({engine::PointerPhase::Up, 0, OnPage(0.9f, 0.9f)});
    Frame();
    EXPECT_GT(PaintedTexels(), 0);
    EXPECT_EQ(SavedFiles(), saved);
    EXPECT_TRUE(Node("HUD/StartBtn").activeSelf()) << "the game under it went on as it was";
}

}  // namespace
