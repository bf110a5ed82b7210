// Rect transforms: anchors, pivot, anchored position and size inside the parent's rectangle, and
// the node's transform as the live truth (tweens, clones).
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/render/RenderContext.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec2;

// Canvas-space top-left and bottom-right of an element (canvas units, y down).
std::pair<Vec2, Vec2> CanvasRect(const engine::RectTransform& rt) {
    engine::Vec3 corners[4];
    rt.GetWorldCorners(corners);
    // The canvas node sits at the world origin; its origin is the canvas centre.
    const Vec2 centre(540, 960);
    return {Vec2(corners[0]) + centre, Vec2(corners[2]) + centre};
}

TEST(RectLayout, AnchorsPivotAndSizePlaceTheRectangle) {
    struct Case {
        const char* name;
        const char* rect;  // the child's RectTransform fields
        Vec2 topLeft;
        Vec2 bottomRight;
    };
    // The parent: 600 x 400 with its top-left corner at (100, 200).
    const Case cases[] = {
        {"top-left anchor, top-left pivot", R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [10, 20], "sizeDelta": [100, 50])", {110, 220}, {210, 270}},
        {"centre anchor and pivot", R"("anchoredPosition": [0, 0], "sizeDelta": [100, 50])", {350, 375}, {450, 425}},
        {"bottom-right anchor, centre pivot", R"("anchorMin": [1, 1], "anchorMax": [1, 1],
          "anchoredPosition": [-50, -25], "sizeDelta": [100, 50])", {600, 550}, {700, 600}},
        {"stretched with margins", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -40])",
         {110, 220}, {690, 580}},
        {"horizontal stretch at the top", R"("anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
          "anchoredPosition": [0, 30], "sizeDelta": [0, 80])", {100, 230}, {700, 310}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld tw;
        const std::string json = std::string(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
          {"name": "Parent", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [100, 200], "sizeDelta": [600, 400]}], "children": [
            {"name": "Child", "components": [{"type": "RectTransform", )") + c.rect + "}]}]}]}";
        ASSERT_NE(tw.Build(json), nullptr);
        const auto [tl, br] = CanvasRect(*tw.Get<engine::RectTransform>("UI/Parent/Child"));
        EXPECT_NEAR(tl.x, c.topLeft.x, 1e-3f);
        EXPECT_NEAR(tl.y, c.topLeft.y, 1e-3f);
        EXPECT_NEAR(br.x, c.bottomRight.x, 1e-3f);
        EXPECT_NEAR(br.y, c.bottomRight.y, 1e-3f);
    }
}

TEST(RectLayout, TheNodeIsTheLiveTruthForTweensResizesAndClones) {
    testing_support::TestWorld tw;
    engine::Node* ui = tw.Build(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [600, 40]}], "children": [
        {"name": "Handle", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
          "anchoredPosition": [150, 0], "sizeDelta": [40, 40]}]}]}]})");
    ASSERT_NE(ui, nullptr);
    auto* bar = tw.Get<engine::RectTransform>("UI/Bar");
    auto* handle = tw.Get<engine::RectTransform>("UI/Bar/Handle");
    EXPECT_EQ(handle->anchoredPosition(), Vec2(150, 0));

    // A tween of the node's local position moves the anchored position with it.
    engine::Tweens(tw.world()).MoveLocalAxis(handle->node(), 0, handle->node().localPosition().x + 30.0f, 0.1f);
    tw.Step(10);
    EXPECT_NEAR(handle->anchoredPosition().x, 180.0f, 1e-3f);

    // A wider bar keeps the handle's anchored position: it stays 180 from the bar's left end.
    bar->SetSizeDelta({800, 40});
    EXPECT_NEAR(handle->anchoredPosition().x, 180.0f, 1e-3f);
    EXPECT_NEAR(CanvasRect(*handle).first.x, 540 - 400 + 180 - 20, 1e-3f);

    // A copy made after the move is where the original is now, not where the content put it.
    auto copy = engine::Clone(handle->node(), tw.world(), &bar->node());
    ASSERT_TRUE(copy.ok()) << copy.error();
    EXPECT_NEAR(copy.value()->GetComponent<engine::RectTransform>()->anchoredPosition().x, 180.0f, 1e-3f);

    // A template instantiated under the bar is laid out in the bar, not where it was loaded.
    auto parsed = engine::Template::Parse(R"({"name": "Tip", "components": [{"type": "RectTransform",
        "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [600, 0], "sizeDelta": [10, 10]}]})",
                                          "Tip.json");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    auto tip = engine::Instantiate(*parsed.value(), tw.world(), &bar->node());
    ASSERT_TRUE(tip.ok()) << tip.error();
    const auto* tipRect = tip.value()->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(tipRect->anchoredPosition().x, 600.0f, 1e-3f);
    EXPECT_NEAR(CanvasRect(*tipRect).first.x, 540 - 400 + 600 - 5, 1e-3f);
}

TEST(ImageFill, FilledImageShowsItsFillFromTheChosenSide) {
    struct Case {
        const char* origin;
        float fill;
        float left;
        float right;  // drawn x range, canvas units, of a 400-wide image whose left edge is at 0
    };
    const Case cases[] = {{"Left", 0.25f, 0, 100}, {"Left", 1.0f, 0, 400}, {"Right", 0.25f, 300, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.origin) + " " + std::to_string(c.fill));
        testing_support::TestWorld tw;
        const std::string json = std::string(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
          {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
           "pivot": [0, 0], "sizeDelta": [400, 40]},
           {"type": "Image", "imageType": "Filled", "fillOrigin": ")") + c.origin + R"(", "fillAmount": )" +
                                 std::to_string(c.fill) + "}]}]}";
        ASSERT_NE(tw.Build(json), nullptr);
        engine::RenderContext ctx;  // identity: canvas world units; the canvas centre is the origin
        tw.Get<engine::Image>("UI/Bar")->DrawUi(ctx);
        float lo = 1e9f, hi = -1e9f;
        for (const auto& v : ctx.vertices()) {
            lo = std::min(lo, v.position.x + 540);
            hi = std::max(hi, v.position.x + 540);
        }
        EXPECT_NEAR(lo, c.left, 1e-3f);
        EXPECT_NEAR(hi, c.right, 1e-3f);
    }
    testing_support::TestWorld tw;
    tw.Build(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [{"name": "Bar", "components": [
      {"type": "RectTransform"}, {"type": "Image", "imageType": "Filled", "fillAmount": 0}]}]})");
    engine::RenderContext ctx;
    tw.Get<engine::Image>("UI/Bar")->DrawUi(ctx);
    EXPECT_TRUE(ctx.vertices().empty());
    tw.Get<engine::Image>("UI/Bar")->SetFillAmount(7.0f);
    EXPECT_EQ(tw.Get<engine::Image>("UI/Bar")->fillAmount(), 1.0f);
}

}  // namespace
