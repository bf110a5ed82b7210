// When a new build of the page may take over: never while a level is being played.
#include "app/hosts/BrowserUpdate.h"

#include <gtest/gtest.h>

#include "tests/support/ShippedGame.h"

namespace {

// One game is walked from the start button through a started level, a win and the change to level
// 2, and the same BrowserUpdate is asked at each stop.
TEST(BrowserUpdateTest, BetweenLevelsAtTheStartButtonAndOnceANewLevelIsInPlayNeverDuringOne) {
    testing_support::ShippedGame game(std::nullopt);
    std::string error;
    ASSERT_TRUE(game.Boot(error)) << error;
    app::BrowserUpdate update;
    EXPECT_TRUE(update.BetweenLevels(game.world())) << "the start button shows";

    game.Tap("HUD/StartBtn");
    game.Seconds(1.0f);
    EXPECT_FALSE(update.BetweenLevels(game.world())) << "the selection of a started level";
    game.Tap("HUD/Select_0");
    game.Seconds(0.7f);
    EXPECT_FALSE(update.BetweenLevels(game.world())) << "the drag bar";

    // The winning release; each frame asked, as the page does.
    quorvin::LevelMake& level = game.level();
    auto* bar = game.Find("HUD/DragBar/BarHandle").GetComponent<quorvin::DragCheck>();
    // The bar progress that puts the right-hand value exactly on its success mark. With a minimum
    // of 10, a success value of 40 and a distance of 60, it would be 0.5.
    const float target = (level.transValue_right_success - level.transValue_right_min) / level.transDistance_right;
    game.DragBarBy((target - bar->GetProgress()) * bar->barLength);
    int between = 0;
    bool sawOutcome = false;
    // The wait ends only when an outcome has been seen running and has then stopped. Without
    // sawOutcome it would end on the first frame, before the outcome begins. The count is taken
    // before the end condition, so the last frame is included.
    ASSERT_TRUE(game.StepUntil([&] {
        sawOutcome = sawOutcome || game.flow().IsOutcomeRunning();
        if (update.BetweenLevels(game.world())) ++between;
        return sawOutcome && !game.flow().IsOutcomeRunning();
    }, 8.0f)) << "the level change never ended";
    EXPECT_EQ(game.data().LevelID(), 2) << "the progress is saved before the take-over";
    EXPECT_EQ(between, 1) << "one frame: the first with the next level in play";
    game.Seconds(0.5f);
    EXPECT_FALSE(update.BetweenLevels(game.world())) << "the next level's selection is the next level";
}

}  // namespace
