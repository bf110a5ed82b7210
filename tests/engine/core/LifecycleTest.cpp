#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/Recorder.h"

using testing_support::Journal;
using testing_support::Recorder;

TEST(Lifecycle, HooksRunInFrameOrder) {
    Journal journal;  // outlives the world, whose teardown still reports hooks
    engine::World world;
    engine::Node& node = world.CreateNode("a");
    node.AddComponent<Recorder>(&journal, "a");
    world.Step(0.1f);
    world.Step(0.1f);
    world.Destroy(node);
    EXPECT_EQ(node.activeSelf(), true);  // deferred
    world.Step(0.1f);
    const Journal expected{"a.Awake",  "a.OnEnable",   "a.Start",      "a.Update",   "a.LateUpdate", "a.Update",
                           "a.LateUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(world.roots().empty());
}

TEST(Lifecycle, InactiveNodeAwakensOnFirstActivationAndAncestorDeactivationDisables) {
    Journal journal;  // outlives the world, whose teardown still reports hooks
    engine::World world;
    engine::Node& parent = world.CreateNode("parent");
    engine::Node& child = world.CreateNode("child", &parent);
    child.SetActive(false);
    child.AddComponent<Recorder>(&journal, "c");
    EXPECT_TRUE(journal.empty());
    child.SetActive(true);
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
    journal.clear();
    parent.SetActive(false);
    EXPECT_EQ(journal, (Journal{"c.OnDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    journal.clear();
    // A child whose own flag is off stays quiet when its parent comes back.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_TRUE(journal.empty());
}

TEST(Lifecycle, NodeCreatedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    Journal journal;  // outlives the world, whose teardown still reports hooks
    engine::World world;
    engine::Node& spawner = world.CreateNode("spawner");
    auto& recorder = spawner.AddComponent<Recorder>();
    bool spawned = false;
    recorder.onUpdate = [&] {
        if (spawned) return;
        spawned = true;
        engine::Node& late = world.CreateNode("late");
        late.AddComponent<Recorder>(&journal, "late");
    };
    world.Step(0.1f);
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"}));
    world.Step(0.1f);
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, DestroyImmediateDuringUpdateSkipsTheRestOfTheFrame) {
    Journal journal;  // outlives the world, whose teardown still reports hooks
    engine::World world;
    engine::Node& first = world.CreateNode("first");
    engine::Node& second = world.CreateNode("second");
    auto& killer = first.AddComponent<Recorder>();
    second.AddComponent<Recorder>(&journal, "second");
    world.Step(0.1f);
    journal.clear();
    killer.onUpdate = [&] { world.DestroyImmediate(second); };
    world.Step(0.1f);
    EXPECT_EQ(journal, (Journal{"second.OnDisable", "second.OnDestroy"}));
    EXPECT_EQ(world.roots().size(), 1u);
}

TEST(Lifecycle, DisablingAComponentCallsOnDisableOnce) {
    Journal journal;  // outlives the world, whose teardown still reports hooks
    engine::World world;
    auto& rec = world.CreateNode("n").AddComponent<Recorder>(&journal, "r");
    rec.SetEnabled(false);
    rec.SetEnabled(false);
    rec.node().SetActive(false);
    EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable", "r.OnDisable"}));
}

TEST(Lifecycle, ReparentingASiblingFromOnEnableDoesNotSkipTheNextOne) {
    Journal journal;
    engine::World world;
    engine::Node& parent = world.CreateNode("parent");
    engine::Node& elsewhere = world.CreateNode("elsewhere");
    engine::Node& mover = world.CreateNode("mover", &parent);  // an earlier sibling leaves mid-walk
    engine::Node& first = world.CreateNode("first", &parent);
    world.CreateNode("last", &parent).AddComponent<Recorder>(&journal, "last");
    parent.SetActive(false);
    auto& rec = first.AddComponent<Recorder>(&journal, "first");
    rec.onAwake = [&] { mover.SetParent(&elsewhere); };
    journal.clear();
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"first.Awake", "first.OnEnable", "last.OnEnable"}));
}
