// The fairness rules of docs/levels.md that need a level played or drawn, over every catalogue level:
// the verdict mark waits for the act-out and covers no character, the characters stay in view, the
// level's own scenery fills every camera stage, and the difficulty follows the curve. Each check is
// also shown to catch a broken copy of a shipped level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "app/tools/FairnessCheck.h"
#include "tests/support/FairPlay.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Release;

// Plays or draws the catalogue levels through the testing_support helpers, each of which returns a
// list of problems that a sound level leaves empty. Positions() supplies one test instance per
// play position, and PairCount boots a game first so that the outcome test knows how many option
// pairs to walk through. The curve test instead boots every level in one loop and compares the
// bands it finds. The BrokenCopy tests run the same helpers against an edited temporary copy of
// the assets and expect a particular problem, which shows that an empty list for a shipped level
// means something.
std::map<int, int> Catalogue() { return testing_support::ShippedCatalogue(); }

std::vector<int> Positions() {
    std::vector<int> positions;
    for (const auto& [position, number] : Catalogue()) positions.push_back(position);
    return positions;
}

std::string Lines(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += "  " + p + "\n";
    return text;
}

// A game that fails to boot counts as zero pairs. The caller asserts at least one, so a boot
// failure fails the test instead of letting its loop run zero times and pass.
int PairCount(int position) {
    testing_support::ShippedGame game(position);
    std::string error;
    if (!game.Boot(error)) return 0;
    return static_cast<int>(testing_support::Pairs(game).size());
}

class FairLevel : public ::testing::TestWithParam<int> {};

TEST_P(FairLevel, TheVerdictWaitsForTheActOutAndCoversNoCharacterWhoStaysInView) {
    const int position = GetParam();
    const int pairs = PairCount(position);
    ASSERT_GE(pairs, 1);
    for (int pair = 0; pair < pairs; ++pair) {
        // Each release is watched in a call of its own, so a level with two pairs goes through
        // eight outcomes. EXPECT rather than ASSERT keeps going after a bad one and reports them
        // all.
        for (const Release release : {Release::Answer, Release::BelowBand, Release::AboveBand, Release::WrongItem}) {
            const std::vector<std::string> problems = testing_support::WatchOutcome(position, pair, release);
            EXPECT_TRUE(problems.empty()) << "pair " << pair << ", " << testing_support::ReleaseName(release) << ":\n"
                                          << Lines(problems);
        }
    }
}

TEST_P(FairLevel, ItsOwnSceneryFillsEveryCameraStage) {
    const std::vector<std::string> problems = testing_support::UncoveredStages(GetParam());
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, FairLevel, ::testing::ValuesIn(Positions()),
                         [](const ::testing::TestParamInfo<int>& p) { return "Position" + std::to_string(p.param); });

// The success band's share of the bar at position n: 12 % at 1, 8 % at 16, 5 % at 32, straight between.
float CurveBand(int position) {
    // Position 8 gives 0.12 - 0.04 * 7 / 15, about 0.101. At 16 the fraction is 15 / 15 and the
    // result 0.08, which is where the second line starts, so the curve has no jump.
    if (position <= 16) return 0.12f - 0.04f * static_cast<float>(position - 1) / 15.0f;
    // Position 24 gives 0.08 - 0.03 * 8 / 16 = 0.065. Nothing clamps the result, so positions past
    // 32 would go on narrowing at the same rate.
    return 0.08f - 0.03f * static_cast<float>(position - 16) / 16.0f;
}

TEST(FairLevels, TheBandsNarrowAlongTheCurveAndTheAnswersSpreadOverTheBar) {
    // The two extremes start at the opposite ends of the bar so that the first centre replaces
    // both. If no pair is visited they stay at 1 and 0, and both checks after the loop fail.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (const auto& [position, number] : Catalogue()) {
        SCOPED_TRACE("position " + std::to_string(position) + ", Level_" + std::to_string(number));
        testing_support::ShippedGame game(position);
        std::string error;
        ASSERT_TRUE(game.Boot(error)) << error;
        for (const quorvin::LevelMake* m : testing_support::Pairs(game)) {
            const app::SuccessBand band = app::SuccessBandOf(*m);
            // The tolerance is absolute: at position 16, where the curve says 0.08, widths from
            // 0.06 to 0.10 pass.
            EXPECT_NEAR(band.width(), CurveBand(position), 0.02f) << m->node().name() << ": band " << band.low << ".." << band.high;
            EXPECT_GE(band.centre(), 0.2f) << m->node().name();
            EXPECT_LE(band.centre(), 0.9f) << m->node().name();
            lowest = std::min(lowest, band.centre());
            highest = std::max(highest, band.centre());
        }
    }
    EXPECT_LE(lowest, 0.3f) << "no answer near the bar's start";
    EXPECT_GE(highest, 0.8f) << "no answer near the bar's end";
}

// Broken copies: each rule's check must reject a level that breaks it.
class BrokenCopy : public ::testing::Test {
public:
    // The temporary directory is a member, so it exists before this body runs even though it is
    // declared last. Every test gets a full copy of its own, and no edit reaches the source assets
    // or another test.
    BrokenCopy() { fs::copy(QUORVIN_SOURCE_ASSETS, assets(), fs::copy_options::recursive); }
    [[nodiscard]] fs::path assets() const { return dir.path() / "assets"; }

    // Edits the first LevelMake of Level_1, with the whole template at hand for its other nodes.
    void EditLevel1(const std::function<void(nlohmann::json& levelMake, nlohmann::json& root)>& edit) const {
        const fs::path file = assets() / "Prefab/Level/Level_1.json";
        std::ifstream in(file);
        nlohmann::json doc = nlohmann::json::parse(in);
        // Only the root node's own components are searched. A change to a child node has to go
        // through the second argument of the callback, which is the whole document.
        for (nlohmann::json& c : doc["components"]) {
            if (c["type"] == "LevelMake") edit(c, doc);
        }
        // The temporary stream closes at the end of this statement, so the edited file is complete
        // before a test starts a game on it.
        std::ofstream(file) << doc.dump(2);
    }

    testing_support::TempDir dir;
};

// One problem containing the text is enough. Other problems may stand beside it, since a single
// edit can upset more than one rule.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST_F(BrokenCopy, AMarkWithoutItsDelayAppearsBeforeTheActOut) {
    EditLevel1([](nlohmann::json& m, nlohmann::json&) {
        m["isNeedWaitRightWrongAni_right_time"] = 0;
        m["isNeedShowProgressAni_right"] = false;
    });
    // The edit is to Level_1 and the game is played at position 1, so these tests rely on the
    // catalogue placing that level first.
    const auto problems = testing_support::WatchOutcome(1, 0, Release::Answer, assets());
    EXPECT_TRUE(Mentions(problems, "before its 'cheer' shows the result")) << Lines(problems);
}

TEST_F(BrokenCopy, AFinalStageThatPutsTheHeroUnderTheMarkIsCaught) {
    EditLevel1([](nlohmann::json& m, nlohmann::json&) {
        m["camera_pos_SelectRight_Final"] = {3.5, -5, -20};  // the hero's goal in the upper middle
        m["camera_size_SelectRight_Over_Final"] = 9;
    });
    const auto problems = testing_support::WatchOutcome(1, 0, Release::Answer, assets());
    EXPECT_TRUE(Mentions(problems, "the mark (")) << Lines(problems);
}

TEST_F(BrokenCopy, ACharacterLeavingThroughTheTopIsCaught) {
    EditLevel1([](nlohmann::json&, nlohmann::json& root) {
        for (nlohmann::json& child : root["children"]) {
            // The component to change sits on a child and not on the level's root, so the child is
            // found by name and its siblings stay as they were.
            if (child["name"] != "Hero") continue;
            for (nlohmann::json& c : child["components"]) {
                if (c["type"] == "SpineController") c["fallSpeed"] = -9;  // "falls" upwards, out of the picture
            }
        }
    });
    const auto problems = testing_support::WatchOutcome(1, 0, Release::BelowBand, assets());
    EXPECT_TRUE(Mentions(problems, "Hero leaves the view")) << Lines(problems);
}

TEST_F(BrokenCopy, AStageWiderThanTheSceneryShowsTheClearColour) {
    EditLevel1([](nlohmann::json& m, nlohmann::json&) {
        m["camera_pos_SelectWrong"] = {0, 0, -20};
        m["camera_size_SelectWrong"] = 40;
    });
    const auto problems = testing_support::UncoveredStages(1, assets());
    EXPECT_TRUE(Mentions(problems, "Level_1: SelectWrong: ")) << Lines(problems);
}

}  // namespace
