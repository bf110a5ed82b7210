/*
 * Checks a thrown ball's parabola from its drawn line to the flight along it. Tests place the
 * launch point and the apex by hand, step the world so that BasketBallShoot rebuilds its curve,
 * and compare the line's points with a separately written formula. A throw needs an order of
 * calls: a Step so that a curve exists, then the object switched off and on, then further Steps
 * that move the ball. The last fixture covers BallPoint2Change, which moves the apex as the launch
 * point rises or falls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "animation/BallPoint2Change.h"
#include "animation/BasketBallShoot.h"
#include "engine/render/LineRenderer.h"
#include "tests/animation/AnimationTestSupport.h"

namespace {

using engine::Vec3;
using quorvin::BasketBallShoot;

// The symmetric parabola through a launch point and its apex, written independently of the
// Lagrange form the component uses.
float Height(float x, float x1, float y1, float x2, float y2) {
    // u is -1 at the launch point, which gives y1, and 0 at the apex, which gives y2. x1 and x2
    // must differ, or this divides by zero.
    const float u = (x - x2) / (x2 - x1);
    return y2 + (y1 - y2) * u * u;
}

class ThrowTest : public animation_test::BehaviourFixture {
protected:
    void SetUp() override {
        Load("throw.json");
        // The apex follows the launch point elsewhere; here it is placed by hand.
        Get<quorvin::BallPoint2Change>("Apex").SetEnabled(false);
    }

    BasketBallShoot& Shot() { return Get<BasketBallShoot>("Shot"); }
    engine::LineRenderer& Line() { return Get<engine::LineRenderer>("Shot"); }
    // Switches the throw object off and on again, which arms and then starts the throw.
    void Cycle() {
        At("Shot").SetActive(false);
        At("Shot").SetActive(true);
    }
};

TEST_F(ThrowTest, CurvePointsRunFromTheLaunchPointInStepsOfTwoTenths) {
    struct Case {
        Vec3 launch;
        Vec3 apex;
        float landingX;
        int points;
    };
    // The landing mirrors the launch point about the apex: 2 * 0.5 - (-1) = 2 in the third row.
    // That is a width of 3, and 3 / 0.2 gives 15 points.
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 0}, 2.0f, 10},
        {{0, 0, 0}, {1.05f, 1, 0}, 2.1f, 10},  // 10.5 steps: the part beyond the last whole one is dropped
        {{-1, 0.5f, 0}, {0.5f, 3, 0}, 2.0f, 15},
        {{0, 0, 0}, {0.04f, 1, 0}, 0.08f, 0},  // shorter than one step
    };
    for (const Case& c : cases) {
        At("Launch").SetPosition(c.launch);
        At("Apex").SetPosition(c.apex);
        tw.Step();
        const std::string what = "apex x " + std::to_string(c.apex.x);
        EXPECT_NEAR(Shot().x3, c.landingX, 1e-5f) << what;
        EXPECT_FLOAT_EQ(Shot().y3, c.launch.y) << what;
        // Fatal, because the loop below reads points by index up to this count.
        ASSERT_EQ(Shot().pointCount, c.points) << what;
        ASSERT_EQ(Line().positionCount(), c.points) << what;
        for (int i = 0; i < c.points; ++i) {
            const Vec3 p = Line().GetPosition(i);
            const float x = c.launch.x + 0.2f * static_cast<float>(i);
            EXPECT_NEAR(p.x, x, 1e-5f) << what << " point " << i;
            EXPECT_NEAR(p.y, Height(x, c.launch.x, c.launch.y, c.apex.x, c.apex.y), 1e-4f) << what << " point " << i;
            EXPECT_EQ(p.z, 0.0f);
        }
    }
    // Uses the curve of the last case, which is valid although it is too short to have a point
    // drawn.
    EXPECT_NEAR(Shot().Func_Y(0.04f), 1.0f, 1e-4f) << "the vertex is at the apex";
}

TEST_F(ThrowTest, TextureKeepsItsDensityAndScrollsEachFrame) {
    tw.Step();  // Start: 10 points, tiling as the material came (4)
    EXPECT_EQ(Line().material().textureScale, engine::Vec2(4.0f, 1.0f));
    // Tiling grows with the number of points: 4 * 20 / 10 = 8, so the pattern is not stretched
    // over the longer line.
    At("Apex").SetPosition({2.0f, 1.0f, 0.0f});  // twice as wide: 20 points
    tw.Step(4);
    EXPECT_EQ(Line().positionCount(), 20);
    EXPECT_FLOAT_EQ(Line().material().textureScale.x, 8.0f);
    EXPECT_FLOAT_EQ(Line().material().textureScale.y, 1.0f);
    EXPECT_NEAR(Line().material().textureOffset.x, -0.003f * 5, 1e-6f) << "0.003 a frame, from the first frame on";
    EXPECT_FLOAT_EQ(Line().material().textureOffset.y, 0.0f);
}

TEST_F(ThrowTest, SwitchingOffHidesTheLineAndShowsTheNextObject) {
    tw.Step();
    At("Shot").SetActive(false);
    EXPECT_FALSE(Line().enabled());
    EXPECT_TRUE(At("Hoop").activeSelf());
    EXPECT_TRUE(Shot().isActicveRepeat);
    EXPECT_EQ(At("Ball").parent(), root) << "armed only: the ball stays until the object is on again";
    At("Shot").SetActive(true);
    EXPECT_FALSE(Line().enabled()) << "the line is not shown again";
}

TEST_F(ThrowTest, SwitchedOffBeforeItsFirstFrameTheLineStillGoesForGood) {
    // Switched off before any Step, so the component has had no frame in which to draw; the frames
    // that follow must not bring the line back.
    Cycle();
    tw.Step(3);
    EXPECT_FALSE(Line().enabled());
    EXPECT_TRUE(At("Hoop").activeSelf());
}

TEST_F(ThrowTest, BallFliesAlongTheCurveAndRestsHalfAUnitPastTheLanding) {
    engine::Node& ball = At("Ball");
    tw.Step();
    // Placed off the curve on purpose. After one frame the ball is expected at x 0.3 and y 1 - 0.7
    // * 0.7 = 0.51, so the flight starts from the launch point and not from where the ball was.
    ball.SetPosition({0.3f, 4.0f, 0.0f});
    Cycle();
    EXPECT_EQ(ball.parent(), &At("Shot"));
    EXPECT_EQ(ball.position(), Vec3(0.3f, 4.0f, 0.0f)) << "re-parenting keeps the world position";

    // 3 units a second at 0.1 s a frame: 0.3 a frame, first beyond 2.5 at 2.7, in frame 9.
    for (int frame = 1; frame <= 9; ++frame) {
        tw.Step(1, 0.1f);
        const float x = 0.3f * static_cast<float>(frame);
        ASSERT_NEAR(ball.position().x, x, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(ball.position().y, Height(x, 0, 0, 1, 1), 1e-4f) << "frame " << frame;
    }
    EXPECT_FALSE(Shot().isNeedThrowBall);
    const Vec3 rest = ball.position();
    // At x 2.7, u is (2.7 - 1) / 1 = 1.7, and 1 - 1.7 * 1.7 = -1.89.
    EXPECT_NEAR(rest.y, -1.89f, 1e-4f) << "on the curve's continuation below the launch height";
    tw.Step(5, 0.1f);
    // Exact equality, since a ball at rest is no longer written to.
    EXPECT_EQ(ball.position(), rest);
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Info, "spped_hori:3"));

    Cycle();  // a further cycle throws again from the launch point
    tw.Step(1, 0.1f);
    EXPECT_NEAR(ball.position().x, 0.3f, 1e-4f);
}

TEST_F(ThrowTest, TheFlightKeepsTheCurveItHadWhenThrown) {
    engine::Node& ball = At("Ball");
    tw.Step();
    Cycle();
    // Moved after the throw has started. Two frames bring the ball to x 0.6, where the old curve
    // gives 0.84 and one through the new apex would give 1.8.
    At("Apex").SetPosition({3.0f, 5.0f, 0.0f});
    tw.Step(2, 0.1f);
    EXPECT_NEAR(ball.position().y, Height(0.6f, 0, 0, 1, 1), 1e-4f);
}

// The parameter is the apex's x; the launch point stays at x 0.
class BadApexTest : public ThrowTest, public ::testing::WithParamInterface<float> {};

TEST_P(BadApexTest, DrawsNothingThrowsNothingAndWarns) {
    At("Apex").SetPosition({GetParam(), 1.0f, 0.0f});
    tw.Step();
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Warning, "'Shot': the apex (point_2) is not to the right"));
    EXPECT_EQ(Line().positionCount(), 0);
    EXPECT_FALSE(Shot().HasCurve());
    const Vec3 ball = At("Ball").position();
    // With a valid curve this would re-parent the ball and throw it; without one both its place
    // and its parent must stay.
    Cycle();
    tw.Step(3);
    EXPECT_EQ(At("Ball").position(), ball);
    EXPECT_EQ(At("Ball").parent(), root);
    EXPECT_FALSE(Shot().isNeedThrowBall);
    EXPECT_EQ(tw.logs().Count(engine::LogLevel::Warning), 1) << "warned once, not every frame";
}

// At the launch x the curve is undefined; left of it the count would be negative.
INSTANTIATE_TEST_SUITE_P(AtOrLeftOfTheLaunch, BadApexTest, ::testing::Values(0.0f, -1.0f));

TEST_F(ThrowTest, ACurveThatBecomesValidLaterIsDrawnAtItsFirstDensity) {
    // No points can be counted yet, so the first valid curve sets the reference for the tiling: 10
    // points at 4. The later 15 points then give 4 * 15 / 10 = 6.
    At("Apex").SetPosition({-1.0f, 1.0f, 0.0f});
    tw.Step();
    EXPECT_EQ(Line().positionCount(), 0);
    At("Apex").SetPosition({1.0f, 1.0f, 0.0f});
    tw.Step();
    EXPECT_EQ(Line().positionCount(), 10);
    EXPECT_EQ(Line().material().textureScale, engine::Vec2(4.0f, 1.0f));
    At("Apex").SetPosition({1.5f, 1.0f, 0.0f});
    tw.Step();
    EXPECT_FLOAT_EQ(Line().material().textureScale.x, 6.0f);
}

class BallPoint2ChangeTest : public animation_test::BehaviourFixture {
protected:
    // The same scene as for the throw, but here the apex component stays enabled, as it is the one
    // under test.
    void SetUp() override { Load("throw.json"); }
};

TEST_F(BallPoint2ChangeTest, TheApexMovesWithTheLaunchPointsRiseOnly) {
    struct Case {
        Vec3 launch;
        Vec3 apex;
    };
    // The launch point starts at the origin and the apex at (1, 1, 0); both scales are 1.2.
    const Case cases[] = {
        {{0.0f, 0.5f, 0.0f}, {1.6f, 1.6f, 0.0f}},
        {{3.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f}},  // sideways and in depth: no effect
        {{-2.0f, -1.0f, 0.0f}, {-0.2f, -0.2f, 0.0f}},
    };
    // Start takes the two starting positions here, before a case moves the launch point. Each case
    // is measured from those and not from the case before: a rise of 0.5 adds 0.5 * 1.2 = 0.6 to
    // both x and y of the apex.
    tw.Step();
    for (const Case& c : cases) {
        At("Launch").SetPosition(c.launch);
        tw.Step();
        const Vec3 apex = At("Apex").position();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(apex[i], c.apex[i], 1e-5f) << "launch y " << c.launch.y << " axis " << i;
    }
}

}  // namespace
