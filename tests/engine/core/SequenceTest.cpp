/*
 * Runs coroutine sequences that a component starts and the world resumes as it steps. A small
 * component appends the world's frame count to a list around its waits, so the tests read timing
 * from that list, with frame 0 meaning before the first step. A table of waits and step lengths
 * pins down the frame of resumption. The other tests repeat a zero wait across frames, and end
 * sequences through a handle or by destroying the node.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/World.h"

namespace {

// Records the frame at which each step of a sequence ran.
class Stepper : public engine::Component {
public:
    static constexpr const char* kTypeName = "Stepper";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    std::vector<std::uint64_t> frames;

    engine::Sequence WaitOnce(float seconds) {
        frames.push_back(world().frameCount());
        co_await engine::Wait(seconds);
        frames.push_back(world().frameCount());
    }
    engine::Sequence Forever() {
        // The loop has no exit, so it lasts until it is stopped or its component goes; the wait is
        // what hands control back to the world.
        for (;;) {
            frames.push_back(world().frameCount());
            co_await engine::Wait(0.0f);
        }
    }
};

struct WaitCase {
    float seconds;
    float dt;
    std::uint64_t resumeFrame;  // frame at which the step after the wait runs, started before frame 1
};

class SequenceWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(SequenceWait, ResumesAtTheFirstFrameWhoseClockReachesTheWait) {
    const WaitCase c = GetParam();
    engine::World world;
    auto& stepper = world.CreateNode("s").AddComponent<Stepper>();
    stepper.StartSequence(stepper.WaitOnce(c.seconds));
    ASSERT_EQ(stepper.frames.size(), 1u);  // the first step runs at once
    EXPECT_EQ(stepper.frames[0], 0u);
    // The cap of 200 steps turns a sequence that never resumes into a failed size check instead of
    // a hang; the slowest row needs 60.
    for (int i = 0; i < 200 && stepper.frames.size() < 2; ++i) world.Step(c.dt);
    ASSERT_EQ(stepper.frames.size(), 2u);
    EXPECT_EQ(stepper.frames[1], c.resumeFrame);
}

// The resume frame is the wait divided by the step: 1.0 / 0.02 gives 50, and 0.05 at 1/60 gives 3.
// Rounding in the clock must not push it a frame later. Zero and negative waits still cost one
// frame.
INSTANTIATE_TEST_SUITE_P(Table, SequenceWait,
                         ::testing::Values(WaitCase{0.0f, 1.0f / 60, 1}, WaitCase{-1.0f, 1.0f / 60, 1},
                                           WaitCase{0.05f, 1.0f / 60, 3}, WaitCase{1.0f, 1.0f / 60, 60},
                                           WaitCase{1.0f, 0.02f, 50}, WaitCase{0.5f, 0.1f, 5}));

TEST(Sequence, WaitZeroStartedDuringSequencePhaseResumesNextFrame) {
    engine::World world;
    auto& stepper = world.CreateNode("s").AddComponent<Stepper>();
    stepper.StartSequence(stepper.Forever());
    world.Step(0.1f);
    world.Step(0.1f);
    // One entry at the start, then one per step: a zero wait must not resume again within the same
    // frame, or this endless loop would never let the step return.
    EXPECT_EQ(stepper.frames, (std::vector<std::uint64_t>{0, 1, 2}));
}

TEST(Sequence, StopsThroughItsHandleAndEndsWithItsComponent) {
    engine::World world;
    engine::Node& node = world.CreateNode("s");
    auto& stepper = node.AddComponent<Stepper>();
    engine::SequenceHandle a = stepper.StartSequence(stepper.Forever());
    // The three steps below cover 0.3 s, so a 10 s wait cannot run out; when b ends, it is because
    // its node was destroyed.
    engine::SequenceHandle b = stepper.StartSequence(stepper.WaitOnce(10.0f));
    world.Step(0.1f);
    EXPECT_TRUE(a.IsRunning());
    a.Stop();
    EXPECT_FALSE(a.IsRunning());
    const std::size_t steps = stepper.frames.size();
    world.Step(0.1f);
    EXPECT_EQ(stepper.frames.size(), steps);
    EXPECT_TRUE(b.IsRunning());
    world.Destroy(node);
    world.Step(0.1f);
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(world.sequences().RunningCount(), 0u);
}

}  // namespace
