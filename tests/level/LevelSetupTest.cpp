/*
 * Checks how a level prepares its two options before the player touches the bar. A test sets the
 * kind, range and start value of an option and then calls InitLevelShow, which records the
 * authored state of the sprites and draws them at the start value. The fields have to be set
 * before that call, since the set-up works from them. Results are read from the recorded values,
 * from snapshots of the sprites taken before and after, or from the error log when the content is
 * faulty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/ShadowControl.h"
#include "tests/level/LevelTestSupport.h"

namespace {

using level_test::LevelFixture;
using quorvin::LevelMake;
using quorvin::TransOtherType;
using quorvin::TransType;

using LevelSetup = LevelFixture;

// The start value is an absolute width, not an offset: A is authored 3 wide and B 5 wide, and both
// end up 2 wide.
TEST_F(LevelSetup, SliceWidthRecordsTheFirstWidthAndDrawsEverySpriteAtTheStartValue) {
    level->transType_right = TransType::SliceLengthWidth;
    level->transValue_right_min = 1.0f;
    level->transValue_right_max = 5.0f;
    level->transValue_right_init = 2.0f;
    level->InitLevelShow();

    // The default comes from the first sprite in the list, while the distance is the range, 5 - 1
    // = 4, and does not depend on any sprite.
    EXPECT_FLOAT_EQ(level->transValue_right_default, 3.0f);
    EXPECT_FLOAT_EQ(level->transDistance_right, 4.0f);
    ASSERT_EQ(level->trans_right_originalInfoList.size(), 2u);
    // B's authored size, width 5 and height 2, is recorded before the start value is drawn;
    // reading it afterwards would give a width of 2.
    EXPECT_EQ(level->trans_right_originalInfoList[1], engine::Vec3(5.0f, 2.0f, 0.0f));
    // Same width for both, each keeping its own height.
    EXPECT_EQ(Sprite("Right/A").size(), engine::Vec2(2.0f, 1.0f));
    EXPECT_EQ(Sprite("Right/B").size(), engine::Vec2(2.0f, 2.0f));
}

// Options whose kind drives nothing leave every sprite alone, shadows included.
class InertKinds : public LevelFixture, public ::testing::WithParamInterface<TransType> {};

TEST_P(InertKinds, TouchNothingAtSetUpOrOnABarValue) {
    // Taken before any field is changed, so it holds the authored state that the set-up and both
    // bar updates must preserve.
    const auto before = Snapshot();
    for (TransType* kind : {&level->transType_right, &level->transType_wrong}) *kind = GetParam();
    // The follow-on kind and the shadow flags are switched on deliberately: the main kind alone
    // has to keep them from acting.
    level->transType_right_OtherType = TransOtherType::Pos;
    level->transType_wrong_OtherType = TransOtherType::Pos;
    level->isNeedChangeShadow_right = true;
    level->isNeedChangeShadow_wrong = true;
    // A start of 4 and a bar value of 0.7 would be plainly visible as movement if either kind
    // acted; with an empty range the test could pass without proving anything.
    level->transValue_right_max = level->transValue_wrong_max = 10.0f;
    level->transValue_right_init = level->transValue_wrong_init = 4.0f;
    level->InitLevelShow();
    level->UpdateSpList_Right_Show(0.7f);
    level->UpdateSpList_Wrong_Show(0.7f);
    ExpectUnchanged(before, "inert");
    EXPECT_TRUE(level->trans_right_originalInfoList.empty());
    // Stays 0 although the maximum was set to 10, so the range is not even computed for a kind
    // that drives nothing.
    EXPECT_FLOAT_EQ(level->transDistance_right, 0.0f);
}

// Pos counts as inert when it is the main kind; Pos_X and Pos_Y are the acting ones, covered by
// the pairings further down.
INSTANTIATE_TEST_SUITE_P(Kinds, InertKinds, ::testing::Values(TransType::Default, TransType::Pos));

TEST_F(LevelSetup, ANegativeAuthoredAngleIsRecordedInZeroTo360) {
    Sprite("Wrong/A").node().SetLocalEulerAngles({0.0f, 0.0f, -30.0f});
    level->transType_wrong = TransType::Rotate;
    level->transType_wrong_OtherType = TransOtherType::Rotate;
    // At 1 the follow-on sprite turns by the full difference between the shown and the recorded
    // angle, which keeps the expected numbers below simple.
    level->isSliceLonggerPositive_wrong = 1.0f;
    level->transValue_wrong_min = -20.0f;
    level->transValue_wrong_max = 40.0f;
    level->transValue_wrong_init = -20.0f;
    // Has to be read before InitLevelShow, which turns this sprite.
    const float followBefore = State("Wrong/Follow").euler.z;
    level->InitLevelShow();

    // An authored -30 is stored as -30 + 360 = 330.
    EXPECT_NEAR(level->transValue_wrong_default, 330.0f, 1e-3f);
    // Shown at -20: the difference to 330 is -350, which turns the follow-on sprite by +10 in effect.
    EXPECT_NEAR(level_test::AngleGap(State("Wrong/Follow").euler.z, followBefore - 350.0f), 0.0f, 1e-3f);
    // -350 and +10 are one turn apart, so both checks can hold only because AngleGap compares
    // angles modulo 360.
    EXPECT_NEAR(level_test::AngleGap(State("Wrong/Follow").euler.z, followBefore + 10.0f), 0.0f, 1e-3f);
}

// Main kind, follow-on kind, range and start value, applied alike to the right and the wrong
// option of the same level.
struct Pairing {
    TransType main;
    TransOtherType other;
    float min;
    float max;
    float init;
};

// The first run records the authored state and shows the start values; a second run must record
// those as originals and leave every sprite where it is.
class SetUpTwice : public LevelFixture, public ::testing::WithParamInterface<Pairing> {};

TEST_P(SetUpTwice, LeavesEverySpriteWhereTheFirstRunPutIt) {
    const Pairing p = GetParam();
    level->transType_right = level->transType_wrong = p.main;
    level->transType_right_OtherType = p.other;
    level->transType_wrong_OtherType = p.other;
    level->transValue_right_min = level->transValue_wrong_min = p.min;
    level->transValue_right_max = level->transValue_wrong_max = p.max;
    level->transValue_right_init = level->transValue_wrong_init = p.init;
    // The options get factors of opposite sign and different size, so follow-on sprites are tried
    // both with and against the main change, at full and at half strength.
    level->isSliceLonggerPositive_right = 1;
    level->isSliceLonggerPositive_wrong = -0.5f;
    level->isNeedChangeShadow_right = level->isNeedChangeShadow_wrong = true;

    const auto authored = Snapshot();
    level->InitLevelShow();
    const auto first = Snapshot();
    // For Rotate at 75 this run records 75 as the original, so the difference handed to the
    // follow-on sprite is 75 - 75 = 0. Applying the first run's difference again would move that
    // sprite twice.
    level->InitLevelShow();
    ExpectUnchanged(first, "second run");

    // The start value really moved something, so the comparison above means something.
    bool moved = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Angles go through AngleGap with a small tolerance, so that rounding, or 0 against 360,
        // is not mistaken for movement; the other fields are compared exactly.
        moved = moved || first[i].size != authored[i].size || first[i].localPosition != authored[i].localPosition ||
                first[i].scale != authored[i].scale ||
                std::fabs(level_test::AngleGap(first[i].euler.z, authored[i].euler.z)) > 1e-3f;
    }
    EXPECT_TRUE(moved);
}

// Start values lie inside their ranges but away from the authored state, or the check for movement
// would fail. The rows include a turn beyond 180 degrees, a negative position and a main kind
// without any follow-on.
INSTANTIATE_TEST_SUITE_P(Pairings, SetUpTwice,
                         ::testing::Values(Pairing{TransType::SliceLengthWidth, TransOtherType::Pos, 1, 9, 4.5f},
                                           Pairing{TransType::SliceLengthHeight, TransOtherType::Pos, 0, 8, 2.5f},
                                           Pairing{TransType::SliceLengthHeight, TransOtherType::Rotate, 0, 8, 6},
                                           Pairing{TransType::Rotate, TransOtherType::SliceLengthHeight, 0, 180, 75},
                                           Pairing{TransType::Rotate, TransOtherType::Rotate, 0, 350, 300},
                                           Pairing{TransType::Scale, TransOtherType::Default, 0, 4, 1.75f},
                                           Pairing{TransType::Pos_X, TransOtherType::SliceLengthHeight, -5, 5, 3},
                                           Pairing{TransType::Pos_Y, TransOtherType::Pos, -5, 5, -4}));

TEST_F(LevelSetup, BeforeGameStateHidesTheTargetMarksAndMarksTheSetUpDone) {
    // Switches the marks on first, so that finding them off afterwards is the work of
    // InitBeforeGameState and not just how the fixture was authored.
    level->ShadowTargetActiveControl(true);
    level->InitBeforeGameState(false);
    EXPECT_TRUE(level->isInitComplete);
    EXPECT_FALSE(root->Find("Right/Target")->activeSelf());
    EXPECT_FALSE(root->Find("Wrong/Target")->activeSelf());
    // Hiding must not be final: the marks have to come back when they are asked for after the
    // set-up.
    level->ShadowTargetActiveControl(true);
    EXPECT_TRUE(root->Find("Right/Target")->activeSelf());
    EXPECT_TRUE(root->Find("Wrong/Target")->activeSelf());
}

TEST_F(LevelSetup, AnActingKindWithoutMainSpritesIsReportedAndLeavesTheLevelUsable) {
    level->transType_right = TransType::Scale;
    level->sp_trans_rightList.clear();
    // Gives the option a range, so that the empty list is the fault under test and not a maximum
    // equal to the minimum.
    level->transValue_right_max = 2.0f;
    level->InitLevelShow();
    // The bar may still move after a faulty set-up, so a value is sent through the option that has
    // no sprites to drive.
    level->OnBarValueChange(0.5f);
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "sp_trans_rightList is empty"));
    // The level's own name must be in the log too, since the same field name exists in every
    // level.
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "Level_Fixture"));
}

// Each option names its own fields when its content is faulty, and never the other option's.
struct OptionFaults {
    // Used as the test's name suffix. The pointers to members below let one test body break either
    // option, each row choosing which fields of LevelMake it touches.
    const char* side;
    TransType LevelMake::*type;
    LevelMake::SpriteList LevelMake::*list;
    bool LevelMake::*shadowFlag;
    engine::SpriteRenderer* LevelMake::*shadow;
    bool LevelMake::*guideFlag;
    engine::SpriteRenderer* LevelMake::*guide;
    // A plain function rather than a member-function pointer: GCC 12's UBSan misreads calls through one.
    float (*choose)(LevelMake&);
    std::vector<const char*> reported;
    // Fragments of the other option's field names, which must not turn up in any error.
    std::vector<const char*> otherSide;
};

class FaultyOption : public LevelFixture, public ::testing::WithParamInterface<OptionFaults> {};

TEST_P(FaultyOption, IsReportedWithItsOwnFieldNames) {
    const OptionFaults& c = GetParam();
    level->*c.type = TransType::Scale;  // acting, with no main sprites and max equal to min
    (level->*c.list).clear();
    // Each flag asks for a sprite that the next line takes away, which adds two more faults to the
    // empty list and the empty range.
    level->*c.shadowFlag = true;
    level->*c.shadow = nullptr;
    level->*c.guideFlag = true;
    level->*c.guide = nullptr;
    level->InitLevelShow();
    // The returned progress is ignored; with the maximum equal to the minimum there is no range to
    // divide by, and what matters here is the report.
    c.choose(*level);
    level->OnBarValueChange(0.5f);
    // Set-up, choice, bar movement and release have now all run, so the log is read after every
    // stage at which a fault could be reported.
    level->OnDragOver(0.5f);
    for (const char* text : c.reported) EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, text)) << text;
    for (const char* name : c.otherSide) EXPECT_FALSE(tw.logs().Contains(engine::LogLevel::Error, name)) << name;
}

// Two fragments per side are needed because the guide fields are spelled differently: "_wrong"
// does not occur in sp_WrongTarget, nor "_right" followed by anything else in the wrong side's
// names. The lambdas capture nothing, so they convert to the plain function pointer that choose
// expects.
INSTANTIATE_TEST_SUITE_P(
    Sides, FaultyOption,
    ::testing::Values(
        OptionFaults{"Right", &LevelMake::transType_right, &LevelMake::sp_trans_rightList,
                     &LevelMake::isNeedChangeShadow_right, &LevelMake::sp_shadow_right, &LevelMake::isNeedShowRightTarget,
                     &LevelMake::sp_rightTarget, [](LevelMake& l) { return l.GetRightProgress(); },
                     {"transType_right is Scale but sp_trans_rightList is empty",
                      "transValue_right_max equals the minimum, so the bar cannot drive transType_right",
                      "isNeedChangeShadow_right is set but sp_shadow_right is not",
                      "its guide flag is set but sp_rightTarget is not"},
                     {"_wrong", "WrongTarget"}},
        OptionFaults{"Wrong", &LevelMake::transType_wrong, &LevelMake::sp_trans_wrongList,
                     &LevelMake::isNeedChangeShadow_wrong, &LevelMake::sp_shadow_wrong, &LevelMake::isNeedShowWrongTarget,
                     &LevelMake::sp_WrongTarget, [](LevelMake& l) { return l.GetWrongProgress(); },
                     {"transType_wrong is Scale but sp_trans_wrongList is empty",
                      "transValue_wrong_max equals the minimum, so the bar cannot drive transType_wrong",
                      "isNeedChangeShadow_wrong is set but sp_shadow_wrong is not",
                      "its guide flag is set but sp_WrongTarget is not"},
                     {"_right", "rightTarget"}}),
    [](const ::testing::TestParamInfo<OptionFaults>& p) { return std::string(p.param.side); });

}  // namespace
