// The whole game, headless, from the shipped content: the start-up scene's loading screen switches to
// the main scene, then a player taps start, picks the right item, drags the bar to the answer and
// releases (a success), then picks the wrong item (a failure). Input goes through the UI's pointer
// routing at the on-screen places of the HUD's nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "flow/GameComponents.h"
#include "flow/GameManager.h"
#include "level/DragCheck.h"
#include "level/LevelMake.h"
#include "services/AnalyticsService.h"
#include "tests/support/ShippedGame.h"
#include "tests/support/TestWorld.h"
#include "ui/UISimple.h"

namespace {

using EventList = std::vector<std::pair<std::string, std::string>>;

class GameLoopTest : public ::testing::Test {
protected:
    void Seconds(float s) { game.Seconds(s); }
    bool StepUntil(const std::function<bool()>& done, float seconds) { return game.StepUntil(done, seconds); }
    [[nodiscard]] engine::Node& Find(const std::string& path) { return game.Find(path); }
    void Tap(const std::string& path) { game.Tap(path); }
    // Presses the bar's handle, drags it by `dx` canvas units in small steps, and lets go.
    void Drag(float dx) { game.DragBarBy(dx); }

    [[nodiscard]] EventList Events() {
        game.services().WaitIdle();
        game.services().analytics().WaitIdle();
        EventList events;
        std::ifstream in(game.dataDir() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
            if (r.is_object() && r.contains("event") && r.contains("params") && r["params"].contains("level")) {
                events.emplace_back(r["event"].get<std::string>(), r["params"]["level"].get<std::string>());
            }
        }
        return events;
    }
    [[nodiscard]] quorvin::GameManager& flow() { return game.flow(); }
    [[nodiscard]] quorvin::GameData& data() { return game.data(); }

    testing_support::ShippedGame game{std::nullopt};  // a fresh install
    engine::World& world = game.world();
    engine::ScopedLogCapture& logs = game.logs();
};

TEST_F(GameLoopTest, BootsThroughTheLoadingScreenAndPlaysASuccessThenAFailure) {
    std::string error;
    ASSERT_TRUE(quorvin::BootGame(world, error)) << error;
    auto* scenes = world.GetSystem<engine::SceneManager>();
    ASSERT_TRUE(StepUntil([&] { return scenes->activeSceneIndex() == 1; }, 3.0f)) << "the loading screen never switched";
    ASSERT_NE(quorvin::GameManager::Instance(), nullptr);
    ASSERT_NE(quorvin::UISimple::Instance(), nullptr);
    Seconds(1.2f);
    EXPECT_EQ(Events(), (EventList{{"Level_start", "00001"}}));
    ASSERT_EQ(Find("LevelParent").childCount(), 1u);
    const int coins = data().CoinAllNum();

    // Start, then the right item (slot 0 in this level's order).
    Tap("HUD/StartBtn");
    Seconds(1.0f);
    ASSERT_EQ(Find("HUD/Select_0").childCount(), 1u);
    EXPECT_EQ(Find("HUD/Select_0").child(0)->name(), "select_1_0");
    Tap("HUD/Select_0");
    Seconds(0.7f);
    ASSERT_TRUE(Find("HUD/DragBar").activeSelf()) << "the bar shows after the choice";
    auto* bar = Find("HUD/DragBar/BarHandle").GetComponent<quorvin::DragCheck>();
    quorvin::LevelMake& level = *flow().currentLevelMake;
    const float target = (level.transValue_right_success - level.transValue_right_min) / level.transDistance_right;
    Drag((target - bar->GetProgress()) * bar->barLength);
    EXPECT_FALSE(Find("HUD/DragBar").activeSelf()) << "the release hides the bar";

    ASSERT_TRUE(StepUntil([&] { return data().LevelID() == 2; }, 6.0f)) << "the success never advanced the progress";
    Seconds(2.0f);
    EXPECT_EQ(data().CoinAllNum(), coins + 200);
    ASSERT_EQ(Find("LevelParent").childCount(), 1u);
    EXPECT_EQ(Find("LevelParent").child(0)->name(), "Level_2") << "the catalogue's second level follows";
    const EventList afterSuccess = Events();
    for (const auto& expected : EventList{{"Level_complete", "00001"}, {"Level_start", "00002"}, {"Interstitial_begin", "00001"}}) {
        EXPECT_NE(std::find(afterSuccess.begin(), afterSuccess.end(), expected), afterSuccess.end()) << expected.first;
    }

    // The wrong item, released where it starts: a failure replays the level.
    const std::string wrongSlot = flow().currentLevelMake->isSelectOrder ? "HUD/Select_1" : "HUD/Select_0";
    ASSERT_EQ(Find(wrongSlot).childCount(), 1u);
    const std::uint64_t failedId = Find("LevelParent").child(0)->id();
    Tap(wrongSlot);
    Seconds(0.7f);
    Drag(0.0f);
    ASSERT_TRUE(StepUntil([&] { return Find("LoadThisLevel").childCount() == 1; }, 4.0f)) << "no replay was made";
    Seconds(2.0f);
    ASSERT_EQ(Find("LevelParent").childCount(), 1u);
    EXPECT_NE(Find("LevelParent").child(0)->id(), failedId);
    EXPECT_EQ(data().LevelID(), 2);
    EXPECT_EQ(data().CoinAllNum(), coins + 200);
    EXPECT_EQ(Events().size(), afterSuccess.size()) << "a failure sends nothing";
    EXPECT_EQ(engine::PlayerPrefs::Get().GetString("GameMainData").substr(0, 2), "2/");
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << "the shipped content plays without errors";
    for (const engine::LogRecord& r : logs.Records()) {
        if (r.level == engine::LogLevel::Error) ADD_FAILURE() << r.message;
    }
}

}  // namespace
