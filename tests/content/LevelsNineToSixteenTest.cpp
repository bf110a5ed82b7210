// Levels 9 to 16 played headless from the shipped content, one level at a time: a copy of the assets
// whose catalogue holds only that level, the real start-up and main scenes, and a player who taps
// start, picks an item and drags the bar. The right item set where the picture asks succeeds (every
// pair of a two-pair level in turn); the wrong item fails and the level is offered again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "bridge/PlatformServices.h"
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
#include "tests/support/TestWorld.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct LevelCase {
    int number;
    int pairs;  // option pairs played in the same template before the level is complete
};

// The shipped assets with a catalogue of one entry: position 1 plays level `number`.
std::filesystem::path AssetsPlaying(const testing_support::TempDir& dir, int number) {
    const std::filesystem::path root = dir.path() / "assets";
    std::filesystem::copy(QUORVIN_SOURCE_ASSETS, root, std::filesystem::copy_options::recursive);
    std::ofstream(root / "Config" / "LevelIDData.xml", std::ios::trunc)
        << "<LevelIDDatas><LevelIDData ID=\"1\" Info=\"" << number << "\" /></LevelIDDatas>";
    return root;
}

class LevelsNineToSixteenTest : public ::testing::TestWithParam<LevelCase> {
protected:
    LevelsNineToSixteenTest() {
        quorvin::ResetProcessState();
        engine::PlayerPrefs::Install(engine::Prefs::Open(dataDir.path()));
        quorvin::PlatformServicesConfig config;
        config.dataDir = dataDir.path();
        config.appVersion = "content";
        std::string error;
        services = quorvin::PlatformServices::Install(world, std::move(config), error);
        EXPECT_NE(services, nullptr) << error;
        (void)engine::InputRouter::For(world);
    }
    ~LevelsNineToSixteenTest() override {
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
    [[nodiscard]] engine::Vec2 ScreenPoint(const std::string& path) {
        engine::Node& node = Find(path);
        const auto* rect = node.GetComponent<engine::RectTransform>();
        const engine::Canvas* canvas = engine::Canvas::Of(node);
        engine::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        const engine::Vec4 p = canvas->WorldToCanvas() * engine::Vec4((corners[0] + corners[2]) * 0.5f, 1.0f);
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
    // Drags the bar's handle to bar value `target` in small steps and lets go.
    void DragTo(float target) {
        auto* bar = Find("HUD/DragBar/BarHandle").GetComponent<quorvin::DragCheck>();
        engine::Vec2 at = ScreenPoint("HUD/DragBar/BarHandle");
        const float dx = (target - bar->GetProgress()) * bar->barLength;
        Push(engine::PointerPhase::Down, at);
        for (int i = 0; i < 12; ++i) {
            at.x += dx / 12;
            Push(engine::PointerPhase::Drag, at);
        }
        Push(engine::PointerPhase::Up, at);
    }

    // Boots the game on a catalogue of this one level and opens its first selection phase.
    void BootAndStart(int number) {
        assetRoot.emplace(AssetsPlaying(assetsDir, number));
        std::string error;
        ASSERT_TRUE(quorvin::BootGame(world, error)) << error;
        auto* scenes = world.GetSystem<engine::SceneManager>();
        ASSERT_TRUE(StepUntil([&] { return scenes->activeSceneIndex() == 1; }, 3.0f));
        Seconds(1.2f);
        ASSERT_EQ(Find("LevelParent").childCount(), 1u);
        EXPECT_EQ(Find("LevelParent").child(0)->name(), "Level_" + std::to_string(number));
        Tap("HUD/StartBtn");
        Seconds(1.0f);
    }
    // Taps the slot that holds the right (or wrong) item of the current pair, after checking that the
    // HUD loaded this pair's item there; waits for the bar.
    void Choose(int number, bool right) {
        quorvin::LevelMake& level = *quorvin::GameManager::Instance()->currentLevelMake;
        const int slot = (level.isSelectOrder == right) ? 0 : 1;
        const int item = 2 * level.currentLevelMakeSelectGroup + (right ? 0 : 1);
        const std::string path = "HUD/Select_" + std::to_string(slot);
        ASSERT_EQ(Find(path).childCount(), 1u);
        EXPECT_EQ(Find(path).child(0)->name(), "select_" + std::to_string(number) + "_" + std::to_string(item));
        Tap(path);
        Seconds(0.7f);
        ASSERT_TRUE(Find("HUD/DragBar").activeSelf());
    }
    void ExpectNoErrors() {
        for (const engine::LogRecord& r : logs.Records()) {
            if (r.level == engine::LogLevel::Error) ADD_FAILURE() << r.message;
        }
    }
    [[nodiscard]] quorvin::GameData& data() { return *quorvin::GameData::Instance(); }

    testing_support::TempDir dataDir;
    testing_support::TempDir assetsDir;
    engine::ScopedLogCapture logs;
    std::optional<testing_support::ScopedResourceRoot> assetRoot;
    engine::World world;
    quorvin::PlatformServices* services = nullptr;
};

TEST_P(LevelsNineToSixteenTest, TheRightItemSetAsThePictureShowsSucceeds) {
    const LevelCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(BootAndStart(c.number));
    for (int pair = 0; pair < c.pairs; ++pair) {
        quorvin::LevelMake* level = quorvin::GameManager::Instance()->currentLevelMake;
        EXPECT_EQ(level->isGoOnOtherTwoSelect, pair + 1 < c.pairs) << "pair " << pair;
        ASSERT_NO_FATAL_FAILURE(Choose(c.number, true));
        DragTo((level->transValue_right_success - level->transValue_right_min) / level->transDistance_right);
        if (pair + 1 == c.pairs) break;
        ASSERT_TRUE(StepUntil([&] { return quorvin::GameManager::Instance()->currentLevelMake != level; }, 8.0f))
            << "pair " << pair << " did not hand over to the next pair";
        Seconds(0.8f);
        EXPECT_EQ(data().LevelID(), 1) << "the level is not complete before its last pair";
    }
    ASSERT_TRUE(StepUntil([&] { return data().LevelID() == 2; }, 10.0f)) << "the success never advanced the progress";
    Seconds(2.5f);
    ExpectNoErrors();
}

TEST_P(LevelsNineToSixteenTest, TheWrongItemFailsAndTheLevelIsOfferedAgain) {
    const LevelCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(BootAndStart(c.number));
    const std::uint64_t failedId = Find("LevelParent").child(0)->id();
    ASSERT_NO_FATAL_FAILURE(Choose(c.number, false));
    DragTo(0.7f);
    ASSERT_TRUE(StepUntil([&] { return Find("LoadThisLevel").childCount() == 1; }, 10.0f)) << "no replay was made";
    Seconds(2.5f);
    ASSERT_EQ(Find("LevelParent").childCount(), 1u);
    EXPECT_NE(Find("LevelParent").child(0)->id(), failedId);
    EXPECT_EQ(data().LevelID(), 1);
    ExpectNoErrors();
}

// A right item released well away from its answer fails too, with the score the distance gives.
TEST_P(LevelsNineToSixteenTest, TheRightItemFarFromTheAnswerFails) {
    const LevelCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(BootAndStart(c.number));
    quorvin::LevelMake* level = quorvin::GameManager::Instance()->currentLevelMake;
    ASSERT_NO_FATAL_FAILURE(Choose(c.number, true));
    const float start = (level->transValue_right_init - level->transValue_right_min) / level->transDistance_right;
    const float answer = (level->transValue_right_success - level->transValue_right_min) / level->transDistance_right;
    DragTo(start + (answer - start) * 0.4f);
    ASSERT_TRUE(StepUntil([&] { return Find("LoadThisLevel").childCount() == 1; }, 10.0f)) << "no replay was made";
    EXPECT_EQ(data().LevelID(), 1);
    ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelsNineToSixteenTest, ::testing::Values(LevelCase{9, 1}, LevelCase{10, 1}, LevelCase{11, 1}, LevelCase{12, 1}, LevelCase{13, 1}, LevelCase{14, 1}, LevelCase{15, 2}, LevelCase{16, 1}),
                         [](const ::testing::TestParamInfo<LevelCase>& param) {
                             return "Level_" + std::to_string(param.param.number);
                         });

}  // namespace
