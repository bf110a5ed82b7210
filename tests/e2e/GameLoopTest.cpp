// The whole game, headless, from the shipped content: the start-up scene's loading screen switches to
// the main scene, then a player taps start, picks the right item, drags the bar to the answer and
// releases (a success), then picks the wrong item (a failure). Input goes through the UI's pointer
// routing at the on-screen places of the HUD's nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "flow/GameComponents.h"
#include "flow/GameManager.h"
#include "level/DragCheck.h"
#include "level/LevelMake.h"
#include "tests/support/ShippedGame.h"
#include "ui/UISimple.h"

namespace {

using testing_support::AnalyticsEventList;

class GameLoopTest : public ::testing::Test {
protected:
    testing_support::ShippedGame game{std::nullopt};  // a fresh install
};

TEST_F(GameLoopTest, BootsThroughTheLoadingScreenAndPlaysASuccessThenAFailure) {
    std::string error;
    ASSERT_TRUE(quorvin::BootGame(game.world(), error)) << error;
    auto* scenes = game.world().GetSystem<engine::SceneManager>();
    ASSERT_TRUE(game.StepUntil([&] { return scenes->activeSceneIndex() == 1; }, 3.0f))
        << "the loading screen never switched";
    ASSERT_NE(quorvin::GameManager::Instance(), nullptr);
    ASSERT_NE(quorvin::UISimple::Instance(), nullptr);
    game.Seconds(1.2f);
    EXPECT_EQ(game.Events(), (AnalyticsEventList{{"Level_start", "00001"}}));
    ASSERT_EQ(game.Find("LevelParent").childCount(), 1u);
    const int coins = game.data().CoinAllNum();

    // Start, then the right item (slot 0 in this level's order).
    game.Tap("HUD/StartBtn");
    game.Seconds(1.0f);
    ASSERT_EQ(game.Find("HUD/Select_0").childCount(), 1u);
    EXPECT_EQ(game.Find("HUD/Select_0").child(0)->name(), "select_1_0");
    game.Tap("HUD/Select_0");
    game.Seconds(0.7f);
    ASSERT_TRUE(game.Find("HUD/DragBar").activeSelf()) << "the bar shows after the choice";
    auto* bar = game.Find("HUD/DragBar/BarHandle").GetComponent<quorvin::DragCheck>();
    quorvin::LevelMake& level = *game.flow().currentLevelMake;
    const float target = (level.transValue_right_success - level.transValue_right_min) / level.transDistance_right;
    game.DragBarBy((target - bar->GetProgress()) * bar->barLength);
    EXPECT_FALSE(game.Find("HUD/DragBar").activeSelf()) << "the release hides the bar";

    ASSERT_TRUE(game.StepUntil([&] { return game.data().LevelID() == 2; }, 6.0f))
        << "the success never advanced the progress";
    game.Seconds(2.0f);
    EXPECT_EQ(game.data().CoinAllNum(), coins + 200);
    ASSERT_EQ(game.Find("LevelParent").childCount(), 1u);
    EXPECT_EQ(game.Find("LevelParent").child(0)->name(), "Level_2") << "the catalogue's second level follows";
    const AnalyticsEventList afterSuccess = game.Events();
    const AnalyticsEventList sentBySuccess{
        {"Level_complete", "00001"}, {"Level_start", "00002"}, {"Interstitial_begin", "00001"}};
    for (const auto& expected : sentBySuccess) {
        EXPECT_NE(std::find(afterSuccess.begin(), afterSuccess.end(), expected), afterSuccess.end()) << expected.first;
    }

    // The wrong item, released where it starts: a failure replays the level.
    const std::string wrongSlot = game.flow().currentLevelMake->isSelectOrder ? "HUD/Select_1" : "HUD/Select_0";
    ASSERT_EQ(game.Find(wrongSlot).childCount(), 1u);
    const std::uint64_t failedId = game.Find("LevelParent").child(0)->id();
    game.Tap(wrongSlot);
    game.Seconds(0.7f);
    game.DragBarBy(0.0f);
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("LoadThisLevel").childCount() == 1; }, 4.0f))
        << "no replay was made";
    game.Seconds(2.0f);
    ASSERT_EQ(game.Find("LevelParent").childCount(), 1u);
    EXPECT_NE(game.Find("LevelParent").child(0)->id(), failedId);
    EXPECT_EQ(game.data().LevelID(), 2);
    EXPECT_EQ(game.data().CoinAllNum(), coins + 200);
    EXPECT_EQ(game.Events().size(), afterSuccess.size()) << "a failure sends nothing";
    EXPECT_EQ(engine::PlayerPrefs::Get().GetString("GameMainData").substr(0, 2), "2/");
    EXPECT_EQ(game.logs().Count(engine::LogLevel::Error), 0) << "the shipped content plays without errors";
    game.ExpectNoErrors();
}

}  // namespace
