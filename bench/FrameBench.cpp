/*
 * Measures how the cost of one world step grows from 1000 to 100000 nodes. Each node gets a
 * component with a trivial Update, and the first tenth also hold an endless sequence and receive
 * tweens. One step runs before timing, so Start and the first waits stay out of the measured
 * frames.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace {

class Spinner final : public engine::Component {
public:
    static constexpr const char* kTypeName = "Spinner";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

protected:
    void Update(float dt) override { angle_ += dt * 90.0f; }

private:
    float angle_ = 0.0f;
};

class Waiter final : public engine::Component {
public:
    static constexpr const char* kTypeName = "Waiter";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

protected:
    void Start() override { StartSequence(Loop()); }

private:
    engine::Sequence Loop() {
        // Never returns, so the sequence stays running and wakes about every 15 frames.
        for (;;) co_await engine::Wait(0.25f);
    }
};

// One frame of a busy scene without rendering: N updated nodes, N/10 tweens restarted once a second,
// N/10 waiting sequences. `per_node` is the frame's cost divided by N: flat when the walk is linear.
void BM_FrameStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    engine::Node& root = world.CreateNode("root");
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < count; ++i) {
        engine::Node& node = world.CreateNode("n" + std::to_string(i), &root);
        node.AddComponent<Spinner>();
        if (i < count / 10) node.AddComponent<Waiter>();
        nodes.push_back(&node);
    }
    world.Step(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        // True on the first timed frame, then every 60th, so a 2 s tween is replaced about
        // halfway. Here frame is 1, 61, 121, giving target x 1, 5, 2.
        if (frame++ % 60 == 0) {
            for (int i = 0; i < count / 10; ++i) {
                engine::Tweens(world).MoveLocal(*nodes[static_cast<std::size_t>(i)], engine::Vec3(float(frame % 7), 1, 0), 2.0f);
            }
        }
        world.Step(1.0f / 60.0f);
    }
    state.counters["tweens"] = static_cast<double>(engine::Tweens(world).ActiveCount());
    state.counters["sequences"] = static_cast<double>(world.sequences().RunningCount());
    // Inverting count * iterations / time gives seconds per node: a 1 ms frame over 1000 nodes
    // reports 1 us.
    state.counters["per_node"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so no other source linked into this executable may define one.
BENCHMARK_MAIN();
