/*
 * Checks how a level judges a released bar and how its characters act out the result. OnDragOver
 * hands the verdict to the sink, while the two Action calls start the animations and return how
 * long they will run. The hero belongs to the right option, the foe to the wrong one, and a third
 * character joins in by flag. Timed phases are followed by stepping the world at 60 frames a
 * second, so tests turn seconds into frames.
 */
#include <gtest/gtest.h>

#include <map>

#include "level/ShadowControl.h"
#include "tests/level/LevelTestSupport.h"

namespace {

using level_test::CurrentAnimation;
using level_test::LevelFixture;
using quorvin::SpineController;

class OutcomeFixture : public LevelFixture {
protected:
    // Passing false leaves out the delayed idle animation, which could otherwise start in the
    // middle of a test and replace the one being checked.
    void SetUp() override {
        LevelFixture::SetUp();
        hero = tw.Get<SpineController>("Level_Outcome/Hero");
        foe = tw.Get<SpineController>("Level_Outcome/Foe");
        other = tw.Get<SpineController>("Level_Outcome/Other");
        ASSERT_TRUE(hero != nullptr && foe != nullptr && other != nullptr);
        level->InitBeforeGameState(false);
    }
    [[nodiscard]] std::string FixtureName() const override { return "level/outcome_level.json"; }

    [[nodiscard]] bool Active(const char* path) const { return root->Find(path)->activeSelf(); }

    // Steps frame by frame and notes the first frame at which each animation was playing.
    std::map<std::string, int> StartFrames(const SpineController& character, int frames) {
        // Frame 0 is the state before any step. emplace ignores a key it already holds, so an
        // animation that keeps playing or comes back retains its first frame.
        std::map<std::string, int> starts;
        starts.emplace(CurrentAnimation(character), 0);
        for (int f = 1; f <= frames; ++f) {
            tw.Step();
            starts.emplace(CurrentAnimation(character), f);
        }
        return starts;
    }

    SpineController* hero = nullptr;
    SpineController* foe = nullptr;
    SpineController* other = nullptr;
};

// The bar value maps to min + (max - min) * bar. The deviation is the distance from there to
// success, divided by the distance from init to success, and it passes up to and including offset.
// A failure scores 100 minus the deviation's truncated percentage. For 0, 8, 2, 6 and a bar of 0
// the value is 0, the deviation 6 / 4 = 1.5, and the score 100 - 150 = -50.
struct ReleaseCase {
    float min;
    float max;
    float init;
    float success;
    float offset;
    float bar;
    bool succeeds;
    int percent;
};

class ReleaseOfTheRightOption : public OutcomeFixture, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseOfTheRightOption, SucceedsWithinTheToleranceElseFailsWithTheTruncatedPercentage) {
    const ReleaseCase c = GetParam();
    level->transValue_right_min = c.min;
    level->transValue_right_max = c.max;
    level->transValue_right_init = c.init;
    level->transValue_right_success = c.success;
    level->offset_right = c.offset;
    // Runs after the fields are set because it works out the option's range from them. The next
    // call then makes the right option the one to be judged.
    level->InitLevelShow();
    (void)level->GetRightProgress();
    ASSERT_TRUE(Active("RightGuide"));

    level->OnDragOver(c.bar);
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0].success, c.succeeds);
    EXPECT_EQ(sink.calls[0].percent, c.percent);
    EXPECT_EQ(sink.calls[0].isFailOfRight, !c.succeeds);
    EXPECT_FALSE(Active("RightGuide"));
}

// The last row shows what gets truncated: the value 4.8 is 0.2 / 3 = 6.67 percent off, cut to 6,
// so the score is 94. Truncating the 93.33 percent covered would give 93.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ReleaseOfTheRightOption,
    ::testing::Values(ReleaseCase{0, 8, 2, 6, 0.05f, 0.734375f, true, 100},   // deviation 0.03125
                      ReleaseCase{0, 8, 2, 6, 0.05f, 0.625f, false, 75},      // 0.25
                      ReleaseCase{0, 8, 2, 6, 0.05f, 0.25f, false, 0},        // where the bar started
                      ReleaseCase{0, 8, 2, 6, 0.05f, 0.0f, false, -50},       // beyond the start
                      ReleaseCase{0, 8, 2, 6, 0.25f, 0.625f, true, 100},      // exactly on the tolerance
                      ReleaseCase{0, 8, 2, 6, 1.0f, 0.25f, true, 100},        // a tolerance of 1 forgives anything up to the start
                      ReleaseCase{4.85f, 10, 2, 5, 0.05f, 0.0f, false, 95},   // 0.05000003 in float: just outside
                      ReleaseCase{4.8f, 10, 2, 5, 0.05f, 0.0f, false, 94}));  // 6.67 truncated to 6

// The bar's position plays no part once the wrong option is chosen. Judging does not end the
// choice either: three releases in a row give three verdicts.
TEST_F(OutcomeFixture, TheWrongOptionFailsWithZeroWhereverTheBarStops) {
    (void)level->GetWrongProgress();
    // 0.75 would be the right option's success value.
    for (float bar : {0.0f, 0.75f, 1.0f}) level->OnDragOver(bar);
    ASSERT_EQ(sink.calls.size(), 3u);
    for (const auto& call : sink.calls) {
        EXPECT_FALSE(call.success);
        EXPECT_EQ(call.percent, 0);
        EXPECT_FALSE(call.isFailOfRight);
    }
    EXPECT_FALSE(Active("WrongGuide"));
}

// Takes away the receiver of the verdict; the release must then log an error instead of calling
// through a null pointer.
TEST_F(OutcomeFixture, AReleaseWithoutAGameFlowIsReported) {
    quorvin::LevelOutcomeSink::SetCurrent(nullptr);
    level->OnDragOver(0.5f);
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "judge the release"));
}

// leadIns says how many of the two lead-in phases run, t0 and t1 are their seconds, and play is
// the length of the outcome itself. A time whose phase is off does not count towards
// expectedLength.
struct PlayCase {
    bool success;
    int leadIns;
    float t0;
    float t1;
    float play;
    float expectedLength;
    std::map<std::string, int> frames;  // animation -> frame at which it starts (60 fps)
};

class OutcomePlays : public OutcomeFixture, public ::testing::WithParamInterface<PlayCase> {};

// Success is checked on the hero and failure on the foe, each with its own set of fields. The 90
// frames cover 1.5 seconds, well past the latest expected start at frame 48.
TEST_P(OutcomePlays, ReturnTheirLengthAndStartEachPhaseOnTime) {
    const PlayCase c = GetParam();
    SpineController& character = c.success ? *hero : *foe;
    if (c.success) {
        character.isPlayAniBeforeSuccess = c.leadIns >= 1;
        character.isPlayAniBeforeSuccess_1 = c.leadIns >= 2;
        character.aniBeforeSuccessAniTime = c.t0;
        character.aniBeforeSuccessAniTime_1 = c.t1;
        character.successAniTime = c.play;
    } else {
        character.isPlayAniBeforeFailed_0 = c.leadIns >= 1;
        character.isPlayAniBeforeFailed_1 = c.leadIns >= 2;
        character.aniBeforeFailedAniTime_0 = c.t0;
        character.aniBeforeFailedAniTime_1 = c.t1;
        character.failAniTime = c.play;
    }
    const float length =
        c.success ? level->ActionSuccessAndReturnSuccessProcessTime() : level->ActionFailedAndReturnFailProcessTime();
    EXPECT_FLOAT_EQ(length, c.expectedLength);
    const auto starts = StartFrames(character, 90);
    for (const auto& [animation, frame] : c.frames) {
        // Stops with a readable message where at() below would throw for a missing animation.
        ASSERT_TRUE(starts.count(animation)) << animation << " never played";
        EXPECT_EQ(starts.at(animation), frame) << animation;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Phases, OutcomePlays,
    ::testing::Values(PlayCase{true, 0, 0, 0, 1.5f, 1.5f, {{"win", 0}}},
                      PlayCase{true, 1, 0.8f, 0, 1.2f, 2.0f, {{"lead0", 0}, {"win", 48}}},
                      PlayCase{true, 2, 0.5f, 0.3f, 1.0f, 1.8f, {{"lead0", 0}, {"lead1", 30}, {"win", 48}}},
                      PlayCase{false, 0, 0, 0, 0.7f, 0.7f, {{"lose", 0}}},
                      PlayCase{false, 1, 0.25f, 0, 1.0f, 1.25f, {{"flead0", 0}, {"lose", 15}}},
                      PlayCase{false, 2, 0.5f, 0.3f, 1.0f, 1.8f, {{"flead0", 0}, {"flead1", 30}, {"lose", 48}}}));

// Lead-ins belong to the character, not to the outcome: one without them goes straight to win or
// lose while the other is still in its lead-in. The failure call also replaces what the success
// call had started.
TEST_F(OutcomeFixture, SeparateCharactersBothActOutTheOutcome) {
    hero->isPlayAniBeforeSuccess = true;
    hero->aniBeforeSuccessAniTime = 0.5f;
    (void)level->ActionSuccessAndReturnSuccessProcessTime();
    EXPECT_EQ(CurrentAnimation(*hero), "lead0");
    EXPECT_EQ(CurrentAnimation(*foe), "win");

    foe->isPlayAniBeforeFailed_0 = true;
    foe->aniBeforeFailedAniTime_0 = 0.5f;
    (void)level->ActionFailedAndReturnFailProcessTime();
    EXPECT_EQ(CurrentAnimation(*hero), "lose");
    EXPECT_EQ(CurrentAnimation(*foe), "flead0");
}

// One character for both options: it plays its lead-ins, never the other side's extra call.
TEST_F(OutcomeFixture, ASharedCharacterPlaysOnlyItsOwnOutcome) {
    level->spineControl_wrong = hero;
    // The foe is no longer tied to either option. A known animation on it shows at the end that
    // nothing touched it.
    foe->PlayIdleAni();
    hero->isPlayAniBeforeSuccess = true;
    hero->aniBeforeSuccessAniTime = 0.5f;
    hero->isPlayAniBeforeFailed_0 = true;
    hero->aniBeforeFailedAniTime_0 = 0.5f;
    hero->successAniTime = hero->failAniTime = 1.0f;
    // A walking outcome phase shows whether it was started early, behind the lead-in's animation.
    hero->isNeedReallyWalk_Success = hero->isNeedReallyWalk_Failed = true;

    // 0.5 s of lead-in and 1.0 s of outcome, counted once although both options point to the hero.
    EXPECT_FLOAT_EQ(level->ActionSuccessAndReturnSuccessProcessTime(), 1.5f);
    EXPECT_EQ(CurrentAnimation(*hero), "lead0");
    EXPECT_FALSE(hero->isNeedWalk);
    EXPECT_FLOAT_EQ(level->ActionFailedAndReturnFailProcessTime(), 1.5f);
    EXPECT_EQ(CurrentAnimation(*hero), "flead0");
    EXPECT_FALSE(hero->isNeedWalk);
    EXPECT_EQ(CurrentAnimation(*foe), "idle");
}

// Idle serves as the baseline: without the flag, a success leaves it running. With the flag, the
// other character goes through its own lead-in, and 15 steps are its 0.25 s.
TEST_F(OutcomeFixture, TheOtherCharacterReactsOnlyWhenItsFlagAsks) {
    level->PlayIdleState();
    other->PlayIdleAni();
    (void)level->ActionSuccessAndReturnSuccessProcessTime();
    EXPECT_EQ(CurrentAnimation(*other), "idle");

    level->isNeedPlayOtherAni_wrong = true;
    other->isPlayAniBeforeFailed_0 = true;
    other->aniBeforeFailedAniTime_0 = 0.25f;
    (void)level->ActionFailedAndReturnFailProcessTime();
    EXPECT_EQ(CurrentAnimation(*other), "flead0");
    tw.Step(15);
    EXPECT_EQ(CurrentAnimation(*other), "lose");
}

// The lead-in lasts as long as the walk: a fixed 1 plus the plank's 7, at speed 2, takes 4 s, and
// failAniTime brings it to 4.5. The bar value has to be applied before the failure starts, as the
// length is worked out from the plank's current width.
TEST_F(OutcomeFixture, TheFailureLengthFollowsAWalkAcrossTheResizedPlank) {
    foe->isPlayAniBeforeFailed_0 = true;
    foe->isNeedReallyWalk_beforeFailed_0 = true;
    foe->isNeedWalkTimeBaseLength_width = true;
    foe->sp_walkBaseLength_1 = &Sprite("Plank");
    foe->walkLength_baseNeed_1 = 1.0f;
    foe->walkSpeed = 2.0f;
    foe->failAniTime = 0.5f;
    level->isCurrentOptionRight = true;
    level->OnBarValueChange(0.875f);  // the plank is now 7 wide
    EXPECT_FLOAT_EQ(level->ActionFailedAndReturnFailProcessTime(), 0.5f + (1.0f + 7.0f) / 2.0f);
}

// Both calls must cope with null characters and return 0, so that a caller waiting for the
// returned time does not wait at all.
TEST_F(OutcomeFixture, ALevelWithoutCharactersHasNoPlayLength) {
    level->spineControl_right = nullptr;
    level->spineControl_wrong = nullptr;
    EXPECT_FLOAT_EQ(level->ActionSuccessAndReturnSuccessProcessTime(), 0.0f);
    EXPECT_FLOAT_EQ(level->ActionFailedAndReturnFailProcessTime(), 0.0f);
}

// Choosing an option hides its shadow, and either outcome brings the shadows back. The target
// marks differ: a failure keeps them, a success removes them. The failure comes first because the
// marks would be gone after the success.
TEST_F(OutcomeFixture, SuccessHidesTheTargetMarksAndFailureLeavesThem) {
    level->ShadowTargetActiveControl(true);
    (void)level->GetRightProgress();
    ASSERT_FALSE(Active("RightShadow"));
    (void)level->ActionFailedAndReturnFailProcessTime();
    EXPECT_TRUE(Active("RightShadow") && Active("WrongShadow"));
    EXPECT_TRUE(Active("RightTarget") && Active("WrongTarget"));

    (void)level->GetWrongProgress();
    ASSERT_FALSE(Active("WrongShadow"));
    (void)level->ActionSuccessAndReturnSuccessProcessTime();
    EXPECT_TRUE(Active("RightShadow") && Active("WrongShadow"));
    EXPECT_FALSE(Active("RightTarget") || Active("WrongTarget"));
}

// The space pose is a baseline that idle would visibly replace. Ten steps without a change show
// that false schedules nothing, not even late. With true, two steps are about 0.033 s and too
// early, and the third reaches 0.05 s.
TEST_F(OutcomeFixture, IdleStartsThreeFramesAfterTheSetUpOnlyWhenAsked) {
    hero->PlaySpaceAni();
    level->InitBeforeGameState(false);
    tw.Step(10);
    EXPECT_EQ(CurrentAnimation(*hero), "space");

    level->InitBeforeGameState(true);
    tw.Step(2);
    EXPECT_EQ(CurrentAnimation(*hero), "space");
    tw.Step(1);  // 0.05 s
    EXPECT_EQ(CurrentAnimation(*hero), "idle");
    EXPECT_EQ(CurrentAnimation(*foe), "idle");
}

// Both characters start from idle, so the hero still being idle shows that the choice affected the
// foe alone.
TEST_F(OutcomeFixture, ChoosingAnOptionPutsItsCharacterInTheSpacePose) {
    level->PlayIdleState();
    (void)level->GetWrongProgress();
    EXPECT_EQ(CurrentAnimation(*foe), "space");
    EXPECT_EQ(CurrentAnimation(*hero), "idle");
}

}  // namespace
