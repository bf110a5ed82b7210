// Points on an element's rectangle in its canvas's points, through a moved canvas and a turned,
// scaled parent: what scripted taps and the first-play guide aim at.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec2;

TEST(CanvasPoint, FollowsTheRectangleThroughItsParentsTransform) {
    testing_support::TestWorld tw;
    // A half-size canvas moved off the origin; "Turned" doubles and turns its children a quarter turn.
    ASSERT_NE(tw.Build(R"({"name": "UI", "position": [10, 20, 0],
      "components": [{"type": "Canvas", "referenceResolution": [540, 960]}], "children": [
      {"name": "Turned", "rotation": [0, 0, 90], "scale": [2, 2, 1], "components": [{"type": "RectTransform"}],
       "children": [
        {"name": "Bar", "components": [{"type": "RectTransform", "pivot": [0, 0], "sizeDelta": [200, 50]}]},
        {"name": "Bare", "position": [30, 0, 0]}]}]})"),
              nullptr);
    tw.Build(R"({"name": "Loose", "components": [{"type": "RectTransform"}]})");

    const engine::Node& bar = *tw.Find("UI/Turned/Bar");
    struct Case {
        Vec2 at;
        Vec2 expected;  // the canvas centre (270, 480) plus the turned, doubled local point
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {270.0f, 480.0f}},    // the pivot, at the parent's centre
        {{0.25f, 0.5f}, {220.0f, 580.0f}},   // local (50, 25) -> (100, 50) -> (-50, 100)
        {{1.0f, 1.0f}, {170.0f, 880.0f}},    // local (200, 50) -> (400, 100) -> (-100, 400)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at.x << ", " << c.at.y);
        const std::optional<Vec2> p = engine::Canvas::PointOn(bar, c.at);
        ASSERT_TRUE(p.has_value());
        EXPECT_NEAR(p->x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p->y, c.expected.y, 1e-3f);
    }

    // Without a rectangle, the node's origin; outside a canvas, nothing.
    const std::optional<Vec2> bare = engine::Canvas::PointOn(*tw.Find("UI/Turned/Bare"), Vec2(0.5f));
    ASSERT_TRUE(bare.has_value());
    EXPECT_NEAR(bare->x, 270.0f, 1e-3f);
    EXPECT_NEAR(bare->y, 540.0f, 1e-3f);
    EXPECT_FALSE(engine::Canvas::PointOn(*tw.Find("Loose"), Vec2(0.5f)).has_value());
}

}  // namespace
