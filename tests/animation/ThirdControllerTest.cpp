/*
 * Runs ThirdController rules on a loaded scene and checks what each does to the sprite it
 * controls. A test changes the source (a size, scale, position or rotation), advances the world
 * with tw.Step, and reads the dependent node afterwards, since the rules act during a frame and
 * not when the source is written. The first Step also runs Start, so whatever a rule must see at
 * its start has to be set before it.
 */
#include <gtest/gtest.h>

#include "animation/ThirdController.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/animation/AnimationTestSupport.h"

namespace {

using engine::Vec3;
using quorvin::ThirdController;

class ThirdControllerTest : public animation_test::BehaviourFixture {
protected:
    void SetUp() override { Load("dependent_sprites.json"); }

    engine::SpriteRenderer& Sprite(const std::string& path) { return Get<engine::SpriteRenderer>(path); }
    // Writes the whole scale back with x replaced, so y and z keep the values the scene gave them.
    void SetScaleX(const std::string& path, float x) {
        Vec3 s = At(path).localScale();
        s.x = x;
        At(path).SetLocalScale(s);
    }
};

// The checks are non-fatal, so a loop over cases goes on after a mismatch, and `what` tells which
// case failed.
void ExpectColor(const engine::Color& actual, const engine::Color& expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

TEST_F(ThirdControllerTest, ColourRunsFromRedToGreenOverTheHeightRange) {
    struct Case {
        float height;
        engine::Color expected;
    };
    // The ramp runs from height 1 to 3 and is held at both ends. Height 2.5 is (2.5 - 1) / 2 =
    // 0.75 of the way, hence green 0.75 and red 0.25.
    const Case cases[] = {
        {0.5f, {1, 0, 0, 1}},    {1.0f, {1, 0, 0, 1}}, {2.0f, {0.5f, 0.5f, 0, 1}}, {2.5f, {0.25f, 0.75f, 0, 1}},
        {3.0f, {0, 1, 0, 1}},    {7.0f, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        Sprite("Tower").SetSize({1.0f, c.height});
        tw.Step();
        ExpectColor(Sprite("Tower").color(), c.expected, "height " + std::to_string(c.height));
    }
}

TEST_F(ThirdControllerTest, AnEmptyColourRangeSwitchesAtItsHeightInsteadOfDividingByZero) {
    auto& rule = Get<ThirdController>("TowerColour");
    // Equal limits leave a range of width 0. The height 2.0 itself already counts as green.
    rule.color_minSizeY = 2.0f;
    rule.color_maxSizeY = 2.0f;
    const std::pair<float, engine::Color> cases[] = {{1.9f, {1, 0, 0, 1}}, {2.0f, {0, 1, 0, 1}}, {2.1f, {0, 1, 0, 1}}};
    for (const auto& [height, expected] : cases) {
        Sprite("Tower").SetSize({1.0f, height});
        tw.Step();
        ExpectColor(Sprite("Tower").color(), expected, "height " + std::to_string(height));
    }
}

TEST_F(ThirdControllerTest, MarkerShowsOnlyWhileTheScaleIsWithinTheThresholdOfTheTarget) {
    // From x scale 1 to a target of 2 with the default 0.05: shown strictly inside 1.95 .. 2.05.
    struct Step {
        float scaleX;
        bool shown;
    };
    // The rows share one world, so their order matters: the scale passes the target, leaves it and
    // returns at 2.01, which must show the marker again.
    const Step steps[] = {{1.0f, false}, {1.94f, false}, {1.96f, true},  {2.0f, true},  {2.04f, true},
                          {2.06f, false}, {3.0f, false}, {2.01f, true}, {1.5f, false}};
    engine::Node& tick = At("NearGoal/Tick");
    for (const Step& s : steps) {
        SetScaleX("Balloon", s.scaleX);
        tw.Step();
        EXPECT_EQ(tick.activeSelf(), s.shown) << "x scale " << s.scaleX;
        EXPECT_EQ(Get<ThirdController>("NearGoal").isCurrentActive, s.shown) << "x scale " << s.scaleX;
    }
}

TEST_F(ThirdControllerTest, MarkerNeverShowsWhenTheStartAlreadyIsTheTarget) {
    SetScaleX("Goal", 1.0f);  // equal to the balloon's starting scale: no distance to measure against
    for (float x : {1.0f, 1.01f, 2.0f, 0.99f}) {
        SetScaleX("Balloon", x);
        tw.Step();
        EXPECT_FALSE(At("NearGoal/Tick").activeSelf()) << "x scale " << x;
    }
}

TEST_F(ThirdControllerTest, AMarkerActiveAtStartStaysUntilTheScaleHasComeNearAndLeftAgain) {
    engine::Node& tick = At("NearGoal/Tick");
    // Set behind the rule's back: its own isCurrentActive is still false, so it sees no change to
    // act on while the scale is far off.
    tick.SetActive(true);
    tw.Step(3);
    EXPECT_TRUE(tick.activeSelf()) << "far from the target, but the rule believes the marker is hidden";
    // Coming near brings the rule's state in line with the node; leaving is then a change, and the
    // marker is hidden.
    SetScaleX("Balloon", 2.0f);
    tw.Step();
    EXPECT_TRUE(tick.activeSelf());
    SetScaleX("Balloon", 1.0f);
    tw.Step();
    EXPECT_FALSE(tick.activeSelf());
}

TEST_F(ThirdControllerTest, FadeTakesTheXScaleAsAlphaWithoutClamping) {
    for (float x : {0.0f, 0.4f, 1.0f, 1.5f}) {
        SetScaleX("Balloon", x);
        tw.Step();
        ExpectColor(Sprite("Ghost").color(), {1, 1, 1, x}, "x scale " + std::to_string(x));
    }
}

TEST_F(ThirdControllerTest, RideOnTopWaitsThreeTenthsThenKeepsTheDistanceToTheTop) {
    const float dt = 0.1f;
    engine::Node& flag = At("Flag");
    tw.Step(3, dt);  // Start at 0.1 s; the offset is taken 0.3 s later
    EXPECT_EQ(flag.position(), Vec3(3.0f, 2.5f, 0.7f)) << "moved during the delay";
    // The pole grows before the offset is measured, so the flag stays at 2.5 and does not jump by
    // the growth.
    Sprite("Pole").SetSize({1.0f, 2.5f});
    tw.Step(1, dt);  // 0.4 s: the offset is taken, with the pole already grown
    EXPECT_EQ(flag.position(), Vec3(3.0f, 2.5f, 0.7f));
    tw.Step(1, dt);
    EXPECT_NEAR(flag.position().y, 2.5f, 1e-5f);
    EXPECT_FLOAT_EQ(flag.position().x, 3.0f);
    EXPECT_FLOAT_EQ(flag.position().z, 0.0f) << "the rule puts the sprite at depth 0";

    flag.SetPosition({-8.0f, 9.0f, 1.0f});  // whatever else moves it, the rule holds it
    // The pole gains 4.0 - 2.5 = 1.5 in height, and the flag's y rises by the same 1.5.
    Sprite("Pole").SetSize({1.0f, 4.0f});
    tw.Step(1, dt);
    EXPECT_NEAR(flag.position().y, 4.0f, 1e-5f);
    EXPECT_FLOAT_EQ(flag.position().x, 3.0f);
}

TEST_F(ThirdControllerTest, CopyRulesFollowTheirSourceEveryFrame) {
    // Lets Start run before the sources are moved, so the next Step tests the per-frame copy.
    tw.Step();
    At("Balloon").SetLocalScale({1.7f, 0.6f, 1.0f});
    At("Leader").SetPosition({-2.0f, 5.0f, 0.5f});
    At("Leader").SetRotation(engine::QuatFromEulerDegrees({0.0f, 0.0f, 125.0f}));
    tw.Step();
    EXPECT_EQ(At("Shadow").localScale(), Vec3(1.7f, 0.6f, 1.0f));
    EXPECT_EQ(At("Tail").position(), Vec3(-2.0f, 5.0f, 0.5f));
    // Compared as a gap between angles, because one rotation can be read back as 125 or as -235
    // degrees.
    EXPECT_NEAR(animation_test::AngleGap(At("Hat").eulerAngles().z, 125.0f), 0.0f, 1e-3f);
    EXPECT_EQ(At("Hat").position(), Vec3(-4.0f, 0.0f, 0.0f)) << "the rotation rule leaves the position alone";
}

TEST_F(ThirdControllerTest, ScaleRuleTweensOnceToItsTarget) {
    tw.Step(1, 0.1f);  // Start: the tween begins
    tw.Step(1, 0.1f);
    // A value strictly between start and target shows that the scale is tweened, not set at once.
    const Vec3 mid = At("Pop").localScale();
    EXPECT_GT(mid.x, 1.0f);
    EXPECT_LT(mid.x, 2.0f);
    tw.Step(4, 0.1f);
    EXPECT_EQ(At("Pop").localScale(), Vec3(2.0f, 3.0f, 1.0f));
    // A rule that still wrote the scale would bring back (2, 3, 1) within the next three frames.
    At("Pop").SetLocalScale({1.0f, 1.0f, 1.0f});
    tw.Step(3, 0.1f);
    EXPECT_EQ(At("Pop").localScale(), Vec3(1.0f, 1.0f, 1.0f)) << "nothing runs per frame after the tween";
}

TEST_F(ThirdControllerTest, ARuleWithoutItsSecondSpriteIsReportedAndStaysOff) {
    // Cleared before the first Step, so the rule already lacks the sprite when it starts.
    Get<ThirdController>("TailPos").sp_control_1 = nullptr;
    tw.Step(2);
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "'TailPos': FixPos needs sp_control_1"));
    EXPECT_FALSE(Get<ThirdController>("TailPos").isNeedFixPosWithTran);
}

}  // namespace
