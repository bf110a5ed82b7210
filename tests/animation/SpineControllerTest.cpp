/*
 * Checks how SpineController turns the phases of a level's outcome into animation, sprite swaps,
 * sounds, walking and falling. A test sets the controller's public fields, calls one phase or a
 * whole outcome, and then steps the world to see what happens and in which frame. Fields are set
 * before the call that uses them. Delays are checked as frame numbers at 60 frames a second, so
 * 0.25 s is frame 15 and 0.5 s is frame 30. The table-driven tests join the Character fixture to a
 * struct with the settings and the expected result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "animation/SpineController.h"
#include "engine/anim/SkeletonAnimation.h"
#include "tests/level/LevelTestSupport.h"

namespace {

using level_test::CurrentAnimation;
using quorvin::SpineController;

// Builds the stage anew for each test, so fields changed on the hero do not carry over. Content
// and audio are prepared before the stage is built.
class Character : public ::testing::Test {
protected:
    void SetUp() override {
        level_test::PrepareCharacterContent(tw);
        audio = &level_test::MakeAudio(tw);
        stage = tw.Build(level_test::ReadFixture("level/character.json"));
        ASSERT_NE(stage, nullptr);
        hero = tw.Get<SpineController>("Stage/Hero");
        ASSERT_NE(hero, nullptr);
    }

    // The name must exist under the stage, because the result of Find is used without a check.
    [[nodiscard]] bool Active(const char* name) const { return stage->Find(name)->activeSelf(); }
    [[nodiscard]] engine::Vec3 HeroPosition() const { return hero->node().position(); }

    // Steps frame by frame and notes the first frame at which each animation was playing.
    std::map<std::string, int> StartFrames(int frames) {
        std::map<std::string, int> starts;
        // Frame 0 is what plays before any step, so an animation set directly by the preceding
        // call is recorded here.
        starts.emplace(CurrentAnimation(*hero), 0);
        for (int f = 1; f <= frames; ++f) {
            tw.Step();
            // emplace leaves an existing key alone, so the first frame of each animation is kept
            // and a later return to it is not noted.
            starts.emplace(CurrentAnimation(*hero), f);
        }
        return starts;
    }

    testing_support::TestWorld tw;
    quorvin::AudioManager* audio = nullptr;
    engine::Node* stage = nullptr;
    SpineController* hero = nullptr;
};

// One phase method, the animation it should set and the member that holds its loop flag. The flag
// is a pointer to member, so one test body can set a different field for each row.
struct PhaseCase {
    const char* label;
    std::function<void(SpineController&)> play;
    const char* animation;
    bool SpineController::*loopFlag;  // null: always loops
};

class Phases : public Character, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(Phases, SetTheirAnimationOnTrackZeroWithTheirLoopFlag) {
    const PhaseCase& c = GetParam();
    for (bool loop : {false, true}) {
        // The flag is set before the phase is played, as it is the new track entry that is checked
        // for it.
        if (c.loopFlag != nullptr) hero->*c.loopFlag = loop;
        c.play(*hero);
        const engine::TrackEntry* entry = hero->animationState->GetCurrent(0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->animation().name, c.animation);
        // A phase without a flag must loop on both passes. One with a flag must follow it, so
        // "win" loops only on the second pass.
        EXPECT_EQ(entry->loop(), c.loopFlag == nullptr || loop);
    }
}

// The last argument takes each case's test name from its label, so labels must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    All, Phases,
    ::testing::Values(
        PhaseCase{"idle", [](SpineController& s) { s.PlayIdleAni(); }, "idle", nullptr},
        PhaseCase{"space", [](SpineController& s) { s.PlaySpaceAni(); }, "space", nullptr},
        PhaseCase{"beforeSuccess", [](SpineController& s) { s.PlayBeforeSuccessAni(); }, "lead0",
                  &SpineController::aniBeforeSuccessAni_Loop},
        PhaseCase{"beforeSuccess1", [](SpineController& s) { s.PlayBeforeSuccessAni_1(); }, "lead1",
                  &SpineController::aniBeforeSuccessAni_Loop_1},
        PhaseCase{"success", [](SpineController& s) { s.PlaySuccessAni(); }, "win", &SpineController::successAni_Loop},
        PhaseCase{"beforeFailed0", [](SpineController& s) { s.PlayBeforeFaileAni(); }, "flead0",
                  &SpineController::aniBeforeFailedAni_Loop_0},
        PhaseCase{"beforeFailed1", [](SpineController& s) { s.PlayBeforeFaileAni_1(); }, "flead1",
                  &SpineController::aniBeforeFailedAni_Loop_1},
        PhaseCase{"failed", [](SpineController& s) { s.PlayFailAni(); }, "lose", &SpineController::failAni_Loop}),
    [](const ::testing::TestParamInfo<PhaseCase>& p) { return std::string(p.param.label); });

// The frame is the delay times 60: 0.5 s gives frame 30. A delay of 0 or below never swaps back.
struct SwapCase {
    float changeBackDelay;
    int changeBackFrame;  // -1: never
};

class SpriteSwap : public Character, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(SpriteSwap, SwapsAtThePhaseStartAndBackOnlyAfterAPositiveDelay) {
    hero->isNeedChangeSprite_Success = true;
    hero->time_changeBack_Success = GetParam().changeBackDelay;
    hero->PlaySuccessAni();
    EXPECT_FALSE(Active("Calm"));
    EXPECT_TRUE(Active("Happy"));
    // 120 frames run well past the longest delay, which ends at frame 60. This shows that the
    // sprites stay swapped back, and that the cases without a positive delay never do so.
    for (int frame = 1; frame <= 120; ++frame) {
        tw.Step();
        const bool back = GetParam().changeBackFrame >= 0 && frame >= GetParam().changeBackFrame;
        // ASSERT stops at the first wrong frame, where EXPECT would repeat the failure for each
        // frame after it.
        ASSERT_EQ(Active("Calm"), back) << "frame " << frame;
        ASSERT_EQ(Active("Happy"), !back) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Delays, SpriteSwap,
                         ::testing::Values(SwapCase{-1.0f, -1}, SwapCase{0.0f, -1}, SwapCase{0.5f, 30},
                                           SwapCase{1.0f, 60}));

// No swap flag is set here, so playing three phases in a row must leave the sprites as the fixture
// has them.
TEST_F(Character, APhaseWithoutItsSwapFlagLeavesTheSpritesAlone) {
    hero->PlaySuccessAni();
    hero->PlayBeforeFaileAni();
    hero->PlayFailAni();
    EXPECT_TRUE(Active("Calm"));
    EXPECT_FALSE(Active("Happy") || Active("Sad"));
}

// Each sprite's object is switched in list order, the second list last.
TEST_F(Character, ASpriteInBothSwapListsEndsAsTheSecondListSays) {
    auto& calm = *tw.Get<engine::SpriteRenderer>("Stage/Calm");
    auto& sad = *tw.Get<engine::SpriteRenderer>("Stage/Sad");
    const SpineController::SpriteList current{&calm, &sad};
    const SpineController::SpriteList change{&sad};
    // With true, the first list is switched off and then the second on, so Sad goes off and comes
    // back on. With false, the first list goes on and the second off, so Sad ends hidden. Changing
    // the order of the two loops would reverse both results for Sad.
    SpineController::CurrAndChangeActiveControl(current, change, true);
    EXPECT_FALSE(Active("Calm"));
    EXPECT_TRUE(Active("Sad"));
    SpineController::CurrAndChangeActiveControl(current, change, false);
    EXPECT_TRUE(Active("Calm"));
    EXPECT_FALSE(Active("Sad"));
}

// The delay is a pointer to member because the phases keep their sound delays in different fields.
// A row may also set a field that its phase does not use, to show that it has no effect.
struct SoundCase {
    const char* label;
    std::function<void(SpineController&)> play;
    float SpineController::*delay;
    float delaySeconds;
    int frame;  // -1: never
};

class PhaseSound : public Character, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(PhaseSound, PlaysThePhaseClipAfterItsDelayOrNotAtAll) {
    const SoundCase& c = GetParam();
    // The log has to exist before the phase is played, or a sound made by the call itself would be
    // missed.
    level_test::EffectLog effects(*audio);
    hero->*c.delay = c.delaySeconds;
    c.play(*hero);
    for (int frame = 0; frame <= 60; ++frame) {
        // Frame 0 is looked at without a step, right after the call. A delay of 0 must still be
        // silent there and play in frame 1.
        if (frame > 0) tw.Step();
        // Taking the log in each frame leaves only the sounds made since the last look, so a clip
        // that plays twice fails in the later frame.
        const auto played = effects.Take();
        if (frame == c.frame) {
            EXPECT_EQ(played, std::vector<std::string>{"Audio/Hit"}) << "frame " << frame;
        } else {
            EXPECT_TRUE(played.empty()) << "frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Delays, PhaseSound,
    ::testing::Values(
        SoundCase{"SuccessNextFrame", [](SpineController& s) { s.PlaySuccessAni(); },
                  &SpineController::time_playSound_Success, 0.0f, 1},
        SoundCase{"SuccessNever", [](SpineController& s) { s.PlaySuccessAni(); },
                  &SpineController::time_playSound_Success, -1.0f, -1},
        SoundCase{"BeforeSuccessHalfSecond", [](SpineController& s) { s.PlayBeforeSuccessAni(); },
                  &SpineController::time_playSound_beforeSuccess, 0.5f, 30},
        SoundCase{"FailedQuarterSecond", [](SpineController& s) { s.PlayFailAni(); },
                  &SpineController::time_playSound_Failed, 0.25f, 15},
        // The before-failed phase has no sound of its own, whatever the others say.
        SoundCase{"BeforeFailedHasNone", [](SpineController& s) { s.PlayBeforeFaileAni(); },
                  &SpineController::time_playSound_Failed, 0.0f, -1}),
    [](const ::testing::TestParamInfo<SoundCase>& p) { return std::string(p.param.label); });

// The expected place is direction * duration * 5, so direction 2 for 0.5 s ends at 5.0. The
// direction is a factor and not just a sign, and 0 keeps the hero in place while the walk still
// runs its time.
struct WalkCase {
    int direction;
    float duration;
    float expectedX;  // after two seconds, at walkSpeed 5
};

class Walking : public Character, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Walking, LastsThePhaseDurationAtSpeedTimesDirection) {
    const WalkCase c = GetParam();
    hero->isWalkToRightPositive = c.direction;
    hero->isNeedReallyWalk_beforeFailed_1 = true;
    hero->aniBeforeFailedAniTime_1 = c.duration;
    hero->PlayBeforeFaileAni_1();
    // The walk is switched on by the call itself, before any frame has run.
    EXPECT_TRUE(hero->isNeedWalk);
    // Two seconds outlast the longest walk of 1 s, so the position also shows that the hero stops
    // moving once the flag is cleared.
    tw.Step(120);
    EXPECT_FALSE(hero->isNeedWalk);
    EXPECT_NEAR(HeroPosition().x, c.expectedX, 1e-4f);
    EXPECT_FLOAT_EQ(HeroPosition().y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, Walking,
                         ::testing::Values(WalkCase{1, 0.5f, 2.5f}, WalkCase{-1, 0.5f, -2.5f}, WalkCase{2, 0.5f, 5.0f},
                                           WalkCase{0, 0.5f, 0.0f}, WalkCase{1, 1.0f, 5.0f},
                                           WalkCase{1, -1.0f, 5.0f / 60.0f},   // one frame only
                                           WalkCase{1, 0.0f, 5.0f / 60.0f}));

// The first walk's timer is due at frame 30. The second walk starts at frame 12 and would last
// until frame 72 by its own timer, but both timers clear the same flag, so it ends at frame 30
// too.
TEST_F(Character, AnEarlierWalkTimerAlsoEndsALaterWalk) {
    hero->isNeedReallyWalk_beforeSuccess = true;
    hero->aniBeforeSuccessAniTime = 0.5f;
    hero->isNeedReallyWalk_Success = true;
    hero->successAniTime = 1.0f;
    hero->PlayBeforeSuccessAni();
    tw.Step(12);
    hero->PlaySuccessAni();
    tw.Step(18);  // the first timer fires at 0.5 s
    EXPECT_FALSE(hero->isNeedWalk);
    // This runs on to frame 90, past the second timer as well. The hero has still walked for only
    // 30 frames, which is 2.5 units.
    tw.Step(60);
    EXPECT_NEAR(HeroPosition().x, 30 * 5.0f / 60.0f, 1e-4f);
}

// When both flags are set the fall takes the place of the walk. The phase's 0.5 s does not end it:
// after 120 frames at speed 3 the hero is 6 units down and still falling.
TEST_F(Character, AFallingFailedPhaseDropsStraightDownForGood) {
    hero->isNeedReallyWalk_Failed = true;
    hero->isNeedReallyFall_Failed = true;
    hero->failAniTime = 0.5f;
    hero->fallSpeed = 3.0f;
    hero->PlayFailAni();
    EXPECT_FALSE(hero->isNeedWalk);
    EXPECT_TRUE(hero->isNeedFall);
    tw.Step(120);
    EXPECT_FLOAT_EQ(HeroPosition().x, 0.0f);
    EXPECT_NEAR(HeroPosition().y, -6.0f, 1e-3f);
    EXPECT_TRUE(hero->isNeedFall);
}

// The expected time is a length divided by walkSpeed, with base added to the height first: (6 + 6)
// / 3 = 4 s. The width alone gives 9 / 3 = 3 s. base1 is 0 in each row, so the table does not show
// its effect.
struct WalkLengthCase {
    bool walk;
    bool byHeight;  // Ladder: 6 high
    bool byWidth;   // Bridge: 9 wide
    float base;
    float base1;
    float expected;  // walkSpeed 3, editor value 10
};

class WalkLength : public Character, public ::testing::WithParamInterface<WalkLengthCase> {};

TEST_P(WalkLength, TimesTheBeforeFailedWalkAcrossTheMeasuredSprites) {
    const WalkLengthCase c = GetParam();
    hero->isNeedReallyWalk_beforeFailed_0 = c.walk;
    hero->isNeedWalkTimeBaseLength_height = c.byHeight;
    hero->isNeedWalkTimeBaseLength_width = c.byWidth;
    hero->walkLength_baseNeed = c.base;
    hero->walkLength_baseNeed_1 = c.base1;
    hero->walkSpeed = 3.0f;
    // Ten is larger than any computed time, so a result of 10 means the value was left alone. It
    // also shows that a computed time replaces the preset one even when it is shorter.
    hero->aniBeforeFailedAniTime_0 = 10.0f;
    hero->InitSomeValueWhenFailedOrSuccess();
    EXPECT_FLOAT_EQ(hero->aniBeforeFailedAniTime_0, c.expected);
}

// With both size flags set the longer time wins. The first two rows differ only in base, which
// changes the winner from the width to the height.
INSTANTIATE_TEST_SUITE_P(
    Table, WalkLength,
    ::testing::Values(WalkLengthCase{true, true, true, 0, 0, 3.0f},    // the width's 3 s beats the height's 2 s
                      WalkLengthCase{true, true, true, 6, 0, 4.0f},    // the height's 4 s beats the width's 3 s
                      WalkLengthCase{true, true, false, 3, 0, 3.0f},   // height alone
                      WalkLengthCase{true, false, true, 0, 0, 3.0f},   // width alone, even below the editor's 10
                      WalkLengthCase{true, false, false, 0, 0, 10.0f},  // no size flag: the editor's value
                      WalkLengthCase{false, true, true, 0, 0, 10.0f}));  // no walk: nothing computed

TEST_F(Character, WalkLengthFollowsTheSpriteAsTheBarLeftIt) {
    hero->isNeedReallyWalk_beforeFailed_0 = true;
    hero->isNeedWalkTimeBaseLength_width = true;
    // The size is changed after the stage was built, so the result must come from the sprite as it
    // is when the outcome begins: 4 wide at the fixture's speed of 5 gives 0.8 s.
    tw.Get<engine::SpriteRenderer>("Stage/Bridge")->SetSize({4.0f, 1.0f});
    hero->InitSomeValueWhenFailedOrSuccess();
    EXPECT_FLOAT_EQ(hero->aniBeforeFailedAniTime_0, 4.0f / 5.0f);
}

// frames gives the frame in which each expected animation starts, and skipped lists the lead-ins
// that must not play at all.
struct PerformanceCase {
    bool success;
    bool first;
    bool second;
    std::map<std::string, int> frames;
    std::vector<std::string> skipped;
};

// A reacting character plays its whole outcome by itself, from its own durations.
class WholePerformance : public Character, public ::testing::WithParamInterface<PerformanceCase> {};

TEST_P(WholePerformance, PlaysTheEnabledLeadInsThenTheOutcome) {
    const PerformanceCase c = GetParam();
    // The success and failure flags are set alike, as are the durations below, so a row needs just
    // one pair of switches whichever outcome it plays.
    hero->isPlayAniBeforeSuccess = hero->isPlayAniBeforeFailed_0 = c.first;
    hero->isPlayAniBeforeSuccess_1 = hero->isPlayAniBeforeFailed_1 = c.second;
    hero->aniBeforeSuccessAniTime = hero->aniBeforeFailedAniTime_0 = 0.25f;
    hero->aniBeforeSuccessAniTime_1 = hero->aniBeforeFailedAniTime_1 = 0.5f;
    // Starting from idle makes sure that an animation seen at frame 0 was set by the outcome and
    // was not already playing.
    hero->PlayIdleAni();
    if (c.success) {
        hero->PlayAni_Other_Success();
    } else {
        hero->PlayAni_Other_Failed();
    }
    // 60 frames are enough to reach the latest start in the table, at frame 45.
    const auto starts = StartFrames(60);
    for (const auto& [animation, frame] : c.frames) {
        // This must stop the test when the key is missing, because at() on the next line would
        // throw.
        ASSERT_TRUE(starts.count(animation)) << animation << " never played";
        EXPECT_EQ(starts.at(animation), frame) << animation;
    }
    for (const std::string& animation : c.skipped) EXPECT_FALSE(starts.count(animation)) << animation;
}

// The first lead-in lasts 15 frames and the second 30, so with both enabled the outcome starts at
// 45. With only the second enabled it moves up to frame 0 and the outcome follows at 30.
INSTANTIATE_TEST_SUITE_P(
    Table, WholePerformance,
    ::testing::Values(PerformanceCase{false, false, false, {{"lose", 0}}, {"flead0", "flead1"}},
                      PerformanceCase{false, true, false, {{"flead0", 0}, {"lose", 15}}, {"flead1"}},
                      PerformanceCase{false, true, true, {{"flead0", 0}, {"flead1", 15}, {"lose", 45}}, {}},
                      PerformanceCase{true, false, true, {{"lead1", 0}, {"win", 30}}, {"lead0"}},
                      PerformanceCase{true, true, true, {{"lead0", 0}, {"lead1", 15}, {"win", 45}}, {}}));

TEST_F(Character, OffersTimeScaleMirrorDrawOrderAndSlotPositions) {
    auto* skeleton = tw.Get<engine::SkeletonAnimation>("Stage/Hero");
    hero->SetAniMationTimeScale(0.5f);
    hero->SetSkeletonXValue(-1.0f);
    hero->ModifySpineAniOrder(12);
    EXPECT_FLOAT_EQ(skeleton->timeScale, 0.5f);
    EXPECT_FLOAT_EQ(skeleton->skeleton().scaleX, -1.0f);
    EXPECT_EQ(skeleton->sortingOrder, 12);

    // The mirroring is undone before the slot is read, as it would put the hand on the hero's
    // other side. Unmirrored, the slot is (1.5, 2) from the hero, so a hero at (2, 1) has its hand
    // at (3.5, 3).
    hero->SetSkeletonXValue(1.0f);
    hero->node().SetPosition({2.0f, 1.0f, 0.0f});
    tw.Step();
    const engine::Vec3 hand = hero->GetSlotPos("handSlot");
    EXPECT_NEAR(hand.x, 3.5f, 1e-4f);
    EXPECT_NEAR(hand.y, 3.0f, 1e-4f);
}

TEST_F(Character, AControllerWithoutASkeletonReportsItOnceAndKeepsGoing) {
    auto* prop = tw.Get<SpineController>("Stage/Prop");
    prop->PlayIdleAni();
    prop->PlaySuccessAni();
    prop->ModifySpineAniOrder(4);
    int reports = 0;
    // The records are counted because a plain Contains would also pass if each of the three calls
    // had reported the missing skeleton.
    for (const engine::LogRecord& record : tw.logs().Records()) {
        if (record.message.find("no SkeletonAnimation") != std::string::npos) ++reports;
    }
    EXPECT_EQ(reports, 1);
    // Without a skeleton there is no slot to find, so the position of the object itself is
    // returned.
    EXPECT_EQ(prop->GetSlotPos("hand"), prop->node().position());
}

}  // namespace
