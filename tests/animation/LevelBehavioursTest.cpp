/*
 * Drives the level behaviour components frame by frame and checks what they do to positions,
 * angles, scales and active flags. SetUp builds the node tree of level_helpers.json. A test then
 * sets fields or moves nodes through At and Get, steps the world, and compares the result. Start
 * runs with a component's first step while its node is active, so values set before that step are
 * the ones it sees, and hidden nodes let a test choose that moment. Angles go through AngleGap
 * because 359.999 and 0 degrees are the same pose.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "animation/AniTool.h"
#include "animation/CarContrller.h"
#include "animation/CollisonCheck.h"
#include "animation/HelpActive.h"
#include "animation/LevelHelp.h"
#include "animation/OverlongJam.h"
#include "animation/Rotate.h"
#include "animation/SpineController.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/animation/AnimationTestSupport.h"

namespace {

using animation_test::AngleGap;
using engine::Vec3;

class LevelBehavioursTest : public animation_test::BehaviourFixture {
protected:
    // A failed ASSERT in Load is fatal inside SetUp, so googletest skips the test body and At does
    // not search a null root.
    void SetUp() override { Load("level_helpers.json"); }
};

// The cup is reparented to the table, yet its world angle and scale keep following the arm: 30
// degrees of its own plus the arm's 45 give 75, and its own scale of 0.5 is multiplied by the
// arm's 2 and 3.
TEST_F(LevelBehavioursTest, LevelHelpMovesToItsNewParentButTurnsAndScalesWithTheOldOne) {
    engine::Node& cup = At("Arm/Cup");
    // Read before the first step, while the cup still hangs under the arm. Read afterwards, it
    // would hide a jump made by the change of parent.
    const Vec3 cupWorld = cup.position();
    tw.Step();
    ASSERT_EQ(cup.parent(), &At("Table"));
    EXPECT_NEAR(AngleGap(cup.eulerAngles().z, 75.0f), 0.0f, 1e-3f) << "30 under 45";
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(cup.position()[i], cupWorld[i], 1e-4f) << "kept its place, axis " << i;
    EXPECT_EQ(cup.localScale(), Vec3(2.0f * 0.5f, 3.0f * 0.5f, 1.0f));

    // All three parts of the arm's transform change at once. Rotation and scale must reach the cup
    // (30 + 90 = 120 degrees, 0.5 * 4 = 2 and 0.5 * 1 = 0.5), while the move must not.
    engine::Node& arm = At("Arm");
    arm.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    arm.SetLocalScale({4.0f, 1.0f, 1.0f});
    arm.SetPosition({-6.0f, 3.0f, 0.0f});
    tw.Step();
    EXPECT_NEAR(AngleGap(cup.eulerAngles().z, 120.0f), 0.0f, 1e-3f);
    EXPECT_EQ(cup.localScale(), Vec3(2.0f, 0.5f, 1.0f));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(cup.position()[i], cupWorld[i], 1e-4f) << "no longer moves with it";
}

// With scaling alone the badge stays under the arm, and its local scale still becomes the product
// of both: 0.5 * 2 and 0.25 * 3 at first, then 0.5 * 1 and 0.25 * 8 = 2. The product is taken from
// the starting scale, so it does not pile up from step to step.
TEST_F(LevelBehavioursTest, LevelHelpScaleAloneScalesByTheParentItStartedUnder) {
    engine::Node& badge = At("Arm/Badge");
    tw.Step();
    EXPECT_EQ(badge.parent(), &At("Arm")) << "only the rotation rule moves the object";
    EXPECT_EQ(badge.localScale(), Vec3(2.0f * 0.5f, 3.0f * 0.25f, 1.0f));
    At("Arm").SetLocalScale({1.0f, 8.0f, 1.0f});
    tw.Step();
    EXPECT_EQ(badge.localScale(), Vec3(0.5f, 2.0f, 1.0f));
    // The parent reference must still name the arm after two steps, since the scale is derived
    // from it.
    EXPECT_EQ(badge.GetComponent<quorvin::LevelHelp>()->parentTrans, &At("Arm"));
}

// Checks both sides of the deadline: the door is untouched after framesBefore frames and changed
// one frame later. Start takes the first frame, so a wait of 0.5 s leaves five frames unchanged
// and acts in the sixth.
TEST_F(LevelBehavioursTest, HelpActiveActsAfterItsWait) {
    struct Case {
        float wait;
        bool activate;
        bool reset;
        int framesBefore;  // at 0.1 s a frame, Start in the first
    };
    const Case cases[] = {
        {2.0f, true, true, 20},   // both flags: after 2 s active and unrotated
        {0.0f, true, true, 1},    // a wait of 0 acts on the next frame
        {0.5f, false, true, 5},   // rotation only
        {0.5f, true, false, 5},   // activation only
    };
    for (const Case& c : cases) {
        // Each case gets its own world, because an earlier case leaves the door shown or turned
        // and its component already started.
        testing_support::TestWorld world;
        engine::Node* scene = world.Build(animation_test::ReadFixture("level_helpers.json"));
        ASSERT_NE(scene, nullptr);
        auto* help = scene->Find("DoorHelp")->GetComponent<quorvin::HelpActive>();
        // These fields must be set before the first step, which runs Start.
        help->time_wait = c.wait;
        help->isNeedWaitActive = c.activate;
        help->resetRotate = c.reset;
        engine::Node& door = *scene->Find("Door");
        const std::string what = "wait " + std::to_string(c.wait);

        world.Step(c.framesBefore, 0.1f);
        EXPECT_FALSE(door.activeSelf()) << what;
        EXPECT_NEAR(AngleGap(door.localEulerAngles().z, 70.0f), 0.0f, 1e-3f) << what;
        world.Step(1, 0.1f);
        // The two flags are independent: with rotation only, the door turns back to 0 but stays
        // hidden, and with activation only it appears still turned by 70 degrees.
        EXPECT_EQ(door.activeSelf(), c.activate) << what;
        EXPECT_NEAR(AngleGap(door.localEulerAngles().z, c.reset ? 0.0f : 70.0f), 0.0f, 1e-3f) << what;
    }
}

// The car sinks from y 2 to 0.1 in 2 s, which is 20 frames of 0.1 s. Half way through the time the
// default easing has covered 0.75 of the drop, so y is 2 - 1.9 * 0.75 = 0.575.
TEST_F(LevelBehavioursTest, CarSinksOverTheLeadInDurationReadWhenItAppears) {
    auto& hero = Get<quorvin::SpineController>("Hero");
    tw.Step(3, 0.1f);
    engine::Node& car = At("Car");
    EXPECT_EQ(car.position(), Vec3(4.0f, 2.0f, 0.0f)) << "nothing happens while the car is hidden";
    // Changed after three frames have run but before the car appears, so a duration cached when
    // the scene loaded would fail the half-way check.
    hero.aniBeforeFailedAniTime_0 = 2.0f;  // as a walk-length duration set at the outcome would be
    car.SetActive(true);
    tw.Step(1, 0.1f);  // Start: the tween begins and takes its first tenth
    tw.Step(9, 0.1f);  // half way, with the default easing
    // Were this read again, the tween would last 10 s and the car would still be above 0.1 after
    // the last ten frames.
    hero.aniBeforeFailedAniTime_0 = 10.0f;  // read once only
    EXPECT_NEAR(car.localPosition().y, 2.0f + (0.1f - 2.0f) * 0.75f, 1e-4f);
    tw.Step(10, 0.1f);
    EXPECT_FLOAT_EQ(car.localPosition().y, 0.1f);
    EXPECT_FLOAT_EQ(car.localPosition().x, 4.0f);
}

// The green mark follows the latest enter or leave of a target. A count of contacts would keep it
// shown when TargetA leaves and TargetB remains, and the fourth move rules that out.
TEST_F(LevelBehavioursTest, CollisonCheckShowsGreenPerTargetContactWithoutCounting) {
    engine::Node& green = At("Sensor/Green");
    struct Move {
        const char* node;
        Vec3 to;
        bool shown;
    };
    // The rows build on each other: every node stays where its last move put it, so reordering or
    // removing a row changes the contacts of the later ones.
    const Move moves[] = {
        {"Stone", {0.5f, 0, 0}, false},    // another tag changes nothing
        {"TargetA", {0.5f, 0, 0}, true},
        {"TargetB", {-0.5f, 0, 0}, true},  // both overlap now
        {"TargetA", {10, 0, 0}, false},    // one leaves: hidden although the other still overlaps
        {"Stone", {10, -5, 0}, false},
        {"TargetB", {10, 5, 0}, false},
        {"TargetB", {0, 0.5f, 0}, true},
        {"Stone", {0, 0, 0}, true},
        {"Stone", {10, -5, 0}, true},      // and neither does its leaving
    };
    tw.Step();
    for (const Move& m : moves) {
        At(m.node).SetPosition(m.to);
        tw.Step();
        EXPECT_EQ(green.activeSelf(), m.shown) << m.node << " to " << m.to.x << ", " << m.to.y;
    }
}

// A length of 4.0 fits in both modes. Normally 4.6 jams and 3.9 does not; with failsShort it is
// the reverse. Each row runs with the drawn width or the node's scale as the measure.
TEST_F(LevelBehavioursTest, OverlongJamTipsOnlyAnItemLongerThanTheFitAndDropsItsWalkerAtTheEdge) {
    struct Case {
        float length;
        bool isScale;     // measured by the node's scale, not the drawn width
        bool failsShort;  // slips below the fit instead of jamming above it
        bool jams;
    };
    for (const Case c : {Case{3.9f, false, false, false}, Case{4.0f, false, false, false}, Case{4.6f, false, false, true},
                         Case{4.0f, true, false, false}, Case{4.6f, true, false, true}, Case{3.9f, false, true, true},
                         Case{4.0f, false, true, false}, Case{4.6f, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.length << (c.isScale ? " scale" : " width") << (c.failsShort ? " short" : ""));
        // Builds a fresh tree for each row and points root at it, so At and Get find a plank,
        // walker and jam that no earlier row has changed.
        Load("level_helpers.json");
        engine::Node& plank = At("Plank");
        auto& sprite = Get<engine::SpriteRenderer>("Plank");
        Get<quorvin::OverlongJam>("Jam").isScale = c.isScale;
        Get<quorvin::OverlongJam>("Jam").failsShort = c.failsShort;
        tw.Step(2, 0.1f);
        sprite.SetSize({1.0f, 0.4f});
        EXPECT_EQ(plank.localPosition(), Vec3(0.0f, 1.0f, 0.0f)) << "nothing happens while the jam is hidden";
        auto& walker = Get<quorvin::SpineController>("Hero");
        walker.isNeedWalk = true;  // walking out onto the item as the failure begins
        // The measure not asked for says the opposite, so reading the wrong one shows.
        const float fits = c.failsShort ? 9.0f : 1.0f;
        // For a plank 4.6 wide that must jam, the scale is 1, which would fit. For one 4.0 wide
        // that must fit, the scale is 9, which would jam.
        const float other = c.jams ? fits : (c.failsShort ? 1.0f : 9.0f);
        sprite.SetSize({c.isScale ? other : c.length, 0.4f});
        plank.SetLocalScale({c.isScale ? c.length : other, 1.0f, 1.0f});
        At("Jam").SetActive(true);
        tw.Step(1, 0.1f);
        // Both measures now read 1, which would undo a jam in the normal mode and cause one with
        // failsShort. The outcome therefore has to come from the values present in the first
        // frame.
        sprite.SetSize({1.0f, 0.4f});  // read once, when it appears
        plank.SetLocalScale({1.0f, 1.0f, 1.0f});
        EXPECT_TRUE(walker.isNeedWalk) << "he walks on until the drop";
        tw.Step(5, 0.1f);
        // When the item fits, the jam node switches itself off and leaves the plank and the walker
        // alone. When it jams, the node stays on, the plank rises by 0.5 and tilts 12 degrees, and
        // the walker changes from walking to falling.
        EXPECT_EQ(At("Jam").activeSelf(), c.jams) << "the dust of the blow, or nothing";
        EXPECT_EQ(walker.isNeedWalk, !c.jams) << "a jammed item is not walked on";
        EXPECT_EQ(walker.isNeedFall, c.jams);
        EXPECT_NEAR(plank.localPosition().y, c.jams ? 1.5f : 1.0f, 1e-4f);
        EXPECT_NEAR(AngleGap(plank.eulerAngles().z, c.jams ? 12.0f : 0.0f), 0.0f, 1e-3f);
    }
}

// At 360 degrees a second, five frames give 30 degrees and five more after the pause give 60.
// Turning while disabled would give 78, and restarting from zero would give 30.
TEST_F(LevelBehavioursTest, AniToolSpinsAboutItsOwnZAndKeepsSpinningWhenEnabledAgain) {
    for (float speed : {360.0f, -360.0f}) {
        engine::Node& fan = At("Fan");
        // The second pass uses the same fan, which the first one left at 60 degrees.
        fan.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        auto& tool = Get<quorvin::AniTool>("Fan");
        tool.rotateSpeed = speed;
        tw.Step(5);  // 6 degrees a frame at 60 frames a second
        const std::string what = "speed " + std::to_string(speed);
        EXPECT_NEAR(AngleGap(fan.localEulerAngles().z, speed / 60.0f * 5.0f), 0.0f, 1e-2f) << what;

        tool.SetEnabled(false);
        tw.Step(3);
        tool.SetEnabled(true);
        tw.Step(5);
        EXPECT_NEAR(AngleGap(fan.localEulerAngles().z, speed / 60.0f * 10.0f), 0.0f, 1e-2f) << what;
        EXPECT_NEAR(fan.localEulerAngles().x, 0.0f, 1e-3f);
        EXPECT_NEAR(fan.localEulerAngles().y, 0.0f, 1e-3f);
    }
}

// Thirty frames of 2 degrees end at 60, where the unit edge spans cos 60 = 0.5. Checking each
// frame also catches a turn that is uneven but ends right.
TEST_F(LevelBehavioursTest, RotateTurnsTwoDegreesAFrameAboutWorldYAt50Fps) {
    engine::Node& coin = At("Coin");
    const float dt = 1.0f / 50.0f;
    for (int frame = 1; frame <= 30; ++frame) {
        tw.Step(1, dt);
        const float degrees = 2.0f * static_cast<float>(frame);
        ASSERT_NEAR(AngleGap(coin.eulerAngles().y, degrees), 0.0f, 1e-2f) << "frame " << frame;
        // The flat sprite foreshortens: its unit x edge spans cos(angle) across the screen.
        const Vec3 edge = coin.TransformPoint({1.0f, 0.0f, 0.0f}) - coin.position();
        EXPECT_NEAR(edge.x, std::cos(glm::radians(degrees)), 1e-4f) << "frame " << frame;
        // A turn about the vertical axis keeps the edge level; a tilt about another axis would
        // show here.
        EXPECT_NEAR(edge.y, 0.0f, 1e-5f);
    }
}

}  // namespace
