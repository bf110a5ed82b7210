// --watch over the real game on a copy of the shipped assets: an edited level template is made afresh
// in place of the one in play, at the camera stage the author is looking at; a broken edit keeps the
// old level and says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/input/InputScript.h"
#include "app/tools/LevelWatcher.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/InputRouter.h"
#include "flow/GameManager.h"
#include "level/LevelMake.h"
#include "tests/support/ShippedGame.h"
#include "tests/support/TestWorld.h"
#include "ui/UISimple.h"

namespace {

namespace fs = std::filesystem;
constexpr float kDt = testing_support::ShippedGame::kDt;

// A copy of the shipped assets under `dir`, for the test to edit.
fs::path CopyOfShippedAssets(const testing_support::TempDir& dir) {
    // The tests overwrite files, so they work on this copy and leave the source assets untouched.
    const fs::path assets = dir.path() / "assets";
    fs::copy(QUORVIN_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    return assets;
}

// Boots nothing by itself: each test calls BootGame first and then makes its own watcher. Member
// order matters, since the assets must be copied before the game is built on them, and the game
// must be destroyed before the directory it reads from.
class LevelWatcherTest : public ::testing::Test {
protected:
    // Steps the world for `seconds`, the watcher before each step as the app runs it.
    void Run(app::LevelWatcher& watcher, float seconds) {
        // The small slack in the loop condition keeps rounding in the summed time from adding an
        // extra step.
        const double end = world.time() + seconds;
        while (world.time() < end - 1e-6) {
            std::string error;
            // The watcher is given the time the world will have after the coming step. A failed
            // assertion leaves Run only; the calling test goes on.
            ASSERT_TRUE(watcher.BeforeStep(world, world.time() + kDt, error)) << error;
            world.Step(kDt);
        }
    }
    void EditLevel(const std::function<void(nlohmann::json&)>& edit) {
        const fs::path file = assets / "Prefab/Level/Level_1.json";
        std::ifstream in(file);
        nlohmann::json level = nlohmann::json::parse(in);
        // Closed before Write opens the same file for output.
        in.close();
        edit(level);
        Write(level.dump(1));
    }
    void Write(const std::string& text) {
        const fs::path file = assets / "Prefab/Level/Level_1.json";
        const auto before = fs::last_write_time(file);
        // The temporary stream closes at the end of this statement, so the text is on file before
        // the time is set; a later flush would replace that time. The new time is counted from the
        // old one, so it moves forward even when two edits follow within the same clock tick.
        std::ofstream(file) << text;
        fs::last_write_time(file, before + std::chrono::seconds(2));  // coarse file clocks still see it
    }
    // Valid only after BootGame, because the result of FindRoot is dereferenced unchecked.
    [[nodiscard]] engine::Node& LevelParent() const { return *world.FindRoot("LevelParent"); }

    testing_support::TempDir assetDir;
    fs::path assets = CopyOfShippedAssets(assetDir);
    testing_support::ShippedGame game{std::nullopt, {}, assets};  // a fresh install on the copy
    engine::ScopedLogCapture& logs = game.logs();
    engine::World& world = game.world();
};

TEST_F(LevelWatcherTest, AnEditedTemplateReplacesTheLevelAtTheSameCameraStageAndABrokenOneIsKeptOut) {
    std::string error;
    ASSERT_TRUE(quorvin::BootGame(world, error)) << error;
    app::LevelWatcher watcher(assets, 0.1);
    Run(watcher, 3.0f);
    quorvin::GameManager* flow = quorvin::GameManager::Instance();
    ASSERT_NE(flow, nullptr);
    ASSERT_EQ(LevelParent().childCount(), 1u);
    // The id is kept rather than the address, since a new node could be given the memory of a
    // freed one.
    const std::uint64_t firstId = LevelParent().child(0)->id();
    // Compared for exact equality after the reload, so the 3 s run has to be long enough for the
    // camera to come to rest.
    const engine::Vec3 cameraAt = flow->camera->node().position();
    EXPECT_EQ(watcher.reloads(), 0) << "nothing changed yet";

    EditLevel([](nlohmann::json& level) {
        for (auto& c : level["components"]) {
            if (c["type"] == "LevelMake") c["bgColor"] = "#203040";
        }
    });
    Run(watcher, 0.3f);
    EXPECT_EQ(watcher.reloads(), 1);
    ASSERT_EQ(LevelParent().childCount(), 1u);
    engine::Node& fresh = *LevelParent().child(0);
    EXPECT_NE(fresh.id(), firstId);
    ASSERT_NE(flow->currentLevelMake, nullptr);
    // The flow must have moved on to the new level too, not just the scene tree.
    EXPECT_EQ(&flow->currentLevelMake->node(), &fresh);
    // The red part of #203040 is 0x20 = 32, and 32/255 is about 0.125; finding it shows that the
    // edited text was loaded.
    EXPECT_NEAR(flow->currentLevelMake->bgColor.r, 0x20 / 255.0f, 1e-3f);
    EXPECT_EQ(flow->camera->node().position(), cameraAt) << "the camera keeps its stage";

    // Not valid JSON, so this edit fails at parsing, unlike one that parses but lacks a component.
    Write("{ broken");
    Run(watcher, 0.3f);
    EXPECT_EQ(LevelParent().child(0)->id(), fresh.id()) << "a template that does not load keeps the old level";
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Level_1 kept as it was"));
}

TEST_F(LevelWatcherTest, AnEditThatLeavesTheRootWithoutALevelMakeKeepsTheOldLevelInPlay) {
    std::string error;
    ASSERT_TRUE(quorvin::BootGame(world, error)) << error;
    app::LevelWatcher watcher(assets, 0.1);
    Run(watcher, 3.0f);
    quorvin::GameManager* flow = quorvin::GameManager::Instance();
    ASSERT_NE(flow, nullptr);
    engine::Node* old = LevelParent().child(0);
    ASSERT_NE(old, nullptr);

    // The file stays valid JSON and still describes a node, so the refusal has to come from the
    // check for a LevelMake on the root.
    EditLevel([](nlohmann::json& level) { level["components"] = nlohmann::json::array(); });
    Run(watcher, 0.5f);  // later polls must still find the old level, not a freed one
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "its root has no LevelMake"));
    ASSERT_EQ(LevelParent().childCount(), 1u);
    EXPECT_EQ(LevelParent().child(0), old);
    // The tree, the flow's root and its LevelMake must agree on the old node; a half-finished swap
    // would leave them apart. The refused edit is not counted as a reload.
    EXPECT_EQ(flow->CurrentLevelRoot(), old);
    ASSERT_NE(flow->currentLevelMake, nullptr);
    EXPECT_EQ(&flow->currentLevelMake->node(), old);
    EXPECT_EQ(watcher.reloads(), 0);
}

TEST_F(LevelWatcherTest, AReloadLogsTheContentChecksOfThatLevelAlone) {
    const auto negativeTolerance = [](nlohmann::json& level) {
        for (auto& c : level["components"]) {
            if (c["type"] == "LevelMake") c["offset_right"] = -0.1;
        }
    };
    {
        // Another level's fault, whose file name starts with this one's.
        const fs::path other = assets / "Prefab/Level/Level_10.json";
        std::ifstream in(other);
        nlohmann::json level = nlohmann::json::parse(in);
        in.close();
        negativeTolerance(level);
        std::ofstream(other) << level.dump(1);
    }
    std::string error;
    ASSERT_TRUE(quorvin::BootGame(world, error)) << error;
    app::LevelWatcher watcher(assets, 0.1);
    Run(watcher, 3.0f);

    EditLevel(negativeTolerance);
    Run(watcher, 0.3f);
    // A content fault does not stop the reload: the level is replaced and the fault is logged as a
    // warning.
    ASSERT_EQ(watcher.reloads(), 1);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "--watch: Prefab/Level/Level_1.json: Level_1: LevelMake.offset_right"));
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Warning, "Level_10"));
}

TEST_F(LevelWatcherTest, WithTheOptionsOnScreenAnEditedItemIsReloadedAndTheOptionsStayOpen) {
    std::string error;
    ASSERT_TRUE(quorvin::BootGame(world, error)) << error;
    app::LevelWatcher watcher(assets, 0.1);
    Run(watcher, 3.0f);
    quorvin::UISimple* hud = quorvin::UISimple::Instance();
    ASSERT_NE(hud, nullptr);
    const std::optional<engine::Vec2> start = app::InputScript::CanvasCentre(*hud->startBtnTrans);
    ASSERT_TRUE(start.has_value());
    // Down and up at the same point make one tap on the start button; both are queued before the
    // world steps again.
    engine::InputRouter::For(world).Push({engine::PointerPhase::Down, 0, *start});
    engine::InputRouter::For(world).Push({engine::PointerPhase::Up, 0, *start});
    Run(watcher, 1.5f);
    ASSERT_EQ(hud->select_0->childCount(), 1u) << "the options are on screen";
    // Checked beforehand, so that the same check after the reload says something about the reload.
    ASSERT_FALSE(hud->IsSelectionTaken());
    const std::uint64_t itemBefore = hud->select_0->child(0)->id();
    const std::uint64_t levelBefore = LevelParent().child(0)->id();

    const fs::path item = assets / "Prefab/Select/select_1_0.json";
    const auto stamp = fs::last_write_time(item);
    // Only the time changes, not the content, so a newer time alone is enough to cause a reload.
    fs::last_write_time(item, stamp + std::chrono::seconds(2));
    Run(watcher, 0.3f);
    // One reload for one touched item; the ids below show which node was replaced.
    EXPECT_EQ(watcher.reloads(), 1);
    ASSERT_EQ(hud->select_0->childCount(), 1u);
    EXPECT_NE(hud->select_0->child(0)->id(), itemBefore) << "the item was made afresh";
    EXPECT_EQ(LevelParent().child(0)->id(), levelBefore) << "an item's change leaves the level as it is";
    EXPECT_FALSE(hud->IsSelectionTaken()) << "the options stay open to a tap";
}

}  // namespace
