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

#include "bridge/AndroidPermissionMgr.h"
#include "bridge/PlatformServices.h"
#include "data/DataManager.h"
#include "data/DebugTool.h"
#include "data/GameData.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameComponents.h"
#include "flow/GameManager.h"
#include "flow/ProcessState.h"
#include "level/DragCheck.h"
#include "level/LevelMake.h"
#include "services/AnalyticsService.h"
#include "tests/support/TestWorld.h"
#include "ui/UISimple.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
using EventList = std::vector<std::pair<std::string, std::string>>;

class GameLoopTest : public ::testing::Test {
protected:
    GameLoopTest() {
        quorvin::ResetProcessState();
        engine::PlayerPrefs::Install(engine::Prefs::Open(dataDir.path()));
        quorvin::PlatformServicesConfig config;
        config.dataDir = dataDir.path();
        config.appVersion = "e2e";
        std::string error;
        services = quorvin::PlatformServices::Install(world, std::move(config), error);
        EXPECT_NE(services, nullptr) << error;
        (void)engine::InputRouter::For(world);
    }
    ~GameLoopTest() override {
        world.DestroyAll();
        world.Step(kDt);
        quorvin::ResetProcessState();
    }

    void Seconds(float s) {
        const double start = world.time();
        while (world.time() - start < s - 1e-6) world.Step(kDt);
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        const double start = world.time();
        while (world.time() - start < seconds) {
            if (done()) return true;
            world.Step(kDt);
        }
        return done();
    }

    [[nodiscard]] engine::Node& Find(const std::string& path) {
        const std::size_t slash = path.find('/');
        engine::Node* root = world.FindRoot(path.substr(0, slash));
        engine::Node* node = root != nullptr && slash != std::string::npos ? root->Find(path.substr(slash + 1)) : root;
        if (node == nullptr) throw std::runtime_error("no node " + path);
        return *node;
    }
    // The centre of a UI node's rectangle, in canvas units.
    [[nodiscard]] engine::Vec2 ScreenPoint(const std::string& path) {
        engine::Node& node = Find(path);
        const auto* rect = node.GetComponent<engine::RectTransform>();
        const engine::Canvas* canvas = engine::Canvas::Of(node);
        engine::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        const engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
        const engine::Vec4 p = canvas->WorldToCanvas() * engine::Vec4(centre, 1.0f);
        return {p.x, p.y};
    }
    void Push(engine::PointerPhase phase, engine::Vec2 at) {
        engine::InputRouter::For(world).Push({phase, 0, at});
        world.Step(kDt);
    }
    void Tap(const std::string& path) {
        const engine::Vec2 at = ScreenPoint(path);
        Push(engine::PointerPhase::Down, at);
        Push(engine::PointerPhase::Up, at);
    }
    // Presses the bar's handle, drags it by `dx` canvas units in small steps, and lets go.
    void Drag(float dx) {
        engine::Vec2 at = ScreenPoint("HUD/DragBar/BarHandle");
        Push(engine::PointerPhase::Down, at);
        const int steps = 10;
        for (int i = 0; i < steps; ++i) {
            at.x += dx / steps;
            Push(engine::PointerPhase::Drag, at);
        }
        Push(engine::PointerPhase::Up, at);
    }

    [[nodiscard]] EventList Events() {
        services->WaitIdle();
        services->analytics().WaitIdle();
        EventList events;
        std::ifstream in(dataDir.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
            if (r.is_object() && r.contains("event") && r.contains("params") && r["params"].contains("level")) {
                events.emplace_back(r["event"].get<std::string>(), r["params"]["level"].get<std::string>());
            }
        }
        return events;
    }
    [[nodiscard]] quorvin::GameManager& flow() { return *quorvin::GameManager::Instance(); }
    [[nodiscard]] quorvin::GameData& data() { return *quorvin::GameData::Instance(); }

    testing_support::TempDir dataDir;
    engine::ScopedLogCapture logs;
    testing_support::ScopedResourceRoot assetRoot{QUORVIN_SOURCE_ASSETS};
    engine::World world;
    quorvin::PlatformServices* services = nullptr;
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
