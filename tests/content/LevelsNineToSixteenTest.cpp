// Levels 9 to 16 played headless from the shipped content, one level at a time from its own play
// position: the real start-up and main scenes, and a player who taps start, picks an item and drags
// the bar. The right item set where the picture asks succeeds (every pair of a two-pair level in
// turn); the wrong item fails and the level is offered again; the right item far from its answer fails.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/GameData.h"
#include "flow/GameManager.h"
#include "level/LevelMake.h"
#include "tests/support/ShippedGame.h"

namespace {

struct LevelCase {
    int number;
    int pairs;  // option pairs played in the same template before the level is complete
};

class LevelsNineToSixteenTest : public ::testing::TestWithParam<LevelCase> {
protected:
    // Boots the game at this level's position (the catalogue plays level n at position n) and opens
    // its first selection phase.
    void BootAndStart(int number) {
        game.emplace(number);
        std::string error;
        ASSERT_TRUE(game->Boot(error)) << error;
        ASSERT_EQ(game->Find("LevelParent").childCount(), 1u);
        EXPECT_EQ(game->Find("LevelParent").child(0)->name(), "Level_" + std::to_string(number));
        game->Tap("HUD/StartBtn");
        game->Seconds(1.0f);
    }
    // Taps the slot that holds the right (or wrong) item of the current pair, after checking that the
    // HUD loaded this pair's item there; waits for the bar.
    void Choose(int number, bool right) {
        quorvin::LevelMake& level = game->level();
        const int slot = (level.isSelectOrder == right) ? 0 : 1;
        const int item = 2 * level.currentLevelMakeSelectGroup + (right ? 0 : 1);
        const std::string path = "HUD/Select_" + std::to_string(slot);
        ASSERT_EQ(game->Find(path).childCount(), 1u);
        EXPECT_EQ(game->Find(path).child(0)->name(), "select_" + std::to_string(number) + "_" + std::to_string(item));
        game->Tap(path);
        game->Seconds(0.7f);
        ASSERT_TRUE(game->Find("HUD/DragBar").activeSelf());
    }

    std::optional<testing_support::ShippedGame> game;
};

TEST_P(LevelsNineToSixteenTest, TheRightItemSetAsThePictureShowsSucceeds) {
    const LevelCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(BootAndStart(c.number));
    for (int pair = 0; pair < c.pairs; ++pair) {
        quorvin::LevelMake* level = quorvin::GameManager::Instance()->currentLevelMake;
        EXPECT_EQ(level->isGoOnOtherTwoSelect, pair + 1 < c.pairs) << "pair " << pair;
        ASSERT_NO_FATAL_FAILURE(Choose(c.number, true));
        game->DragBarTo((level->transValue_right_success - level->transValue_right_min) / level->transDistance_right);
        if (pair + 1 == c.pairs) break;
        ASSERT_TRUE(game->StepUntil([&] { return quorvin::GameManager::Instance()->currentLevelMake != level; }, 8.0f))
            << "pair " << pair << " did not hand over to the next pair";
        game->Seconds(0.8f);
        EXPECT_EQ(game->data().LevelID(), c.number) << "the level is not complete before its last pair";
    }
    ASSERT_TRUE(game->StepUntil([&] { return game->data().LevelID() == c.number + 1; }, 10.0f))
        << "the success never advanced the progress";
    game->Seconds(2.5f);
    game->ExpectNoErrors();
}

TEST_P(LevelsNineToSixteenTest, TheWrongItemFailsAndTheLevelIsOfferedAgain) {
    const LevelCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(BootAndStart(c.number));
    const std::uint64_t failedId = game->Find("LevelParent").child(0)->id();
    ASSERT_NO_FATAL_FAILURE(Choose(c.number, false));
    game->DragBarTo(0.7f);
    ASSERT_TRUE(game->StepUntil([&] { return game->Find("LoadThisLevel").childCount() == 1; }, 10.0f))
        << "no replay was made";
    game->Seconds(2.5f);
    ASSERT_EQ(game->Find("LevelParent").childCount(), 1u);
    EXPECT_NE(game->Find("LevelParent").child(0)->id(), failedId);
    EXPECT_EQ(game->data().LevelID(), c.number);
    game->ExpectNoErrors();
}

// A right item released well away from its answer fails too, with the score the distance gives.
TEST_P(LevelsNineToSixteenTest, TheRightItemFarFromTheAnswerFails) {
    const LevelCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(BootAndStart(c.number));
    quorvin::LevelMake* level = quorvin::GameManager::Instance()->currentLevelMake;
    ASSERT_NO_FATAL_FAILURE(Choose(c.number, true));
    const float start = (level->transValue_right_init - level->transValue_right_min) / level->transDistance_right;
    const float answer = (level->transValue_right_success - level->transValue_right_min) / level->transDistance_right;
    game->DragBarTo(start + (answer - start) * 0.4f);
    ASSERT_TRUE(game->StepUntil([&] { return game->Find("LoadThisLevel").childCount() == 1; }, 10.0f))
        << "no replay was made";
    EXPECT_EQ(game->data().LevelID(), c.number);
    game->ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelsNineToSixteenTest,
                         ::testing::Values(LevelCase{9, 1}, LevelCase{10, 1}, LevelCase{11, 1}, LevelCase{12, 1},
                                           LevelCase{13, 1}, LevelCase{14, 1}, LevelCase{15, 2}, LevelCase{16, 1}),
                         [](const ::testing::TestParamInfo<LevelCase>& param) {
                             return "Level_" + std::to_string(param.param.number);
                         });

}  // namespace
