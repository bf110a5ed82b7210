// The outcome of a release, measured from the release with a fixed frame time: when the verdict
// shows, when the level changes, and every step of the change that follows.
#include <algorithm>
#include <string>
#include <vector>

#include "animation/SpineController.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/flow/FlowTestSupport.h"

namespace {

using flow_test::ExpectNear;
using flow_test::FlowTest;
using flow_test::kDt;
using flow_test::kFrameTol;

using EventList = std::vector<std::pair<std::string, std::string>>;

class OutcomeTest : public FlowTest {
protected:
    // Plays the level up to its first selection phase, chooses the option and releases the bar.
    void ChooseAndRelease(bool right, float bar) {
        // The selection opens 0.5 s after entering, so 0.6 s leaves a few frames to spare. The
        // second wait equals the camera time given to OnSelectRight, so the camera is at the
        // option's stage when the bar is released.
        flow().EnterGameFromBeforeGame();
        StepSeconds(0.6f);
        flow().OnSelectRight(right, 0.5f);
        StepSeconds(0.5f);
        // Taken just before the release and with no frame in between, so Since() counts from the
        // moment OnDragOver runs.
        releasedAt = tw.world().time();
        level().OnDragOver(bar);
    }
    [[nodiscard]] double Since() const { return tw.world().time() - releasedAt; }
    [[nodiscard]] bool RightMark() { return Active("Hud/Effects/Marks/Right"); }
    [[nodiscard]] bool WrongMark() { return Active("Hud/Effects/Marks/Wrong"); }

    double releasedAt = 0.0;
};

// One row of the success timeline. A markDelay of −1 leaves the mark undelayed. logLine is read
// only for the percentage cases, so the others leave it empty.
struct SuccessCase {
    const char* name;
    float play;        // the character's success animation, seconds
    bool percent;      // isNeedShowProgressAni_right
    float markDelay;   // isNeedWaitRightWrongAni_right_time
    double mark;       // expected, seconds after the release
    double change;     // expected start of the level change
    const char* logLine;
};

class SuccessTimelineTest : public OutcomeTest, public ::testing::WithParamInterface<SuccessCase> {};

TEST_P(SuccessTimelineTest, TheMarkAndTheDiamondsThenTheLevelChangeComeWhenTheyShould) {
    const SuccessCase& c = GetParam();
    WriteCatalogue(3, 1);
    Boot(1);
    BuildMain();
    // The level component exists only after BuildMain, and its values must be set before the
    // release, which works out the timing from them.
    level().isNeedShowProgressAni_right = c.percent;
    level().isNeedWaitRightWrongAni_right_time = c.markDelay;
    level().spineControl_right->successAniTime = c.play;
    // The play length goes to the switchable log: on for the percentage cases only.
    quorvin::DebugTool::isNeedPopLog = c.percent;
    ChooseAndRelease(true, 0.6f);
    // No frame has run since the release, so the line has to be written by the release itself.
    EXPECT_EQ(tw.logs().Contains(engine::LogLevel::Info, "successAllTime:"), c.percent);
    if (c.percent) {
        EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Info, c.logLine));
    }

    // Both can already be there at the release, before any frame is stepped; that counts as time
    // 0. A value of −1 means not seen yet.
    double mark = RightMark() ? 0.0 : -1.0;
    double diamonds = hud().DiamondsInFlight() > 0 ? 0.0 : -1.0;
    double change = -1.0;
    // Six seconds is well past the latest expected change at about 3.6 s, so a change that does
    // not come ends the loop with −1 instead of hanging the test.
    while (Since() < 6.0 && change < 0.0) {
        tw.Step(1, kDt);
        if (mark < 0.0 && RightMark()) mark = Since();
        if (diamonds < 0.0 && hud().DiamondsInFlight() > 0) diamonds = Since();
        // The saved level goes from 1 to 2 on the frame the change starts, which makes it the
        // marker for that moment.
        if (change < 0.0 && data().LevelID() == 2) change = Since();
    }
    EXPECT_NEAR(mark, c.mark, kFrameTol);
    EXPECT_NEAR(diamonds, c.mark, kFrameTol) << "the diamonds fly with the mark";
    EXPECT_NEAR(change, c.change, kFrameTol);
    if (c.percent) {
        EXPECT_EQ(flow().effectControl->text_progress->text(), "100%");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SuccessTimelineTest,
    ::testing::Values(SuccessCase{"NoPercent", 0.0f, false, -1.0f, 0.0, 1.0, ""},
                      SuccessCase{"Percent", 0.0f, true, -1.0f, 0.6, 1.5, "successAllTime:0"},
                      SuccessCase{"LongPlay", 2.4f, true, -1.0f, 0.6, 2.4, "successAllTime:2.4"},
                      // The remaining wait is zero or less: the change comes one frame after the mark.
                      SuccessCase{"MarkDelay", 2.0f, false, 3.0f, 3.0, 3.0 + kDt, ""},
                      SuccessCase{"MarkDelayPercent", 2.0f, true, 3.0f, 3.6, 3.6 + kDt, "successAllTime:2"}),
    [](const ::testing::TestParamInfo<SuccessCase>& param) { return std::string(param.param.name); });

// One release and the camera position and size it must end at. `final` sets the success and the
// failure flag together.
struct StageCase {
    const char* name;
    bool right;     // the option chosen
    float bar;      // where it is released
    bool final;     // isFinalSuccessCameraNeed and isFinalFailedCameraNeed
    engine::Vec3 at;
    float size;
};

class OutcomeStageTest : public OutcomeTest, public ::testing::WithParamInterface<StageCase> {};

// The over stage follows the option chosen; a final stage, when asked for, takes over from it.
TEST_P(OutcomeStageTest, TheCameraEndsAtTheOutcomesStage) {
    const StageCase& c = GetParam();
    WriteCatalogue(1, 1);
    Boot(1);
    BuildMain();
    // Both flags are set whatever the outcome, so the final cases also show that each outcome goes
    // to its own stage, {3, 0} or {-3, 0}, and not to the other's.
    level().isFinalSuccessCameraNeed = c.final;
    level().isFinalFailedCameraNeed = c.final;
    ChooseAndRelease(c.right, c.bar);
    // Time for the camera to arrive, while a success starts its level change only 1.0 s after the
    // release.
    StepSeconds(0.5f);
    ExpectNear(camera().node().position(), c.at, c.name);
    EXPECT_NEAR(camera().orthographicSize, c.size, 1e-3f);
}

// "MissedRight" releases the right option at 0.2, outside the success range, and still ends at the
// same stage as "Success": without a final stage the option decides, not the verdict.
INSTANTIATE_TEST_SUITE_P(
    Stages, OutcomeStageTest,
    ::testing::Values(StageCase{"Success", true, 0.6f, false, {2, 0, -20}, 7.0f},
                      StageCase{"MissedRight", true, 0.2f, false, {2, 0, -20}, 7.0f},
                      StageCase{"Wrong", false, 0.5f, false, {-2, 0, -20}, 6.0f},
                      StageCase{"SuccessFinal", true, 0.6f, true, {3, 0, -20}, 5.0f},
                      StageCase{"WrongFinal", false, 0.5f, true, {-3, 0, -20}, 4.0f}),
    [](const ::testing::TestParamInfo<StageCase>& param) { return std::string(param.param.name); });

TEST_F(OutcomeTest, ASuccessChangesTheLevelStepByStepAndLeavesOneLevelUnderTheParent) {
    WriteCatalogue(3, 1);
    Boot(1);
    BuildMain();
    engine::Node* old = parent().child(0);
    // The id is kept because the node is destroyed during the change; after that, comparing ids is
    // the way to look for it without touching the old pointer.
    const std::uint64_t oldId = old->id();
    ChooseAndRelease(true, 0.6f);
    StepUntil([this] { return data().LevelID() == 2; }, 2.0f);
    const double p = Since();
    // The later times are measured from P, so a wrong P stops the test here instead of failing
    // each of them.
    ASSERT_NEAR(p, 1.0, kFrameTol);

    // At P: the events, the progress saved, the next level made at the next-level holder.
    EXPECT_EQ(Events(), (EventList{{"Level_start", "00001"}, {"Level_complete", "00001"}, {"Level_start", "00002"}}));
    EXPECT_EQ(engine::PlayerPrefs::Get().GetString("GameMainData").substr(0, 2), "2/");
    engine::Node& holder = *Node("LoadNextLevel");
    ASSERT_EQ(holder.childCount(), 1u);
    engine::Node* fresh = holder.child(0);
    EXPECT_EQ(fresh->name(), "Level_2");
    // The flow already points at the new level while it waits in the holder and the old one is
    // still under the parent.
    EXPECT_EQ(&level().node(), fresh);
    auto* freshLevel = fresh->GetComponent<quorvin::LevelMake>();
    // Set-up comes later in the change, so the flag must still be false here for the loop to time
    // it.
    EXPECT_FALSE(freshLevel->isInitComplete);

    // Each value holds the first frame on which its step was seen, in seconds after P; −1 means it
    // was not seen.
    double slides = -1, setUp = -1, gate = -1, destroyed = -1, reparented = -1, selection = -1;
    const auto oldGone = [&] {
        return std::none_of(parent().children().begin(), parent().children().end(),
                            [&](const auto& c) { return c->id() == oldId; });
    };
    // Ends a little after the last expected step at 1.55 s. All the steps are sampled after the
    // same frame, so their times can be compared with each other.
    while (Since() - p < 1.7) {
        tw.Step(1, kDt);
        const double at = Since() - p;
        // The new level waits at x = 20 and slides towards 0. The small margin keeps rounding from
        // counting as movement.
        if (slides < 0 && fresh->position().x < 20.0f - 1e-4f) slides = at;
        if (setUp < 0 && freshLevel->isInitComplete) setUp = at;
        if (gate < 0 && tw.logs().Contains(engine::LogLevel::Info, "play Inser")) gate = at;
        if (destroyed < 0 && oldGone()) destroyed = at;
        if (reparented < 0 && fresh->parent() == &parent()) reparented = at;
        if (selection < 0 && fresh->Find("TargetA")->activeSelf()) selection = at;
    }
    EXPECT_NEAR(slides, 0.05, kFrameTol);
    EXPECT_NEAR(setUp, 0.25, kFrameTol);
    EXPECT_NEAR(gate, 1.05, kFrameTol);
    // The old level goes 0.05 s before the new one moves in, which is what keeps a single level
    // under the parent.
    EXPECT_NEAR(destroyed, 1.15, kFrameTol);
    EXPECT_NEAR(reparented, 1.20, kFrameTol);
    EXPECT_NEAR(selection, 1.55, kFrameTol);

    ASSERT_EQ(parent().childCount(), 1u);
    EXPECT_EQ(parent().child(0), fresh);
    ExpectNear(fresh->position(), {0, 0, 0}, "the new level at the centre");
    ExpectNear(camera().node().position(), {0, 2, -20}, "enter-game camera");
    EXPECT_EQ(holder.childCount(), 0u);
    const auto events = Events();
    // The interstitial is counted once and for level 1, the one completed, although the saved
    // progress is already 2.
    EXPECT_EQ(std::count(events.begin(), events.end(), std::make_pair(std::string("Interstitial_begin"), std::string("00001"))), 1);
    EXPECT_EQ(Node("Hud/Select_0")->child(0)->name(), "select_2_0");
}

TEST_F(OutcomeTest, AFailureReplaysTheSameLevelWithoutProgressEventsOrBackgroundChange) {
    WriteCatalogue(3, 1);
    Boot(2);
    BuildMain();
    // A colour unlike the template's, whose blue is 0.6, so the checks at the end would notice if
    // the replay applied the level's colour again.
    tw.Get<engine::SpriteRenderer>("Main/Background")->SetColor({0.1f, 0.2f, 0.3f, 1.0f});
    level().isNeedShowProgressAni_wrong = true;
    level().spineControl_wrong->failAniTime = 0.4f;
    const int coins = data().CoinAllNum();
    engine::Node* old = parent().child(0);
    const std::uint64_t oldId = old->id();
    // Lets the "Level_start" due at 1 s go out before the release, so that any further event in
    // the list checked below would come from the failure.
    StepSeconds(1.1f);  // the first "Level_start"
    quorvin::DebugTool::isNeedPopLog = false;
    ChooseAndRelease(false, 0.7f);

    const double mark = StepUntil([this] { return WrongMark(); }, 2.0f);
    // The wrong mark waits 0.6 s for the percentage, as the right one does in the success cases.
    EXPECT_NEAR(Since(), 0.6, kFrameTol);
    ASSERT_GE(mark, 0.0);
    EXPECT_EQ(flow().effectControl->text_progress->text(), "0%") << "the wrong option scores 0";
    // The wide tolerance of 0.2 accepts a camera that has not quite settled at this moment.
    ExpectNear(camera().node().position(), {-2, 0, -20}, "wrong-option-over camera", 0.2f);
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Info, "processTime:1.5")) << "written with the log switch off";

    StepUntil([this] { return Node("LoadThisLevel")->childCount() == 1; }, 2.0f);
    // The change starts at the 1.5 s that the log line gave; the 0.4 s failure animation is
    // shorter and does not move it.
    EXPECT_NEAR(Since(), 1.5, kFrameTol);
    engine::Node* fresh = Node("LoadThisLevel")->child(0);
    EXPECT_EQ(fresh->name(), "Level_2");
    // Looks in the middle of the slide, while both copies exist. The old node is read here for the
    // last time; after the next wait only its id is used.
    StepSeconds(0.3f);
    EXPECT_GT(old->position().y, 0.0f) << "the failed level leaves upwards";
    EXPECT_GT(fresh->position().y, -30.0f) << "the fresh copy comes in from below";
    StepSeconds(1.0f);

    ASSERT_EQ(parent().childCount(), 1u);
    // Both copies are called "Level_2", so the id is what shows that the level was replaced and
    // not reused.
    EXPECT_NE(parent().child(0)->id(), oldId);
    EXPECT_EQ(parent().child(0), fresh);
    ExpectNear(fresh->position(), {0, 0, 0}, "the fresh copy at the centre");
    EXPECT_EQ(data().LevelID(), 2);
    EXPECT_EQ(data().CoinAllNum(), coins);
    // The whole list is compared, so a "Level_complete", a second "Level_start" or an interstitial
    // event would each fail the test.
    EXPECT_EQ(Events(), (EventList{{"Level_start", "00002"}}));
    const engine::Color bg = tw.Get<engine::SpriteRenderer>("Main/Background")->color();
    EXPECT_FLOAT_EQ(bg.r, 0.1f);
    EXPECT_FLOAT_EQ(bg.b, 0.3f);
    EXPECT_FALSE(tw.logs().Contains(engine::LogLevel::Info, "successAllTime:"));
}

TEST_F(OutcomeTest, TheLastCatalogueLevelWrapsToTheFirstTemplate) {
    WriteCatalogue(16, 101);
    Boot(16);
    BuildMain();
    ASSERT_EQ(parent().child(0)->name(), "Level_116");
    ChooseAndRelease(true, 0.6f);
    // The change starts at 1.0 s and the new level is under the parent at about 2.2 s, so 2.5 s
    // sees it finished.
    StepSeconds(2.5f);
    EXPECT_EQ(data().LevelID(), 17);
    ASSERT_EQ(parent().childCount(), 1u);
    EXPECT_EQ(parent().child(0)->name(), "Level_101");
    const auto events = Events();
    // Searches for single events instead of comparing the list, because the interstitial's event
    // is recorded during the same change.
    EXPECT_NE(std::find(events.begin(), events.end(), std::make_pair(std::string("Level_complete"), std::string("00016"))),
              events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), std::make_pair(std::string("Level_start"), std::string("00017"))),
              events.end());
    // The diamonds of the reward have landed.
    EXPECT_EQ(data().CoinAllNum(), hud().getDiaNum);
}

TEST_F(OutcomeTest, ATwoPairLevelGoesOnWithItsSecondPairWithoutProgressOrReward) {
    WriteCatalogue(1, 1, "flow/level_two_pair.json");
    Boot(1);
    BuildMain();
    // Kept for comparison: the second pair is another definition reached through theNextLevelMake,
    // and the level itself stays in the scene.
    quorvin::LevelMake* first = &level();
    ChooseAndRelease(true, 0.6f);
    StepUntil([this] { return RightMark(); }, 1.0f);
    EXPECT_FALSE(Active("Hud/Effects/Marks/Burst")) << "no success effect between the pairs";
    // Checked on the frame the mark appears, which is when the diamonds of an ordinary success
    // would set off.
    EXPECT_EQ(hud().DiamondsInFlight(), 0);

    // After the 1 s wait the second definition takes over; its pair opens 0.55 s later.
    StepUntil([&] { return flow().currentLevelMake != first; }, 2.0f);
    EXPECT_NEAR(Since(), 1.0, kFrameTol);
    EXPECT_EQ(&level(), first->theNextLevelMake);
    // Pair 1 uses items 2 and 3, where pair 0 uses 0 and 1. The child count is tested first
    // because the slot can be empty while the pairs are exchanged.
    StepUntil([this] { return Node("Hud/Select_0")->childCount() == 1 &&
                              Node("Hud/Select_0")->child(0)->name() == "select_1_2"; }, 1.0f);
    EXPECT_NEAR(Since(), 1.55, kFrameTol);
    EXPECT_EQ(Node("Hud/Select_1")->child(0)->name(), "select_1_3");
    EXPECT_EQ(hud().dragCheck->levelMake, &level());

    // One more second gives a late reward, event or level change time to show before the checks
    // that nothing of the kind happened.
    StepSeconds(1.0f);
    EXPECT_EQ(data().LevelID(), 1);
    EXPECT_EQ(data().CoinAllNum(), 0);
    EXPECT_EQ(Events(), (EventList{{"Level_start", "00001"}}));
    EXPECT_EQ(parent().childCount(), 1u);
}

TEST_F(OutcomeTest, EveryChangeLeavesExactlyOneLevelUnderTheParent) {
    WriteCatalogue(2, 1);
    Boot(1);
    BuildMain();
    // A win, a miss on the right option, the wrong option and another win, so both kinds of change
    // follow each other in one scene. Two wins take the progress from 1 to 3, and the two failures
    // leave it alone.
    const std::vector<std::pair<bool, float>> releases = {{true, 0.6f}, {true, 0.2f}, {false, 0.5f}, {true, 0.6f}};
    for (const auto& [right, bar] : releases) {
        flow().OnSelectRight(right, 0.5f);
        StepSeconds(0.5f);
        level().OnDragOver(bar);
        // Covers the longest path: the change starts at 1.0 or 1.5 s and its steps take about 1.5
        // s more, so the next release starts with no outcome running.
        StepSeconds(3.5f);
        ASSERT_EQ(parent().childCount(), 1u);
        EXPECT_EQ(Node("LoadNextLevel")->childCount(), 0u);
        EXPECT_EQ(Node("LoadThisLevel")->childCount(), 0u);
        EXPECT_EQ(&level().node(), parent().child(0));
        EXPECT_FALSE(flow().IsOutcomeRunning());
    }
    EXPECT_EQ(data().LevelID(), 3);
}

}  // namespace

namespace {

// A save at the edge of the 32-bit counts: the next win keeps both at the limit instead of wrapping.
TEST_F(OutcomeTest, AWinAtTheEdgeOfTheCountsSaturatesTheLevelAndTheDiamonds) {
    constexpr int kMax = 2147483647;
    WriteCatalogue(16, 101);
    Boot(kMax);
    BuildMain();
    // Set after the start-up, since Boot saves zero coins. Only 50 are left below the limit, so
    // the reward has to be cut short to end exactly on it.
    data().SetCoinAllNum(kMax - 50);
    ChooseAndRelease(true, 0.6f);
    StepSeconds(2.5f);
    EXPECT_EQ(data().LevelID(), kMax);
    EXPECT_EQ(data().CoinAllNum(), kMax);
    // The level is the first field and the coins the second; the saved text must hold the limited
    // values too, not just the ones in memory.
    EXPECT_EQ(engine::PlayerPrefs::Get().GetString("GameMainData"), "2147483647/2147483647/0/0/0");
}

}  // namespace
