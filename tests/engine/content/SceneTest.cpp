/*
 * Loads scenes from JSON files through a SceneManager that is added to a test world as a system.
 * The fixture writes two scene files and passes their paths as the build list, so the index given
 * to LoadScene is a position in that list: 0 is Start, 1 is Main. Tests request a load, step the
 * world where the switch is deferred, and compare the names of the world's roots with the children
 * listed in the scene file. A refused load has to leave the roots and the active index as they
 * were.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/SceneManager.h"
#include "tests/engine/content/ContentComponents.h"
#include "tests/support/Recorder.h"
#include "tests/support/TestWorld.h"

using content_test::Plank;
using content_test::Probe;
using testing_support::TestWorld;

namespace {

class SceneTest : public testing::Test {
protected:
    void SetUp() override {
        content_test::RegisterContentTestComponents();
        content_test::journal = &journal;
        tw.WriteFile("Scenes/Start.json", R"({"name": "Start", "children": [
            {"name": "Loader", "components": [{"type": "TestPlank"}]},
            {"name": "Panel", "components": [{"type": "TestProbe"}]}]})");
        // Roots of one scene refer to each other by path from the scene's container.
        tw.WriteFile("Scenes/Main.json", R"({"name": "Main", "children": [
            {"name": "Game", "components": [{"type": "TestProbe", "plank": "Hud/Bar"}]},
            {"name": "Hud", "children": [{"name": "Bar", "components": [{"type": "TestPlank"}]}]}]})");
        // The world takes ownership of the manager; this pointer only borrows it and is good as
        // long as tw lives.
        scenes = &tw.world().AddSystem(std::make_unique<engine::SceneManager>(
            tw.world(), std::vector<std::string>{"Scenes/Start", "Scenes/Main"}));
    }
    // Runs before the fixture's members are destroyed, so the pointer is already null while the
    // world is torn down.
    void TearDown() override { content_test::journal = nullptr; }

    [[nodiscard]] std::vector<std::string> RootNames() const {
        std::vector<std::string> names;
        for (const auto& root : tw.world().roots()) names.push_back(root->name());
        return names;
    }

    content_test::Journal journal;  // outlives the world
    TestWorld tw;
    engine::SceneManager* scenes = nullptr;
};

TEST_F(SceneTest, LoadReplacesTheSceneButKeepsSurvivors) {
    ASSERT_TRUE(scenes->LoadScene(0));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Loader", "Panel"}));
    EXPECT_EQ(scenes->activeSceneIndex(), 0);
    engine::Node& extra = tw.world().CreateNode("Extra");
    engine::SceneManager::DontDestroyOnLoad(*tw.Find("Loader"));
    engine::SceneManager::DontDestroyOnLoad(tw.world().CreateNode("Music", &extra));  // marks its root

    // Drops the hooks of the first load, so that front() below is the first hook of the switch
    // itself.
    journal.clear();
    ASSERT_TRUE(scenes->LoadScene(1));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Loader", "Extra", "Game", "Hud"}));
    EXPECT_EQ(journal.front(), "Panel.TestProbe.OnDestroy");  // the old scene goes before the new one wakes
    // Game and Hud are separate roots once loaded, yet the path "Hud/Bar" written on Game still
    // resolves across them.
    EXPECT_EQ(tw.Get<Probe>("Game")->plank, tw.Get<Plank>("Hud/Bar"));
    EXPECT_EQ(scenes->activeSceneIndex(), 1);
    tw.Step();
}

TEST_F(SceneTest, LoadDuringAFrameSwitchesAtTheEndOfThatFrame) {
    ASSERT_TRUE(scenes->LoadScene(0));
    testing_support::Recorder& trigger = tw.world().CreateNode("Trigger").AddComponent<testing_support::Recorder>();
    bool requested = false;
    trigger.onUpdate = [&] {
        if (requested) return;
        requested = true;
        EXPECT_TRUE(scenes->LoadScene(1));
        EXPECT_NE(tw.Find("Panel"), nullptr);  // still the old scene while the frame runs
    };
    tw.Step();
    // Trigger was made by hand, not by a scene file, but without DontDestroyOnLoad it goes with
    // the old scene.
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Game", "Hud"}));
    tw.Step();
}

TEST_F(SceneTest, BadIndexOrBrokenSceneKeepsTheCurrentOne) {
    ASSERT_TRUE(scenes->LoadScene(0));
    tw.WriteFile("Scenes/Broken.json", R"({"name": "Broken", "children": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    tw.WriteFile("Scenes/Busy.json", R"({"name": "Busy", "components": [{"type": "TestPlank"}]})");
    // Index 2 now names a file with an unregistered component type, 3 a file that was not written,
    // and 7 lies past the end.
    scenes->SetBuildList({"Scenes/Start", "Scenes/Main", "Scenes/Broken", "Scenes/Missing"});
    EXPECT_FALSE(scenes->LoadScene(7));
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "scene index 7 is not in the build list (4 scenes)"));
    EXPECT_FALSE(scenes->LoadScene(2));
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "Scenes/Broken.json: Broken/X: components[0]"));
    EXPECT_FALSE(scenes->LoadScene(3));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Loader", "Panel"}));
    EXPECT_EQ(scenes->activeSceneIndex(), 0);

    // The new list moves the meaning of index 0 from Start to Busy, whose container node carries a
    // component of its own.
    scenes->SetBuildList({"Scenes/Busy"});
    EXPECT_FALSE(scenes->LoadScene(0));
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "a scene's root only groups its roots"));
}

TEST_F(SceneTest, AsyncLoadRisesOverFramesThenSwitches) {
    ASSERT_TRUE(scenes->LoadScene(0));
    auto op = scenes->LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    EXPECT_FALSE(op->isDone());
    tw.Step();
    // The first step brings progress to 0.9 with the old scene still in place; the second does the
    // switch and sets 1.0.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(tw.Find("Panel"), nullptr);
    tw.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(op->error().empty());
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Game", "Hud"}));
    EXPECT_EQ(scenes->activeSceneIndex(), 1);
}

TEST_F(SceneTest, AsyncLoadHoldsUntilActivationIsAllowed) {
    auto op = scenes->LoadSceneAsync(0);
    op->allowSceneActivation = false;
    // Two steps complete a load in the test above, so after five only the cleared flag can be
    // holding this one back.
    tw.Step(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_TRUE(tw.world().roots().empty());
    op->allowSceneActivation = true;
    tw.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Loader", "Panel"}));

    // A bad index still yields an operation, already done and carrying the error, so callers need
    // no null check for this case.
    auto bad = scenes->LoadSceneAsync(9);
    EXPECT_TRUE(bad->isDone());
    EXPECT_THAT(bad->error(), testing::HasSubstr("not in the build list"));
}

}  // namespace
