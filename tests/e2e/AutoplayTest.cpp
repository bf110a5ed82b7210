// The player bot through the executable: it completes the shipped levels, fails and retries at a
// lower accuracy (a fresh copy each time, the progress kept), earns the hint through a rewarded
// video on a simulated phone, and plays every bar kind and a two-pair level of a generated catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/tools/ContentValidator.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TimelineRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::RunWithTimeline;
using testing_support::TimelineRun;

// Runs the executable with the player bot and judges each run by its exit code, its closing
// summary and the events in its timeline. Some tests play the shipped assets, others a changed
// copy in a temporary directory, and the rest check refused options. Repeat runs start in a fresh
// directory, because saved progress would change where they begin. Count tallies the events whose
// text field equals a value: an event without the field counts as empty text, while a field that
// is not text makes the JSON library throw.
int Count(const TimelineRun& run, const std::string& event, const std::string& key, const std::string& value) {
    int n = 0;
    for (const json& e : run.All(event)) n += e.value(key, "") == value ? 1 : 0;
    return n;
}

TEST(Autoplay, CompletesEveryShippedLevelAtFullAccuracy) {
    testing_support::TempDir dir;
    // The number of levels comes from the validator, so the expectations follow the shipped
    // catalogue. With three levels they are three completions, level id 4 and 50 + 200 * 3 = 650
    // diamonds.
    const int levels = app::ValidateContent(QUORVIN_SOURCE_ASSETS).levels;
    ASSERT_GE(levels, 1);
    const TimelineRun run = RunWithTimeline("--autoplay " + std::to_string(levels), dir.path());
    ASSERT_EQ(run.result.exitCode, 0) << run.result.stderrText;
    EXPECT_EQ(run.summary["completed"], levels) << run.result.stdoutText;
    EXPECT_EQ(run.summary["failures"], 0);
    EXPECT_EQ(run.summary["levelId"], levels + 1);
    EXPECT_EQ(run.summary["diamonds"], 50 + 200 * levels) << "first-run diamonds and the HUD's reward per level";
}

TEST(Autoplay, MissesAtHalfAccuracyAndRetriesAFreshCopyRepeatably) {
    testing_support::TempDir dir;
    const std::string args = "--autoplay 3 --autoplay-accuracy 0.5 --autoplay-seed 7";
    const TimelineRun run = RunWithTimeline(args, dir.path(), "a.jsonl");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.stderrText;
    EXPECT_EQ(run.summary["completed"], 3);
    const int failures = run.summary["failures"].get<int>();
    EXPECT_GE(failures, 1) << "seed 7 misses at least once";
    // An attempt ends in either a completion or a failure, so two failures on the way to three
    // completions make five attempts.
    EXPECT_EQ(run.summary["attempts"].get<int>(), 3 + failures);

    // Each failure brings a fresh copy of the same level; each success the next level id.
    int replays = 0;
    // Starts at 0 so that the first level, id 1, passes as the next id. The ids 1, 1, 2 count one
    // replay, while a jump from 1 to 3 or a step back fails the check.
    int lastId = 0;
    for (const json& created : run.All("level_created")) {
        const int id = created["levelId"].get<int>();
        if (id == lastId) ++replays;
        EXPECT_TRUE(id == lastId || id == lastId + 1) << created.dump();
        lastId = id;
    }
    EXPECT_EQ(replays, failures);
    EXPECT_EQ(Count(run, "mark_shown", "mark", "wrong"), failures);
    // The last saved progress is one past the third completed level.
    EXPECT_EQ(run.All("progress").back()["levelId"], 4);

    testing_support::TempDir again;
    // Compares the whole file byte for byte, so a wall-clock time or an unseeded choice in an
    // event would show up here.
    EXPECT_EQ(RunWithTimeline(args, again.path(), "a.jsonl").timelineBytes, run.timelineBytes)
        << "the same run writes the same timeline";
}

TEST(Autoplay, EarnsTheHintOnASimulatedPhoneOncePerVideoAndRepeatably) {
    testing_support::TempDir dir;
    const std::string args = "--autoplay 2 --platform android --ads-fill 1 --autoplay-hints 1";
    const TimelineRun run = RunWithTimeline(args, dir.path());
    ASSERT_EQ(run.result.exitCode, 0) << run.result.stderrText;
    EXPECT_EQ(run.summary["completed"], 2);
    const json bar = run.First("bar_shown");
    // Stops here if no bar was shown, since its time is read further down.
    ASSERT_FALSE(bar.is_null());
    for (const json& shown : run.All("bar_shown")) EXPECT_EQ(shown["tip"], true) << "the hint shows the tip marker";
    // Two levels with one hint each make two videos, and the counts of starts and completions must
    // agree.
    EXPECT_EQ(Count(run, "analytics", "name", "RV_start"), 2) << "one video per hint";
    EXPECT_EQ(Count(run, "analytics", "name", "RV_complete"), 2);
    EXPECT_EQ(Count(run, "ad", "result", "VedioSkip"), 2);
    EXPECT_LT(run.First("analytics")["t"].get<double>(), bar["t"].get<double>());

    testing_support::TempDir again;
    EXPECT_EQ(RunWithTimeline(args, again.path()).timelineBytes, run.timelineBytes)
        << "ad latency and length run on the game clock";
}

// A copy of the shipped assets with level 1 varied into one level per bar kind and a two-pair level.
class GeneratedCatalogue : public ::testing::Test {
protected:
    GeneratedCatalogue() {
        fs::copy(QUORVIN_SOURCE_ASSETS, assets(), fs::copy_options::recursive);
        // Only level 1 stays: the generated catalogue replaces the shipped one, and a template that
        // no position plays is a validation fault.
        for (const char* folder : {"Prefab/Level", "Prefab/Select"}) {
            for (const fs::directory_entry& e : fs::directory_iterator(assets() / folder)) {
                const std::string name = e.path().filename().string();
                // The trailing underscore matters: "select_1_0.json" stays, but "select_10_0.json"
                // goes, because a bare "select_1" would match both.
                if (name != "Level_1.json" && name.rfind("select_1_", 0) != 0) fs::remove(e.path());
            }
        }
        std::ifstream in(assets() / "Prefab/Level/Level_1.json");
        // Parsed once and kept in memory; the tests change copies of it, so one variant cannot
        // leak into the next.
        base = json::parse(in);
        // Level 1's jam measures its plank against the plank's own band; the varied bars drive other
        // kinds and answers, so the copies go without it and without the swap that shows it.
        json& children = base["children"];
        children.erase(std::remove_if(children.begin(), children.end(), [](const json& c) { return c["name"] == "Jam"; }),
                       children.end());
        for (json& child : children) {
            // Indexing a non-const JSON object with a missing key would insert a null, so nodes
            // without components are skipped before the lookup.
            if (!child.contains("components")) continue;
            for (json& c : child["components"]) {
                if (c["type"] == "SpineController") {
                    c.erase("isNeedChangeSprite_failed_0");
                    c.erase("waiToChangeSpList_failed_0");
                }
            }
        }
    }
    // A subfolder of the temporary directory, which keeps the files a run writes there apart from
    // the assets being validated.
    [[nodiscard]] fs::path assets() const { return dir.path() / "assets"; }

    // Returns a reference into `level`, so assignments through it change that level directly,
    // while storing the result in a plain json makes a separate copy. A level without the
    // component throws, which fails the test instead of editing nothing.
    json& LevelMakeOf(json& level) {
        for (json& c : level["components"]) {
            if (c["type"] == "LevelMake") return c;
        }
        throw std::runtime_error("no LevelMake");
    }
    // Sets only the right-hand bar's fields and leaves the rest of the component as level 1 has
    // it. `min` and `max` are the two ends of the bar rather than an ordered range: Pos_X runs
    // from 3 down to -2, with its answer at 1.
    static void SetRight(json& m, const char* kind, float min, float max, float init, float success) {
        m["transType_right"] = kind;
        m["transValue_right_min"] = min;
        m["transValue_right_max"] = max;
        m["transValue_right_init"] = init;
        m["transValue_right_success"] = success;
    }
    // Takes the level by value, so renaming it leaves the caller's copy alone. Each pair needs two
    // items: number 7 with two pairs writes select_7_0 to select_7_3, made in turn from level 1's
    // items 0, 1, 0, 1. The temporary output streams close at the end of their statements, so the
    // files are complete before anything reads them.
    void Write(int number, json level, int pairs) {
        level["name"] = "Level_" + std::to_string(number);
        std::ofstream(assets() / ("Prefab/Level/Level_" + std::to_string(number) + ".json")) << level.dump(1);
        for (int i = 0; i < 2 * pairs; ++i) {
            // Level 1's items under this level's names, their roots named as their files.
            std::ifstream in(assets() / ("Prefab/Select/select_1_" + std::to_string(i % 2) + ".json"));
            json item = json::parse(in);
            const std::string name = "select_" + std::to_string(number) + "_" + std::to_string(i);
            item["name"] = name;
            std::ofstream(assets() / ("Prefab/Select/" + name + ".json")) << item.dump(1);
        }
    }
    // Position i plays level i and has a title in both languages, so `count` must be the highest
    // level number written. A smaller count would leave a template that no position plays. The
    // streams close on return, before the validator reads the files.
    void WriteCatalogue(int count) {
        std::ofstream ids(assets() / "Config/LevelIDData.xml");
        std::ofstream en(assets() / "Config/LevelData.xml");
        std::ofstream cn(assets() / "Config/LevelData_CN.xml");
        ids << "<LevelIDDatas>";
        en << "<LevelDatas>";
        cn << "<LevelDatas>";
        for (int i = 1; i <= count; ++i) {
            ids << "<LevelIDData ID=\"" << i << "\" Info=\"" << i << "\" />";
            en << "<LevelData ID=\"" << i << "\" Info=\"Help him get across!\" />";
            cn << "<LevelData ID=\"" << i << "\" Info=\"帮他过去！\" />";
        }
        ids << "</LevelIDDatas>";
        en << "</LevelDatas>";
        cn << "</LevelDatas>";
    }

    testing_support::TempDir dir;
    json base;
};

TEST_F(GeneratedCatalogue, TheBotPlaysEveryBarKindAndBothPairsOfATwoPairLevel) {
    struct Kind {
        const char* name;
        float min, max, init, success;
    };
    // The starting end differs on purpose between the kinds: the slice and scale bars start at
    // `min`, the others at `max`, so the bot has to drag in both directions.
    const Kind kinds[] = {
        // Each bar starts at one end, as a level that shows the percentage on failure must.
        {"SliceLengthHeight", 0.5f, 3.0f, 0.5f, 2.0f}, {"Rotate", 0.0f, 80.0f, 80.0f, 30.0f},
        {"Scale", 0.6f, 2.0f, 0.6f, 1.4f},             {"Pos_X", 3.0f, -2.0f, -2.0f, 1.0f},
        {"Pos_Y", -3.0f, 2.0f, 2.0f, -1.0f},
    };
    // Level_1 is already on disk, so the counter moves on before each write: the five kinds become
    // levels 2 to 6 and the two-pair level becomes 7.
    int number = 1;
    for (const Kind& k : kinds) {
        json level = base;
        SetRight(LevelMakeOf(level), k.name, k.min, k.max, k.init, k.success);
        Write(++number, level, 1);
    }
    // Two pairs: the root's definition, then a second one on a child that offers items 2 and 3.
    json twoPair = base;
    // A copy taken before the root's component is given its link to the next pair, so the two
    // fields set on the root below do not reach the child.
    json second = LevelMakeOf(twoPair);
    SetRight(second, "Rotate", 5.0f, 60.0f, 5.0f, 45.0f);
    second["currentLevelMakeSelectGroup"] = 1;
    second["isSelectOrder"] = false;
    LevelMakeOf(twoPair)["isGoOnOtherTwoSelect"] = true;
    // The link is by node name and must match the name of the child added below.
    LevelMakeOf(twoPair)["theNextLevelMake"] = "Pair2";
    twoPair["children"].push_back(json{{"name", "Pair2"}, {"components", json::array({second})}});
    Write(++number, twoPair, 2);
    WriteCatalogue(number);

    const app::ValidationReport report = app::ValidateContent(assets());
    // Validated before playing, so a mistake in the generated files is reported as its first fault
    // line instead of as a failed run.
    ASSERT_TRUE(report.clean()) << (report.faults.empty() ? "" : report.faults.front().Line());
    // Seven levels with two items each, plus the two extra items of the second pair, make 16.
    EXPECT_EQ(report.optionItems, 2 * number + 2);

    const TimelineRun run =
        RunWithTimeline("--autoplay " + std::to_string(number) + " --assets '" + assets().string() + "'", dir.path());
    ASSERT_EQ(run.result.exitCode, 0) << run.result.stderrText;
    EXPECT_EQ(run.summary["completed"], number) << run.result.stdoutText;
    EXPECT_EQ(run.summary["failures"], 0);
    EXPECT_EQ(run.summary["attempts"], number + 1) << "the two-pair level takes two releases";
    // The two-pair level is released twice but pays once: 50 + 200 * 7 = 1450.
    EXPECT_EQ(run.summary["diamonds"], 50 + 200 * number);
    int secondPairs = 0;
    // An event without a group counts as group 0, so only an opening of the second pair adds to
    // the sum.
    for (const json& opened : run.All("selection_opened")) secondPairs += opened.value("group", 0) == 1 ? 1 : 0;
    EXPECT_EQ(secondPairs, 1);
}

}  // namespace

namespace {

TEST(StartLevel, AFreshDataDirStartsAtTheGivenProgressAndASavedOneSaysWhyNot) {
    testing_support::TempDir dir;
    const TimelineRun run = RunWithTimeline("--level 5 --autoplay 1", dir.path());
    ASSERT_EQ(run.result.exitCode, 0) << run.result.stderrText;
    EXPECT_EQ(run.First("level_created")["levelId"], 5);
    EXPECT_EQ(run.summary["levelId"], 6);

    // Runs again on the data directory the first run saved its progress in. The refusal must exit
    // with 1 and a single line of explanation, unlike the usage errors below, which exit with 2.
    const auto again = testing_support::RunQuorvin(
        "--headless --size 54x96 --level 5 --autoplay 1 --data-dir '" + (dir.path() / "data").string() + "'", dir.path());
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.stderrText.find("needs a fresh data dir"), std::string::npos) << again.stderrText;
    EXPECT_EQ(testing_support::CountLines(again.stderrText), 1);
}

TEST(ToolOptions, BadValuesAreUsageErrors) {
    testing_support::TempDir dir;
    struct Case {
        const char* args;
        const char* mentions;
    };
    // Besides values out of range, the list has options that clash with the rest of the line: a
    // seed without --autoplay, and --watch together with --headless. Each message must name the
    // option in the second column.
    const Case cases[] = {
        {"--headless --autoplay 0", "--autoplay"},
        {"--headless --autoplay 1 --autoplay-accuracy 1.5", "--autoplay-accuracy"},
        {"--headless --autoplay 1 --autoplay-hints -1", "--autoplay-hints"},
        {"--headless --frames 1 --autoplay-seed 3", "--autoplay"},
        {"--headless --frames 1 --level 0", "--level"},
        {"--headless --frames 1 --watch", "--watch"},
    };
    for (const Case& c : cases) {
        const auto r = testing_support::RunQuorvin(c.args, dir.path());
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.stderrText.find(c.mentions), std::string::npos) << c.args << ": " << r.stderrText;
    }
}

}  // namespace

namespace {

TEST(Autoplay, StopsWithAReasonWhenAnExactPlayerKeepsFailing) {
    testing_support::TempDir dir;
    const fs::path assets = dir.path() / "assets";
    // Works on a copy because the level file is rewritten below, and the shipped assets must stay
    // as they are for the other tests.
    fs::copy(QUORVIN_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    std::ifstream in(assets / "Prefab/Level/Level_1.json");
    json level = json::parse(in);
    // Closed before the same path is opened for writing, which truncates it.
    in.close();
    for (json& c : level["components"]) {
        // No point on the bar gives this value, so even a bot that aims exactly fails at each
        // release and never moves on to another level.
        if (c["type"] == "LevelMake") c["transValue_right_success"] = 40;  // beyond the bar's end
    }
    std::ofstream(assets / "Prefab/Level/Level_1.json") << level.dump();
    const TimelineRun run = RunWithTimeline("--autoplay 1 --assets '" + assets.string() + "'", dir.path());
    EXPECT_EQ(run.result.exitCode, 1);
    EXPECT_NE(run.result.stderrText.find("failed 3 times in a row"), std::string::npos) << run.result.stderrText;
    // No completion comes between the failures, so the total equals the three in a row that end
    // the run.
    EXPECT_EQ(run.summary["failures"], 3) << "the summary is printed however the run ends";
}

}  // namespace
