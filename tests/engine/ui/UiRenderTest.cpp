// Texts and the HUD through the real software renderer: an outline or a shadow puts ink where the
// plain glyphs put none, and a canvas is drawn above every world sprite whatever its sorting order.
#include <gtest/gtest.h>

#include "tests/support/HeadlessFrames.h"
#include "tests/support/TestWorld.h"

namespace {

class UiRender : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(frames.Attach(tw.world(), 270, 480, error)) << error;
    }
    // Pixels that are clearly darker than the white page.
    static int DarkPixels(const engine::PixelImage& image) {
        int dark = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) dark += image.At(x, y).r < 0.5f ? 1 : 0;
        }
        return dark;
    }

    testing_support::HeadlessFrames frames;  // first in, last out: it outlives the world's renderer
    testing_support::TestWorld tw;
    testing_support::ScopedResourceRoot assets{QUORVIN_SOURCE_ASSETS};
};

TEST_F(UiRender, OutlineAndShadowInkWhiteTextOnAWhitePage) {
    struct Case {
        const char* extra;
        bool inked;
    };
    const Case cases[] = {
        {"", false},
        {R"(, "outlineWidth": 8, "outlineColor": "#1f2b47")", true},
        {R"(, "shadowOffset": [0, 10], "shadowColor": "#000000")", true},
        {R"(, "outlineWidth": 8, "outlineColor": "#1f2b4700")", false},  // a clear outline shows nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        tw.world().DestroyAll();
        tw.Step();
        ASSERT_NE(tw.Build(std::string(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
          {"name": "Page", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [0, 0]}, {"type": "Image", "color": "#ffffff"}]},
          {"name": "Percent", "components": [{"type": "RectTransform", "sizeDelta": [1000, 300]},
            {"type": "Text", "text": "100%", "fontSize": 160, "alignment": "MiddleCenter", "color": "#ffffff")") +
                               c.extra + "}]}]}"),
                  nullptr);
        const int dark = DarkPixels(frames.Frame());
        if (c.inked) {
            EXPECT_GT(dark, 100);
        } else {
            EXPECT_EQ(dark, 0);
        }
    }
}

TEST_F(UiRender, TheHudIsDrawnAboveWorldSpritesOfAnySortingOrder) {
    ASSERT_NE(tw.Build(R"({"name": "Camera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#000000"}]})"), nullptr);
    // A falling character drawn in front of everything else in the world.
    ASSERT_NE(tw.Build(R"({"name": "Faller", "components": [
        {"type": "SpriteRenderer", "size": [20, 20], "color": "#ff0000", "sortingOrder": 32000}]})"), nullptr);
    ASSERT_NE(tw.Build(R"({"name": "HUD", "components": [{"type": "Canvas", "sortingOrder": -5}], "children": [
        {"name": "Button", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
          {"type": "Image", "color": "#00ff00"}]}]})"), nullptr);
    const engine::PixelImage image = frames.Frame();
    const engine::Color centre = image.At(135, 240);
    EXPECT_GT(centre.g, 0.9f);
    EXPECT_LT(centre.r, 0.1f);
    EXPECT_GT(image.At(5, 5).r, 0.9f) << "the sprite is drawn where the HUD is not";
}

}  // namespace
