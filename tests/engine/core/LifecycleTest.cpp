/*
 * Pins down when the world calls each component hook and in which order. Recorder components
 * append "<label>.<hook>" to a journal and can run a callback from inside a hook, which lets a
 * test change the tree while a frame is in progress. Tests build a few nodes, step the world, and
 * compare the whole journal, so an extra or missing hook fails as surely as a misplaced one. Nodes
 * update in tree order, and many of the tests depend on the node that makes the change coming
 * before the one it affects.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "tests/support/Recorder.h"

using testing_support::Journal;
using testing_support::Recorder;

TEST(Lifecycle, HooksRunInFrameOrder) {
    Journal journal;  // outlives the world, whose teardown still reports hooks
    engine::World world;
    engine::Node& node = world.CreateNode("a");
    node.AddComponent<Recorder>(&journal, "a");
    world.Step(0.1f);
    world.Step(0.1f);
    // Only marks the node. The third frame still gives it Update and LateUpdate, and OnDisable and
    // OnDestroy follow at the end of that step. After that the reference dangles, which is why
    // activeSelf is read before stepping.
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
    // Must precede AddComponent: on an active node the component would wake as soon as it was
    // added.
    child.SetActive(false);
    child.AddComponent<Recorder>(&journal, "c");
    EXPECT_TRUE(journal.empty());
    child.SetActive(true);
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
    journal.clear();
    // The child's own flag stays on while an ancestor is off, so activeSelf and activeInHierarchy
    // disagree here.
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
    // Given no journal, so that only the hooks of the late node are compared.
    auto& recorder = spawner.AddComponent<Recorder>();
    bool spawned = false;
    recorder.onUpdate = [&] {
        if (spawned) return;
        spawned = true;
        engine::Node& late = world.CreateNode("late");
        late.AddComponent<Recorder>(&journal, "late");
    };
    world.Step(0.1f);
    // Awake and OnEnable run inside AddComponent, but the new node gets neither Start nor
    // LateUpdate in the frame that created it.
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
    // Gets Awake, OnEnable and Start out of the way, so the journal afterwards holds only what the
    // destruction causes.
    world.Step(0.1f);
    journal.clear();
    // first was created before second and so updates before it; second is gone before its turn
    // comes. Its reference is dead from then on.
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
    // The repeat changes nothing, and neither does deactivating the node below, since the
    // component is already disabled by then.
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
    // Placed between the two AddComponent calls on purpose. last has woken already and will only
    // get OnEnable, while first is added to an inactive node and so wakes during the walk that
    // SetActive(true) starts.
    parent.SetActive(false);
    auto& rec = first.AddComponent<Recorder>(&journal, "first");
    // The children are mover, first, last at 0, 1, 2. When mover leaves while first is being
    // visited, last slides from 2 to 1, and a plain index moving on to 2 would miss it.
    rec.onAwake = [&] { mover.SetParent(&elsewhere); };
    journal.clear();
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"first.Awake", "first.OnEnable", "last.OnEnable"}));
}

// The frame keeps its lists of components between frames: what an earlier component changes during
// Update must reach the lists exactly as a fresh walk of the tree would see it.
TEST(Lifecycle, ChangesMadeDuringUpdateReachTheFrameAsAFreshWalkWouldSeeThem) {
    // A change made from the first node's Update, before the target has had its turn, with the
    // target's hooks expected in that frame and in the one after.
    struct Case {
        const char* name;
        std::function<void(engine::World&, engine::Node& target, testing_support::Recorder& rec, engine::Node& shelf)> change;
        Journal thisFrame;  // the target's hooks in the frame of the change
        Journal nextFrame;
    };
    // Disabling, deactivating and moving under the inactive shelf take effect at once, so the
    // target loses its Update in the same frame. Destroy alone is deferred and lets the frame
    // finish first.
    const Case cases[] = {
        {"disabled: no more updates",
         [](engine::World&, engine::Node&, testing_support::Recorder& rec, engine::Node&) { rec.SetEnabled(false); },
         {"t.OnDisable"}, {}},
        {"deactivated node", [](engine::World&, engine::Node& target, testing_support::Recorder&, engine::Node&) { target.SetActive(false); },
         {"t.OnDisable"}, {}},
        {"destroyed: this frame still runs, then it goes",
         [](engine::World& w, engine::Node&, testing_support::Recorder& rec, engine::Node&) { w.Destroy(rec); },
         {"t.Update", "t.LateUpdate", "t.OnDisable", "t.OnDestroy"}, {}},
        {"moved under an inactive parent",
         [](engine::World&, engine::Node& target, testing_support::Recorder&, engine::Node& shelf) { target.SetParent(&shelf); },
         {"t.OnDisable"}, {}},
        {"disabled, then enabled again before its turn: it still updates",
         [](engine::World&, engine::Node&, testing_support::Recorder& rec, engine::Node&) {
             // Both calls run their hooks immediately, and the target's turn is still ahead, so it
             // must be found in the list again.
             rec.SetEnabled(false);
             rec.SetEnabled(true);
         },
         {"t.OnDisable", "t.OnEnable", "t.Update", "t.LateUpdate"}, {"t.Update", "t.LateUpdate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        engine::World world;
        // Creation order sets update order, so first has to be made before target.
        engine::Node& first = world.CreateNode("first");
        engine::Node& target = world.CreateNode("target");
        engine::Node& shelf = world.CreateNode("shelf");
        shelf.SetActive(false);
        auto& driver = first.AddComponent<testing_support::Recorder>();
        auto& rec = target.AddComponent<testing_support::Recorder>(&journal, "t");
        world.Step(0.1f);
        journal.clear();
        // Limits the change to one frame. In the Destroy case rec no longer exists in the next
        // frame, and a second call would use a dangling reference.
        bool done = false;
        driver.onUpdate = [&] {
            if (done) return;
            done = true;
            c.change(world, target, rec, shelf);
        };
        world.Step(0.1f);
        EXPECT_EQ(journal, c.thisFrame);
        journal.clear();
        world.Step(0.1f);
        EXPECT_EQ(journal, c.nextFrame);
    }
}

TEST(Lifecycle, ComponentEnabledDuringUpdateWaitsForLateUpdateAndMovedNodesUpdateInTheNewTreeOrder) {
    Journal journal;
    engine::World world;
    engine::Node& a = world.CreateNode("a");
    engine::Node& b = world.CreateNode("b");
    engine::Node& c = world.CreateNode("c");
    auto& ra = a.AddComponent<testing_support::Recorder>(&journal, "a");
    auto& rb = b.AddComponent<testing_support::Recorder>(&journal, "b");
    c.AddComponent<testing_support::Recorder>(&journal, "c");
    world.Step(0.1f);
    // Disabled between frames, so b is absent when the next Update begins. It had its Start in the
    // first step, which is why no b.Start shows up later.
    rb.SetEnabled(false);
    journal.clear();
    // Enabled after Update began: it missed this Update, but LateUpdate starts afresh.
    ra.onUpdate = [&] { rb.SetEnabled(true); };
    world.Step(0.1f);
    EXPECT_EQ(journal, (Journal{"a.Update", "b.OnEnable", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
    ra.onUpdate = nullptr;

    // c under a: a's subtree comes before b now.
    c.SetParent(&a);
    journal.clear();
    world.Step(0.1f);
    EXPECT_EQ(journal, (Journal{"a.Update", "c.Update", "b.Update", "a.LateUpdate", "c.LateUpdate", "b.LateUpdate"}));

    // A parent deactivated and brought back: its subtree stops, then resumes in place.
    a.SetActive(false);
    journal.clear();
    world.Step(0.1f);
    EXPECT_EQ(journal, (Journal{"b.Update", "b.LateUpdate"}));
    journal.clear();
    a.SetActive(true);
    // Reactivation reaches the parent before its child. Neither Awake nor Start is repeated, here
    // or in the step that follows.
    EXPECT_EQ(journal, (Journal{"a.OnEnable", "c.OnEnable"}));
    journal.clear();
    world.Step(0.1f);
    EXPECT_EQ(journal, (Journal{"a.Update", "c.Update", "b.Update", "a.LateUpdate", "c.LateUpdate", "b.LateUpdate"}));
}
