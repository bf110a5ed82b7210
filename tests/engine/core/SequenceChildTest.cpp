/*
 * Checks how a sequence that awaits another through engine::Run hands control down and gets it
 * back. A test starts one of the component's coroutines, steps the world at 60 frames a second,
 * and compares the recorded labels with the frames expected. The first step runs inside
 * StartSequence, before the world has stepped, which is why the logs begin at frame 0. Later tests
 * end a nested run early, by stopping it, destroying its node or throwing, and check that nothing
 * goes on running.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

// Logs "<label>@<frame>" for each step, so tests read the order and the frame of every step.
class Nester : public engine::Component {
public:
    static constexpr const char* kTypeName = "Nester";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    std::vector<std::string> log;

    void Mark(const std::string& label) { log.push_back(label + "@" + std::to_string(world().frameCount())); }

    // The name is taken by value so that the coroutine keeps its own copy, still valid when it
    // resumes after the wait.
    engine::Sequence Leaf(std::string name, float seconds) {
        Mark(name + ".start");
        co_await engine::Wait(seconds);
        Mark(name + ".end");
    }
    engine::Sequence Instant(std::string name) {
        Mark(name);
        co_return;
    }
    engine::Sequence Chain() {
        Mark("parent.start");
        co_await engine::Run(Leaf("a", 0.05f));
        Mark("parent.between");
        co_await engine::Run(Leaf("b", 0.0f));
        Mark("parent.end");
    }
    engine::Sequence Middle() {
        Mark("middle.start");
        co_await engine::Run(Leaf("leaf", 0.1f));
        Mark("middle.end");
    }
    engine::Sequence Nested() {
        co_await engine::Run(Middle());
        Mark("outer.end");
    }
    // Each level waits again after its own child has returned.
    engine::Sequence Waits(int depth) {
        const std::string name = "level" + std::to_string(depth);
        if (depth == 0) {
            co_await engine::Wait(0.05f);
            Mark(name + ".end");
            co_return;
        }
        // Recurses down to level 0, which only waits. With depth 1, level 0 ends at frame 3, level
        // 1 is back in the same frame, and its own three-frame wait ends at frame 6.
        co_await engine::Run(Waits(depth - 1));
        Mark(name + ".back");
        co_await engine::Wait(0.05f);
        Mark(name + ".end");
    }
    engine::Sequence InstantChildren() {
        co_await engine::Run(Instant("x"));
        co_await engine::Run(Instant("y"));
        Mark("after");
    }
    engine::Sequence Throwing() {
        // Suspends first, so the throw comes when the world resumes the child and not inside
        // StartSequence.
        co_await engine::Wait(0.0f);
        throw std::runtime_error("child broke");
    }
    engine::Sequence AwaitsThrowing() {
        co_await engine::Run(Throwing());
        Mark("unreachable");
    }
};

struct Fixture {
    engine::World world;
    // Must stay below world: members are initialized in declaration order, and this one uses it.
    Nester& nester = world.CreateNode("n").AddComponent<Nester>();
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
    }
};

TEST(SequenceChild, ChainedChildrenRunTheirFirstStepAtOnceAndHandBackInTheSamePhase) {
    Fixture f;
    f.nester.StartSequence(f.nester.Chain());
    EXPECT_EQ(f.nester.log, (std::vector<std::string>{"parent.start@0", "a.start@0"}));
    f.Steps(5);
    // 0.05 s at 60 fps is frame 3; the parent goes on in that frame and b's zero wait ends at frame 4.
    EXPECT_EQ(f.nester.log, (std::vector<std::string>{"parent.start@0", "a.start@0", "a.end@3", "parent.between@3",
                                                      "b.start@3", "b.end@4", "parent.end@4"}));
}

TEST(SequenceChild, NestedChildrenEndInnermostFirstWithoutLosingAFrame) {
    Fixture f;
    auto handle = f.nester.StartSequence(f.nester.Nested());
    // The leaf's 0.1 s is six frames, so the seventh step is one to spare; a frame lost at a
    // hand-back would show in the labels.
    f.Steps(7);
    EXPECT_EQ(f.nester.log,
              (std::vector<std::string>{"middle.start@0", "leaf.start@0", "leaf.end@6", "middle.end@6", "outer.end@6"}));
    EXPECT_FALSE(handle.IsRunning());
}

// 0.05 s is three frames at 60 fps: every level's own wait after its child returns runs in full,
// innermost first, however deep the nesting.
TEST(SequenceChild, EachLevelThatWaitsAfterItsChildReturnsWaitsInFull) {
    struct Case {
        int depth;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {1, {"level0.end@3", "level1.back@3", "level1.end@6"}},
        {2, {"level0.end@3", "level1.back@3", "level1.end@6", "level2.back@6", "level2.end@9"}},
        {3, {"level0.end@3", "level1.back@3", "level1.end@6", "level2.back@6", "level2.end@9", "level3.back@9",
             "level3.end@12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("depth " + std::to_string(c.depth));
        Fixture f;
        auto handle = f.nester.StartSequence(f.nester.Waits(c.depth));
        // There are depth + 1 waits of three frames each, plus one spare frame: depth 3 ends at
        // frame 12 and gets 13 steps.
        f.Steps(3 * (c.depth + 1) + 1);
        EXPECT_EQ(f.nester.log, c.log);
        EXPECT_FALSE(handle.IsRunning());
    }
}

TEST(SequenceChild, ChildrenThatNeverWaitFinishWithinTheParentsStep) {
    Fixture f;
    auto handle = f.nester.StartSequence(f.nester.InstantChildren());
    // No world step has run yet: both children and the parent's last line finished inside
    // StartSequence.
    EXPECT_EQ(f.nester.log, (std::vector<std::string>{"x@0", "y@0", "after@0"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST(SequenceChild, StoppingTheParentMidChildEndsBoth) {
    Fixture f;
    auto handle = f.nester.StartSequence(f.nester.Nested());
    // Two frames leave the leaf in the middle of its six-frame wait; the ten after the stop would
    // take it well past the end if it were still alive.
    f.Steps(2);
    handle.Stop();
    f.Steps(10);
    EXPECT_EQ(f.nester.log, (std::vector<std::string>{"middle.start@0", "leaf.start@0"}));
    EXPECT_EQ(f.world.sequences().RunningCount(), 0u);
}

TEST(SequenceChild, ChildEndsWithItsComponent) {
    Fixture f;
    f.nester.StartSequence(f.nester.Nested());
    f.Steps(2);
    f.world.Destroy(f.nester.node());
    f.Steps(10);
    // Only the world is asked here, since the component went with its node and must not be read.
    EXPECT_EQ(f.world.sequences().RunningCount(), 0u);
}

TEST(SequenceChild, AnErrorInAChildEndsTheParentAndIsLogged) {
    Fixture f;
    engine::ScopedLogCapture logs;
    auto handle = f.nester.StartSequence(f.nester.AwaitsThrowing());
    f.Steps(3);
    EXPECT_FALSE(handle.IsRunning());
    // Empty because the parent is ended at its co_await and does not go on to its Mark.
    EXPECT_TRUE(f.nester.log.empty());
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "child broke"));
}

}  // namespace
