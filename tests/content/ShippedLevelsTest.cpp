// The shipped levels, driven from the catalogue so that every level added to it is covered: each one
// played in the real game (its template loads, its option items fill the slots, the wrong item fails
// even at the right item's answer, the right item at its answer succeeds, through every pair of a
// two-pair level); each one drawn at its selection phase, not blank and unlike the others; and the
// small level behaviours each used by some shipped level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "tests/support/FairPlay.h"
#include "tests/support/ShippedGame.h"

namespace {

using testing_support::ShippedGame;

// Play positions and their level numbers, read straight from the shipped catalogue.
std::map<int, int> ReadCatalogue() { return testing_support::ShippedCatalogue(); }

std::vector<int> CataloguePositions() {
    std::vector<int> positions;
    for (const auto& [position, number] : ReadCatalogue()) positions.push_back(position);
    return positions;
}

std::string SlotOf(const quorvin::LevelMake& level, bool right) {
    return (level.isSelectOrder == right) ? "HUD/Select_0" : "HUD/Select_1";
}

std::string ItemName(int number, int index) { return "select_" + std::to_string(number) + "_" + std::to_string(index); }

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, TheWrongItemFailsAndTheRightAnswerSucceedsInEveryPair) {
    const int position = GetParam();
    const int number = ReadCatalogue().at(position);
    ShippedGame game(position);
    std::string error;
    ASSERT_TRUE(game.Boot(error)) << error;
    ASSERT_EQ(game.Find("LevelParent").childCount(), 1u);
    ASSERT_EQ(game.Find("LevelParent").child(0)->name(), "Level_" + std::to_string(number));
    game.Tap("HUD/StartBtn");
    game.Seconds(1.0f);

    // The wrong item, released at the right item's answer: still a failure, and a fresh copy.
    {
        quorvin::LevelMake& level = game.level();
        ASSERT_EQ(game.Find(SlotOf(level, false)).childCount(), 1u) << "the selection phase is open";
        EXPECT_EQ(game.Find(SlotOf(level, false)).child(0)->name(), ItemName(number, 2 * level.currentLevelMakeSelectGroup + 1));
        const std::uint64_t failedId = game.Find("LevelParent").child(0)->id();
        game.Tap(SlotOf(level, false));
        game.Seconds(0.7f);
        ASSERT_TRUE(game.Find("HUD/DragBar").activeSelf()) << "the bar shows after the choice";
        game.DragBarTo(level.GetSuccessProcess());
        ASSERT_TRUE(game.StepUntil([&] { return game.Find("LoadThisLevel").childCount() == 1; }, 8.0f))
            << "the wrong item made no replay";
        ASSERT_TRUE(game.StepUntil([&] { return game.Find("LoadThisLevel").childCount() == 0; }, 4.0f));
        ASSERT_EQ(game.Find("LevelParent").childCount(), 1u);
        EXPECT_NE(game.Find("LevelParent").child(0)->id(), failedId);
        EXPECT_EQ(game.data().LevelID(), position);
    }

    // The right item at its answer, pair after pair, until the progress moves on.
    int pairs = 0;
    while (game.data().LevelID() == position && pairs < 4) {
        ++pairs;
        ASSERT_TRUE(game.StepUntil(
            [&] {
                const engine::Node& slot = game.Find(SlotOf(game.level(), true));
                return slot.childCount() == 1 && slot.localScale().x > 0.99f;
            },
            5.0f))
            << "pair " << pairs << " was never offered";
        game.Seconds(0.2f);
        quorvin::LevelMake& level = game.level();
        EXPECT_EQ(game.Find(SlotOf(level, true)).child(0)->name(), ItemName(number, 2 * level.currentLevelMakeSelectGroup));
        game.Tap(SlotOf(level, true));
        game.Seconds(0.7f);
        ASSERT_TRUE(game.Find("HUD/DragBar").activeSelf());
        game.DragBarTo(level.GetSuccessProcess());
        ASSERT_TRUE(game.StepUntil(
            [&] { return game.data().LevelID() == position + 1 || game.flow().currentLevelMake != &level; }, 10.0f))
            << "pair " << pairs << ": the right answer neither advanced nor went on to the next pair";
    }
    EXPECT_EQ(game.data().LevelID(), position + 1);
    game.ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedLevel, ::testing::ValuesIn(CataloguePositions()),
                         [](const ::testing::TestParamInfo<int>& p) { return "Position" + std::to_string(p.param); });

// The share of pixels of `a` whose colour differs from `b` by more than a tenth in some channel.
double DifferentShare(const engine::PixelImage& a, const engine::PixelImage& b) {
    int differ = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const engine::Color p = a.At(x, y);
            const engine::Color q = b.At(x, y);
            if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 0.1f) ++differ;
        }
    }
    return static_cast<double>(differ) / (a.width * a.height);
}

// How many colours (in steps of 1/8 per channel) cover at least 0.5% of the picture each.
int ColoursInUse(const engine::PixelImage& image) {
    std::map<int, int> counts;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const engine::Color c = image.At(x, y);
            const auto q = [](float v) { return std::clamp(static_cast<int>(v * 8.0f), 0, 7); };
            ++counts[(q(c.r) << 6) | (q(c.g) << 3) | q(c.b)];
        }
    }
    const int threshold = image.width * image.height / 200;
    return static_cast<int>(std::count_if(counts.begin(), counts.end(), [&](const auto& e) { return e.second >= threshold; }));
}

TEST(ShippedLevels, EachLevelAtItsSelectionPhaseIsAPictureUnlikeTheOthers) {
    std::map<int, engine::PixelImage> shots;
    for (const auto& [position, number] : ReadCatalogue()) {
        SCOPED_TRACE("Level_" + std::to_string(number));
        ShippedGame game(position);
        std::string error;
        ASSERT_TRUE(game.Boot(error)) << error;
        game.Tap("HUD/StartBtn");
        game.Seconds(1.2f);
        ASSERT_EQ(game.Find("HUD/Select_0").childCount(), 1u) << "the selection phase is open";
        ASSERT_TRUE(game.StartDrawing(108, 192, error)) << error;
        game.Seconds(2.0f * ShippedGame::kDt);
        engine::PixelImage image;
        ASSERT_TRUE(game.ReadFrame(image, error)) << error;
        EXPECT_GE(ColoursInUse(image), 6) << "a scene, not a blank or a flat frame";
        for (const auto& [other, shot] : shots) {
            EXPECT_GT(DifferentShare(image, shot), 0.15) << "looks too much like the level at position " << other;
        }
        shots.emplace(position, std::move(image));
    }
    EXPECT_EQ(shots.size(), ReadCatalogue().size());
}

// Component type names used anywhere in a template's tree.
void CollectTypes(const nlohmann::json& node, std::set<std::string>& types) {
    for (const nlohmann::json& component : node.value("components", nlohmann::json::array())) {
        types.insert(component.value("type", ""));
    }
    for (const nlohmann::json& child : node.value("children", nlohmann::json::array())) CollectTypes(child, types);
}

TEST(ShippedLevels, EverySmallBehaviourIsUsedBySomeLevel) {
    std::set<std::string> used;
    const std::map<int, int> catalogue = ReadCatalogue();
    for (const auto& [position, number] : catalogue) {
        std::ifstream in(std::string(QUORVIN_SOURCE_ASSETS) + "/Prefab/Level/Level_" + std::to_string(number) + ".json");
        const nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(level.is_object()) << "Level_" << number;
        CollectTypes(level, used);
    }
    for (const char* type : {"ThirdController", "BasketBallShoot", "BallPoint2Change", "Parabola", "LevelHelp",
                             "HelpActive", "AniTool", "CarContrller", "CollisonCheck", "Rotate"}) {
        EXPECT_TRUE(used.count(type) == 1) << type << " is in no shipped level";
    }
}

}  // namespace
