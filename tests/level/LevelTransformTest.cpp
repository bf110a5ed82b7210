/*
 * Drives the right and wrong options of a level fixture through their transforms and compares
 * sprite snapshots with expected ones. A test writes the option's public fields, calls
 * InitLevelShow, then moves the bar through OnBarValueChange, which acts on the option chosen by
 * isCurrentOptionRight, or through the right option's own update method. The main sprites take the
 * value v = min + (max - min) * bar. Follow-on sprites and shadows react to the difference d
 * between v and a reference value. The last tests cover choosing an option and the flash copies
 * that a choice creates.
 */
#include <gtest/gtest.h>

#include "animation/SpineController.h"
#include "level/ShadowControl.h"
#include "tests/level/LevelTestSupport.h"

namespace {

using level_test::LevelFixture;
using level_test::SpriteState;
using quorvin::TransOtherType;
using quorvin::TransType;

// One row of the table: min and max are the transform values at bar 0 and bar 1, and isRight
// decides which option's fields receive them.
struct KindCase {
    TransType kind;
    float min;
    float max;
    bool isRight;
};

// What one main sprite should look like at transform value v, from its authored state.
SpriteState Driven(TransType kind, SpriteState s, float v) {
    // The state arrives by value, so the caller's authored snapshot stays intact and can serve as
    // the base for each bar value. Scale writes x and y and leaves the authored z alone.
    switch (kind) {
        case TransType::SliceLengthWidth: s.size.x = v; break;
        case TransType::SliceLengthHeight: s.size.y = v; break;
        case TransType::Rotate: s.euler.z = v; break;
        case TransType::Scale: s.scale = {v, v, s.scale.z}; break;
        case TransType::Pos_X: s.localPosition.x = v; break;
        case TransType::Pos_Y: s.localPosition.y = v; break;
        default: break;
    }
    return s;
}

// LevelFixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class ActingKinds : public LevelFixture, public ::testing::WithParamInterface<KindCase> {};

// Checks that one bar value puts A and B at the same v while each keeps the rest of its authored
// state. For the wrong option's Rotate row, 100 to 200, bar 0.25 gives 125 degrees on both.
TEST_P(ActingKinds, SetEveryMainSpriteToTheTransformValueKeepingItsOwnOtherComponents) {
    const KindCase c = GetParam();
    const std::string side = c.isRight ? "Right/" : "Wrong/";
    if (c.isRight) {
        level->transType_right = c.kind;
        level->transValue_right_min = c.min;
        level->transValue_right_max = c.max;
    } else {
        level->transType_wrong = c.kind;
        level->transValue_wrong_min = c.min;
        level->transValue_wrong_max = c.max;
    }
    // Both snapshots come before InitLevelShow, so the expectations rest on the authored state
    // even if that call already moves the sprites.
    const SpriteState a = State(side + "A");
    const SpriteState b = State(side + "B");
    level->InitLevelShow();
    // Setting the field directly picks the option without GetRightProgress, which would also start
    // the flash and add copies under the sprites.
    level->isCurrentOptionRight = c.isRight;

    // Both ends and one point off the middle are applied in a row with no reset between them, so a
    // value that added up instead of being set would show at the second or third step.
    for (float bar : {0.0f, 0.25f, 1.0f}) {
        level->OnBarValueChange(bar);
        const float v = c.min + (c.max - c.min) * bar;
        const std::string what = "bar " + std::to_string(bar);
        // World positions are left out because Driven changes the local position only, so its
        // world position would be out of date for Pos_X and Pos_Y.
        level_test::ExpectSameState(State(side + "A"), Driven(c.kind, a, v), what + " A", false);
        level_test::ExpectSameState(State(side + "B"), Driven(c.kind, b, v), what + " B", false);
    }
}

// Each of the six kinds runs once per option with a different range. Pos_X on the right, -3 to 5,
// gives -1 at bar 0.25.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ActingKinds,
    ::testing::Values(KindCase{TransType::SliceLengthWidth, 1, 5, true}, KindCase{TransType::SliceLengthHeight, 0.5f, 4.5f, true},
                      KindCase{TransType::Rotate, 0, 90, true}, KindCase{TransType::Scale, 0.5f, 2.5f, true},
                      KindCase{TransType::Pos_X, -3, 5, true}, KindCase{TransType::Pos_Y, -1, 7, true},
                      KindCase{TransType::SliceLengthWidth, 2, 6, false}, KindCase{TransType::SliceLengthHeight, 1, 3, false},
                      KindCase{TransType::Rotate, 100, 200, false}, KindCase{TransType::Scale, 1, 3, false},
                      KindCase{TransType::Pos_X, -2, 2, false}, KindCase{TransType::Pos_Y, 4, 8, false}));

// The single effect expected on the Follow sprite. The two World entries shift its local position
// by the same amount.
enum class Moves { Nothing, WorldX, WorldY, TurnZ, Height };

// Pairs the main sprites' transform with the follow-on sprites' transform on one option, and names
// the effect they should have together.
struct PairCase {
    TransType main;
    TransOtherType other;
    bool isRight;
    Moves expected;
};

// Follow-on sprites move by the difference d times the direction factor, for the pairs that act.
class FollowOnPairs : public LevelFixture, public ::testing::WithParamInterface<PairCase> {};

// The range is reference - 2 to reference + 2, so bar 0.5 lands exactly on the reference and bar 1
// gives d = +2. With a direction factor of -1 the sprite must then change by -2, or not at all for
// a pair that does nothing.
TEST_P(FollowOnPairs, MoveTurnOrStretchOnlyForThePairsThatActOnThatOption) {
    const PairCase c = GetParam();
    const std::string side = c.isRight ? "Right/" : "Wrong/";
    const SpriteState follow = State(side + "Follow");
    // Put the bar's range so that bar value 1 is the reference value plus 2.
    float reference = 0.0f;
    {
        // A's authored value is the reference, so the range fits whatever the fixture holds. FAIL
        // in the default branch returns from the test, so a kind without a reference never runs
        // with 0.
        const SpriteState a = State(side + "A");
        switch (c.main) {
            case TransType::SliceLengthWidth: reference = a.size.x; break;
            case TransType::SliceLengthHeight: reference = a.size.y; break;
            case TransType::Rotate: reference = a.euler.z; break;
            case TransType::Pos_X: reference = a.localPosition.x; break;
            default: FAIL() << "not a case of this table";
        }
    }
    if (c.isRight) {
        level->transType_right = c.main;
        level->transType_right_OtherType = c.other;
        level->isSliceLonggerPositive_right = -1;
        level->transValue_right_min = reference - 2.0f;
        level->transValue_right_max = reference + 2.0f;
        level->transValue_right_init = reference;
    } else {
        level->transType_wrong = c.main;
        level->transType_wrong_OtherType = c.other;
        level->isSliceLonggerPositive_wrong = -1.0f;
        level->transValue_wrong_min = reference - 2.0f;
        level->transValue_wrong_max = reference + 2.0f;
        level->transValue_wrong_init = reference;
    }
    // With init equal to the reference, d is 0 here and Follow must still be exactly as authored.
    level->InitLevelShow();
    level_test::ExpectSameState(State(side + "Follow"), follow, "at the reference value");

    level->isCurrentOptionRight = c.isRight;
    level->OnBarValueChange(1.0f);  // d = +2, factor -1
    // Starting from the authored state means every component the case does not name must stay put,
    // and for Nothing that is the whole state.
    SpriteState expected = follow;
    switch (c.expected) {
        case Moves::WorldX: expected.worldPosition.x -= 2.0f; expected.localPosition.x -= 2.0f; break;
        case Moves::WorldY: expected.worldPosition.y -= 2.0f; expected.localPosition.y -= 2.0f; break;
        case Moves::TurnZ: expected.euler.z -= 2.0f; break;
        case Moves::Height: expected.size.y -= 2.0f; break;
        case Moves::Nothing: break;
    }
    level_test::ExpectSameState(State(side + "Follow"), expected, "at reference + 2");

    // A return to d = 0 must restore the authored state, which shows that the offset is taken from
    // a fixed base and does not pile up from call to call.
    level->OnBarValueChange(0.5f);  // back on the reference value
    level_test::ExpectSameState(State(side + "Follow"), follow, "back at the reference value");
}

// The options differ on purpose in this table. Height with Rotate, Rotate with Height and Pos_X
// with Height act on the right option only, while Rotate with Rotate acts on the wrong one only.
// The last three rows are pairs that do nothing on the right.
INSTANTIATE_TEST_SUITE_P(
    Pairs, FollowOnPairs,
    ::testing::Values(
        PairCase{TransType::SliceLengthWidth, TransOtherType::Pos, true, Moves::WorldX},
        PairCase{TransType::SliceLengthWidth, TransOtherType::Pos, false, Moves::WorldX},
        PairCase{TransType::SliceLengthHeight, TransOtherType::Pos, true, Moves::WorldY},
        PairCase{TransType::SliceLengthHeight, TransOtherType::Pos, false, Moves::WorldY},
        PairCase{TransType::SliceLengthHeight, TransOtherType::Rotate, true, Moves::TurnZ},
        PairCase{TransType::SliceLengthHeight, TransOtherType::Rotate, false, Moves::Nothing},
        PairCase{TransType::Rotate, TransOtherType::SliceLengthHeight, true, Moves::Height},
        PairCase{TransType::Rotate, TransOtherType::SliceLengthHeight, false, Moves::Nothing},
        PairCase{TransType::Rotate, TransOtherType::Rotate, true, Moves::Nothing},
        PairCase{TransType::Rotate, TransOtherType::Rotate, false, Moves::TurnZ},
        PairCase{TransType::Pos_X, TransOtherType::SliceLengthHeight, true, Moves::Height},
        PairCase{TransType::Pos_X, TransOtherType::SliceLengthHeight, false, Moves::Nothing},
        PairCase{TransType::Pos_X, TransOtherType::Pos, true, Moves::Nothing},
        PairCase{TransType::SliceLengthWidth, TransOtherType::Rotate, true, Moves::Nothing},
        PairCase{TransType::SliceLengthWidth, TransOtherType::Scale, true, Moves::Nothing}));

using LevelTransform = LevelFixture;

// The counterpart to the -1 used in the pair table: v = 1 + (5 - 1) * 1 = 5 and the reference is
// 3, so d = 2 and Follow moves by +2 in x.
TEST_F(LevelTransform, DirectionFactorPlusOneMovesFollowOnSpritesTheOtherWay) {
    level->transType_right = TransType::SliceLengthWidth;  // reference width 3
    level->transType_right_OtherType = TransOtherType::Pos;
    level->isSliceLonggerPositive_right = 1;
    level->transValue_right_min = 1.0f;
    level->transValue_right_max = 5.0f;
    level->transValue_right_init = 3.0f;
    const float x = State("Right/Follow").worldPosition.x;
    level->InitLevelShow();
    level->UpdateSpList_Right_Show(1.0f);  // v = 5
    EXPECT_FLOAT_EQ(State("Right/Follow").worldPosition.x, x + 2.0f);
}

// The scale is worked out from the drawn width: 4 + 2 = 6 wide is 6 / 4 = 1.5 in x, and 4 - 2 = 2
// wide is 0.5. The y scale is kept, and z goes from 2 to 1 at the first update.
TEST_F(LevelTransform, ShadowWidthGrowsByTheDifferenceAndItsDepthScaleBecomesOne) {
    // Right/Shadow is drawn 4 wide at scale (1, 0.5, 2).
    level->transType_right = TransType::SliceLengthWidth;
    level->isNeedChangeShadow_right = true;
    level->transValue_right_min = 3.0f;
    level->transValue_right_max = 7.0f;
    level->transValue_right_init = 3.0f;
    level->InitLevelShow();
    // InitLevelShow stores the authored scale, still with its depth of 2, as the base for later
    // updates.
    EXPECT_EQ(level->sp_shadow_originalValue_scale_right, engine::Vec3(1.0f, 0.5f, 2.0f));

    level->UpdateSpList_Right_Show(0.5f);  // v = 5, d = 2
    EXPECT_EQ(Sprite("Right/Shadow").node().localScale(), engine::Vec3(1.5f, 0.5f, 1.0f));
    // The result is 0.5 because the difference applies to the stored scale. Applied to the current
    // 1.5 it would give (6 - 2) / 4 = 1.
    level->UpdateShadowSize_Right(-2.0f);
    EXPECT_EQ(Sprite("Right/Shadow").node().localScale(), engine::Vec3(0.5f, 0.5f, 1.0f));
    // The wrong option's shadow is its own.
    EXPECT_EQ(Sprite("Wrong/Shadow").node().localScale(), engine::Vec3(2.0f, 1.0f, 1.0f));
}

// Progress is the inverse of the bar mapping, (value - min) / (max - min). The right option starts
// at (2 - 1) / 4 = 0.25 and succeeds at (4 - 1) / 4 = 0.75, and the wrong one starts at 3 / 4 =
// 0.75.
TEST_F(LevelTransform, ChoosingAnOptionPreparesItAndReturnsTheBarStart) {
    level->transType_right = TransType::SliceLengthWidth;
    level->transValue_right_min = 1.0f;
    level->transValue_right_max = 5.0f;
    level->transValue_right_init = 2.0f;
    level->transValue_right_success = 4.0f;
    level->transType_wrong = TransType::Scale;
    level->transValue_wrong_min = 0.0f;
    level->transValue_wrong_max = 4.0f;
    level->transValue_wrong_init = 3.0f;
    level->InitLevelShow();

    // Without its flag the guide sprite stays as authored (hidden).
    EXPECT_FLOAT_EQ(level->GetRightProgress(), 0.25f);
    // Asking for the progress is also what makes the choice: the call sets the current option and
    // hides that option's Mark, while the other option's Mark stays on.
    EXPECT_TRUE(level->isCurrentOptionRight);
    EXPECT_FALSE(root->Find("Right/Guide")->activeSelf());
    EXPECT_FALSE(root->Find("Right/Mark")->activeSelf());
    EXPECT_TRUE(root->Find("Wrong/Mark")->activeSelf());
    EXPECT_FLOAT_EQ(level->GetSuccessProcess(), 0.75f);

    // Set after InitLevelShow, yet it still takes effect, because the guide is shown when the
    // option is chosen.
    level->isNeedShowWrongTarget = true;
    EXPECT_FLOAT_EQ(level->GetWrongProgress(), 0.75f);
    EXPECT_FALSE(level->isCurrentOptionRight);
    EXPECT_TRUE(root->Find("Wrong/Guide")->activeSelf());
    EXPECT_FALSE(root->Find("Wrong/Mark")->activeSelf());
    // The bar now drives the wrong option only.
    const engine::Vec2 rightSize = Sprite("Right/A").size();
    // Bar 0.5 on the range 0 to 4 gives scale 2 in x and y, with the authored z of 3 kept.
    level->OnBarValueChange(0.5f);
    EXPECT_EQ(Sprite("Right/A").size(), rightSize);
    EXPECT_EQ(Sprite("Wrong/A").node().localScale(), engine::Vec3(2.0f, 2.0f, 3.0f));
    // The tip still marks the right option's success.
    EXPECT_FLOAT_EQ(level->GetSuccessProcess(), 0.75f);
}

// Flash copies sit under a sprite without children, or under each child of one that has them.
TEST_F(LevelTransform, FlashCopiesGoUnderChildlessSpritesOrUnderEachChild) {
    level->transType_right = TransType::SliceLengthWidth;
    level->transValue_right_max = 4.0f;
    level->transValue_right_init = 3.0f;
    level->InitLevelShow();
    (void)level->GetRightProgress();

    engine::Node& a = Sprite("Right/A").node();
    engine::Node& b = Sprite("Right/B").node();
    // An assertion that stops the test, because child(0) is read just below. B keeps its two
    // children, since its copies go one level deeper.
    ASSERT_EQ(a.childCount(), 1u);
    EXPECT_EQ(b.childCount(), 2u);
    std::vector<engine::Node*> copies{a.child(0)};
    for (const char* child : {"B1", "B2"}) {
        engine::Node* c = b.Find(child);
        ASSERT_EQ(c->childCount(), 1u) << child;
        copies.push_back(c->child(0));
    }
    for (engine::Node* copy : copies) {
        auto* sprite = copy->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->material(), engine::Material::Flash);
        // The copies start as fully transparent white, so nothing shows until the first pulse
        // raises the alpha.
        EXPECT_EQ(sprite->color(), (engine::Color{1.0f, 1.0f, 1.0f, 0.0f}));
        EXPECT_EQ(copy->localPosition(), engine::Vec3(0.0f));
        EXPECT_NEAR(level_test::AngleGap(copy->localEulerAngles().z, 0.0f), 0.0f, 1e-4f);
    }
    // Same drawn shape as their source; only a childless sprite's copy has its scale reset.
    EXPECT_EQ(copies[0]->GetComponent<engine::SpriteRenderer>()->size(), engine::Vec2(3.0f, 1.0f));
    // The copy under A has scale 1 and so takes A's scale from its parent, while those under B1
    // and B2 carry a scale of their own.
    EXPECT_EQ(copies[0]->localScale(), engine::Vec3(1.0f));
    EXPECT_EQ(copies[1]->localScale(), engine::Vec3(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(copies[2]->localScale(), engine::Vec3(3.0f, 1.0f, 1.0f));

    // Two white pulses, then hidden for good, 0.4 s after the choice.
    tw.Step(5);
    EXPECT_GT(copies[0]->GetComponent<engine::SpriteRenderer>()->color().a, 0.5f);
    // The 24 steps in all cover the 0.4 s, or 1/60 s each. After 23 the copies must still be
    // active, and one more must hide them, which pins the end to a single frame.
    tw.Step(18);
    EXPECT_TRUE(copies[0]->activeSelf());
    tw.Step(1);
    for (engine::Node* copy : copies) EXPECT_FALSE(copy->activeSelf());
}

// Removes the sink that the fixture installed, then calls the flash directly. With no current sink
// there is nobody to supply the flash material, so the call must log an error and leave A without
// children.
TEST_F(LevelTransform, FlashWithoutAGameFlowIsReportedAndMakesNoCopies) {
    quorvin::LevelOutcomeSink::SetCurrent(nullptr);
    level->PlaySplashAni(level->sp_trans_rightList);
    EXPECT_EQ(Sprite("Right/A").node().childCount(), 0u);
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "flash"));
}

}  // namespace
