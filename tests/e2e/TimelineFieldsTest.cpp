// Every field of every event kind in a bot's timeline, checked against what the content and the
// earlier events say, not against how the timeline works them out: a run of three levels with
// wrong choices, misses and hints, on levels that put the right item in either slot.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestWorld.h"
#include "tests/support/TimelineRun.h"

namespace {

using nlohmann::json;

// The root LevelMake of a shipped level template.
json LevelMakeOf(const std::string& templateName) {
    // A name such as Level_3 resolves to Prefab/Level/Level_3.json in the source assets. If the
    // file cannot be opened, json::parse throws on the empty input and the test fails there.
    std::ifstream in(std::string(QUORVIN_SOURCE_ASSETS) + "/Prefab/Level/" + templateName + ".json");
    const json level = json::parse(in);
    for (const json& c : level["components"]) {
        if (c["type"] == "LevelMake") return c;
    }
    // ASSERT_ macros cannot be used in a function that returns a value, so this records the
    // failure and hands back an empty object, on which value() lookups give their defaults.
    ADD_FAILURE() << templateName << " has no LevelMake";
    return json::object();
}

// Gives the starting point as a fraction of the side's range, the scale the bar's own value uses:
// with min -2, max 2 and init 1 it is (1 + 2) / 4 = 0.75. The side is spliced into the key names,
// so it must be "right" or "wrong", and max must differ from min.
float Start(const json& m, const char* side) {
    const std::string s = side;
    const float min = m["transValue_" + s + "_min"].get<float>();
    return (m["transValue_" + s + "_init"].get<float>() - min) / (m["transValue_" + s + "_max"].get<float>() - min);
}

// Pads to at least five digits: 7 gives "00007", while 123456 stays as it is. The size test comes
// first because 5 - text.size() is unsigned and would wrap to a huge count for longer text.
std::string Padded(int level) {
    std::string text = std::to_string(level);
    return std::string(text.size() < 5 ? 5 - text.size() : 0, '0') + text;
}

TEST(TimelineFields, EveryEventKindCarriesTheFieldsTheGameShowed) {
    testing_support::TempDir dir;
    // The fixed seed keeps the bot's choices the same from run to run; the exact set of slots and
    // choices checked at the end depends on it.
    const auto run = testing_support::RunWithTimeline(
        "--autoplay 3 --autoplay-accuracy 0.5 --autoplay-hints 0.5 --autoplay-seed 4", dir.path());
    ASSERT_EQ(run.result.exitCode, 0) << run.result.stderrText;
    ASSERT_EQ(run.summary["completed"], 3);

    // Zero stands for no progress event yet, as -1 does for the diamonds below.
    int levelId = 0;
    int diamonds = -1;
    int completed = 0;
    std::string level;  // template in play
    json levelMake;
    // A multiset, because a replay creates a second copy of the same template while the failed one
    // is still sliding out.
    std::multiset<std::string> alive;
    bool hinted = false;
    bool chosenRight = false;
    // Predicted when the bar is released, then used by the mark and by the next level_created,
    // which clears it.
    bool success = false;
    std::set<std::string> kinds;
    std::set<std::pair<int, bool>> choices;
    std::vector<std::string> scenes;
    for (const json& e : run.events) {
        const std::string kind = e["event"];
        kinds.insert(kind);
        SCOPED_TRACE(e.dump());
        if (kind == "scene_loaded") {
            scenes.push_back(std::to_string(e["index"].get<int>()) + " " + e["name"].get<std::string>());
        } else if (kind == "progress") {
            EXPECT_EQ(e["levelId"], levelId == 0 ? 1 : levelId + 1) << "one step per completed level";
            levelId = e["levelId"];
        } else if (kind == "level_created") {
            // The next level is made in the frame the progress moves, just before it is reported.
            const int expected = success ? levelId + 1 : levelId;
            // After a success on level 2 the progress still says 2 here, so 3 is expected; after a
            // failure the same 2 comes again.
            EXPECT_EQ(e["levelId"], expected == 0 ? 1 : expected);
            level = "Level_" + std::to_string(e["levelId"].get<int>());  // the shipped catalogue maps n to n
            EXPECT_EQ(e["template"], level);
            levelMake = LevelMakeOf(level);
            alive.insert(level);
            success = false;
        } else if (kind == "level_destroyed") {
            const auto it = alive.find(e["template"].get<std::string>());
            ASSERT_NE(it, alive.end()) << "destroyed a level that was never created";
            // Erasing by iterator removes one copy; erasing by name would drop the replay's copy
            // too.
            alive.erase(it);
        } else if (kind == "selection_opened") {
            EXPECT_EQ(e["levelId"], levelId);
            EXPECT_EQ(e["group"], levelMake.value("currentLevelMakeSelectGroup", 0));
            // A hint counts for one opening of the options only.
            hinted = false;
        } else if (kind == "ad") {
            const std::string result = e["result"];
            const std::map<std::string, std::string> kindOf = {
                {"VedioSkip", "rewarded"}, {"VedioClosed", "rewarded"}, {"InserCallBack", "interstitial"},
                {"ClothADS", "fullscreen"}};
            ASSERT_EQ(kindOf.count(result), 1u) << "an outcome this run should not have";
            EXPECT_EQ(e["kind"], kindOf.at(result));
            // VedioClosed is a rewarded ad as well, but it earns no hint.
            if (result == "VedioSkip") hinted = true;
        } else if (kind == "option_chosen") {
            chosenRight = e["right"];
            const bool rightInSlot0 = levelMake.value("isSelectOrder", true);
            // With the right item in slot 0, a right choice is slot 0 and a wrong one slot 1; with
            // it in slot 1 the two swap.
            EXPECT_EQ(e["slot"], chosenRight == rightInSlot0 ? 0 : 1) << level << " with the right item in slot "
                                                                     << (rightInSlot0 ? 0 : 1);
            choices.insert({e["slot"].get<int>(), chosenRight});
        } else if (kind == "bar_shown") {
            EXPECT_NEAR(e["value"].get<double>(), Start(levelMake, chosenRight ? "right" : "wrong"), 1e-5)
                << "the bar starts at the chosen side's initial value";
            EXPECT_EQ(e["tip"], hinted && chosenRight);
        } else if (kind == "bar_released") {
            const double value = e["value"];
            EXPECT_GE(value, 0.0);
            EXPECT_LE(value, 1.0);
            const double min = levelMake["transValue_right_min"], max = levelMake["transValue_right_max"];
            const double answer = levelMake["transValue_right_success"], init = levelMake["transValue_right_init"];
            // The bar's fraction goes back to level units, and its distance from the answer is
            // measured against the distance from start to answer. With min 0, max 10, init 0 and
            // answer 8, a value of 0.7 is 7, so the deviation is 1 / 8 = 0.125.
            const double deviation = std::fabs(min + (max - min) * value - answer) / std::fabs(answer - init);
            const double offset = levelMake["offset_right"];
            // Within 1e-4 of the offset, rounding could decide either way, so success is left
            // unchanged.
            if (std::fabs(deviation - offset) > 1e-4) success = chosenRight && deviation < offset;
        } else if (kind == "mark_shown") {
            EXPECT_EQ(e["mark"], success ? "right" : "wrong");
        } else if (kind == "percent_text") {
            if (!chosenRight) {
                EXPECT_EQ(e["text"], "0%") << "the wrong item shows 0 percent";
            }
        } else if (kind == "diamonds") {
            const int total = e["total"];
            if (diamonds < 0) {
                EXPECT_EQ(total, 50) << "a fresh install's diamonds";
            } else {
                // Strictly more, so reporting the same total twice fails.
                EXPECT_GT(total, diamonds);
            }
            diamonds = total;
        } else if (kind == "analytics") {
            const std::string name = e["name"];
            // Built afresh for each event from the current levelId. The completion and
            // interstitial events follow the progress step: after level 1 is won, levelId is 2 and
            // they still carry "00001".
            const std::map<std::string, int> levelOf = {
                {"Level_start", levelId},         {"Level_complete", levelId - 1}, {"Interstitial_begin", levelId - 1},
                {"Interstitial_end", levelId - 1}, {"RV_start", levelId},           {"RV_complete", levelId}};
            ASSERT_EQ(levelOf.count(name), 1u);
            EXPECT_EQ(e["level"], Padded(levelOf.at(name)));
            if (name == "Level_complete") ++completed;
        } else {
            ADD_FAILURE() << "an event kind this test does not know";
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"0 Scenes/Startup", "1 Scenes/Main"}));
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(diamonds, 50 + 3 * 200);
    // Thirteen is the number of branches above, so none of their checks was skipped.
    EXPECT_EQ(kinds.size(), 13u) << "every kind of event appears in this run";
    EXPECT_EQ(choices, (std::set<std::pair<int, bool>>{{0, true}, {1, true}, {1, false}}))
        << "the run covers both slots and both kinds of choice";
}

}  // namespace
