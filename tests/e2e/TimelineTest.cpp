// The event timeline of level 1 played by the bot, against the documented timings: the percentage
// counts from the release, the mark 0.6 s after it, the level change at the play's end (at least
// 1.5 s with the percentage display), the old level gone and the options open again after the slide.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestWorld.h"
#include "tests/support/TimelineRun.h"

namespace {

using testing_support::RunWithTimeline;
using testing_support::TimelineRun;
using nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;

double T(const json& e) { return e.is_null() ? -1.0 : e["t"].get<double>(); }

// Level 1's character walks for 2.2 s and cheers for 1.0 s on a success; on a failure it walks
// for 0.6 s and falls for 1.2 s; the percentage display runs for both.
TEST(Timeline, ALevel1SuccessFollowsTheDocumentedTimings) {
    testing_support::TempDir dir;
    const TimelineRun run = RunWithTimeline("--autoplay 2", dir.path());
    ASSERT_EQ(run.result.exitCode, 0) << run.result.stderrText;

    ASSERT_FALSE(run.First("bar_released").is_null());
    const double release = T(run.First("bar_released"));
    EXPECT_EQ(run.First("option_chosen")["right"], true);
    EXPECT_NEAR(T(run.First("percent_text", release)), release, 1e-6) << "the count-up starts with the release";
    EXPECT_EQ(run.All("percent_text").back()["text"], "100%");
    const json mark = run.First("mark_shown", release);
    EXPECT_EQ(mark["mark"], "right");
    // The mark waits for the 2.2 s walk: its 1.7 s delay, then the count-up's 0.6 s lead.
    EXPECT_NEAR(T(mark) - release, 1.7 + 0.6, kFrame + 1e-6);

    const json next = run.First("level_created", release);
    ASSERT_FALSE(next.is_null());
    EXPECT_EQ(next["levelId"], 2);
    const double change = T(next);
    // The 2.2 s walk, then a 2.2 s cheer that outlasts the mark and its glow.
    EXPECT_NEAR(change - release, 2.2 + 2.2, kFrame + 1e-6) << "the level changes when the character's play ends";
    EXPECT_GE(change - release, 1.5);
    EXPECT_EQ(run.First("progress", release)["levelId"], 2);
    EXPECT_NEAR(T(run.First("progress", release)), change, 1e-6);
    EXPECT_EQ(run.First("analytics", release)["name"], "Level_complete");

    // The slide (1.0 s from P + 0.05), then the old level goes at P + 1.15, the options at P + 1.55.
    EXPECT_NEAR(T(run.First("level_destroyed", change)) - change, 1.15, kFrame + 1e-6);
    EXPECT_NEAR(T(run.First("selection_opened", change)) - change, 1.55, kFrame + 1e-6);
    EXPECT_EQ(run.All("diamonds").back()["total"], 50 + 2 * 200);
}

TEST(Timeline, ALevel1FailureReplaysAFreshCopyAndKeepsTheProgress) {
    testing_support::TempDir dir;
    const TimelineRun run = RunWithTimeline("--autoplay 1 --autoplay-accuracy 0 --autoplay-seed 3 --seconds 12", dir.path());
    ASSERT_EQ(run.result.exitCode, 0) << run.result.stderrText;
    EXPECT_EQ(run.summary["completed"], 0);
    EXPECT_GE(run.summary["failures"].get<int>(), 1);

    const double release = T(run.First("bar_released"));
    ASSERT_GT(release, 0.0);
    const json mark = run.First("mark_shown", release);
    EXPECT_EQ(mark["mark"], "wrong");
    // The mark waits for the 0.6 s walk to the edge: a 0.1 s delay, then the count-up's 0.6 s lead.
    EXPECT_NEAR(T(mark) - release, 0.1 + 0.6, kFrame + 1e-6);

    const json replay = run.First("level_created", release);
    ASSERT_FALSE(replay.is_null());
    EXPECT_EQ(replay["levelId"], 1) << "a failure replays the same level";
    EXPECT_EQ(replay["template"], "Level_1");
    const double change = T(replay);
    EXPECT_GE(change - release, 1.5 - 1e-6);
    // The same character fails either way: a 0.6 s walk, then a 1.2 s fall.
    EXPECT_NEAR(change - release, 1.8, kFrame + 1e-6);
    if (run.First("option_chosen")["right"] == false) {
        EXPECT_EQ(run.First("percent_text", release)["text"], "0%") << "the wrong item shows 0 percent";
    }
    EXPECT_NEAR(T(run.First("level_destroyed", change)) - change, 1.15, kFrame + 1e-6);
    EXPECT_NEAR(T(run.First("selection_opened", change)) - change, 1.55, kFrame + 1e-6);

    EXPECT_TRUE(run.First("progress", release).is_null()) << "a failure does not move the progress";
    for (const json& a : run.All("analytics")) EXPECT_EQ(a["name"], "Level_start") << "a failure sends nothing";
    EXPECT_EQ(run.All("diamonds").back()["total"], 50);
}

}  // namespace
