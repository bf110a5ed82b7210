// Our tweens side by side with tweeny's, per tween and frame: a float, a local position, and floats
// under churn (a sixtieth of them replaced every frame by a newer tween of the same target).
// `per_tween` is the frame's cost divided by the tweens that ran; `allocs` is heap allocations per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <tweeny/tweeny.h>

#include "AllocCounter.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Long enough that no tween ends while the benchmark runs.
constexpr float kLongSeconds = 1.0e6f;
constexpr std::uint32_t kLongMillis = 1000000000u;

class FloatTarget final : public engine::TweenableFloat {
public:
    [[nodiscard]] float GetTweenFloat() const override { return value; }
    void SetTweenFloat(float v) override { value = v; }
    float value = 0.0f;
};

class Owner final : public engine::Component {
public:
    [[nodiscard]] const char* TypeName() const override { return "Owner"; }
};

void Report(benchmark::State& state, std::int64_t tweens, std::uint64_t allocations) {
    state.counters["per_tween"] = benchmark::Counter(static_cast<double>(tweens),
                                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

struct FloatScene {
    explicit FloatScene(std::size_t count) : owner(world.CreateNode("owner").AddComponent<Owner>()), targets(count) {}
    void StartAll() {
        for (std::size_t i = 0; i < targets.size(); ++i) Start(i);
    }
    void Start(std::size_t i) { engine::Tweens(world).FloatTo(owner, targets[i], static_cast<float>(i % 17) + 1.0f, kLongSeconds); }

    engine::World world;
    Owner& owner;
    std::vector<FloatTarget> targets;
};

void BM_Tween_Float(benchmark::State& state) {
    FloatScene scene(static_cast<std::size_t>(state.range(0)));
    scene.StartAll();
    engine::TweenManager& tweens = engine::Tweens(scene.world);
    tweens.Advance(kDt);
    const bench_support::AllocationScope allocations;
    for (auto _ : state) {
        tweens.Advance(kDt);
        benchmark::ClobberMemory();
    }
    Report(state, state.range(0), allocations.count());
}
BENCHMARK(BM_Tween_Float)->Arg(100)->Arg(10000);

// The same work through tweeny: step each tween and write its value through the same interface.
void BM_Tweeny_Float(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<FloatTarget> targets(count);
    std::vector<engine::TweenableFloat*> sinks;
    std::vector<tweeny::tween<float>> tweens;
    for (std::size_t i = 0; i < count; ++i) {
        sinks.push_back(&targets[i]);
        tweens.push_back(tweeny::from(0.0f).to(static_cast<float>(i % 17) + 1.0f).during(kLongMillis).via(tweeny::easing::quadraticOut));
    }
    const auto stepMillis = static_cast<std::int32_t>(kDt * 1000.0f);
    const bench_support::AllocationScope allocations;
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) sinks[i]->SetTweenFloat(tweens[i].step(stepMillis));
        benchmark::ClobberMemory();
    }
    Report(state, state.range(0), allocations.count());
}
BENCHMARK(BM_Tweeny_Float)->Arg(100)->Arg(10000);

void BM_Tween_LocalPosition(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    engine::Node& root = world.CreateNode("root");
    for (int i = 0; i < count; ++i) {
        engine::Node& node = world.CreateNode("n" + std::to_string(i), &root);
        engine::Tweens(world).MoveLocal(node, engine::Vec3(static_cast<float>(i % 13), 2.0f, 0.0f), kLongSeconds);
    }
    engine::Tweens(world).Advance(kDt);
    const bench_support::AllocationScope allocations;
    for (auto _ : state) {
        engine::Tweens(world).Advance(kDt);
        benchmark::ClobberMemory();
    }
    Report(state, state.range(0), allocations.count());
}
BENCHMARK(BM_Tween_LocalPosition)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

// Every frame a sixtieth of the `count` running tweens are replaced, the k-th replacement by
// `restart(k)`; the frame's cost is measured once the arrays reached their working size.
template <typename Restart>
void RunChurn(benchmark::State& state, engine::TweenManager& tweens, std::size_t count, Restart restart) {
    std::size_t replaced = 0;
    std::uint64_t frame = 0;
    auto churn = [&] {
        ++frame;
        const auto due = static_cast<std::size_t>(frame * count / 60);
        for (; replaced < due; ++replaced) restart(replaced);
        tweens.Advance(kDt);
    };
    for (int i = 0; i < 120; ++i) churn();  // warm: the arrays reach their working size
    const bench_support::AllocationScope allocations;
    for (auto _ : state) {
        churn();
        benchmark::ClobberMemory();
    }
    Report(state, state.range(0), allocations.count());
    state.counters["running"] = static_cast<double>(tweens.ActiveCount());
}

// Float tweens, each replaced by a newer tween of the same target, which takes over.
void BM_Tween_FloatChurn(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    FloatScene scene(count);
    scene.StartAll();
    RunChurn(state, engine::Tweens(scene.world), count, [&](std::size_t k) { scene.Start(k % count); });
}
BENCHMARK(BM_Tween_FloatChurn)->Arg(100)->Arg(10000);

// The same churn with local-position tweens on nodes, the replaced nodes spread over the tree as a
// game's are, so the running tweens drift out of the order their nodes were made in.
void BM_Tween_PositionChurn(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    engine::World world;
    engine::Node& root = world.CreateNode("root");
    std::vector<engine::Node*> nodes;
    for (std::size_t i = 0; i < count; ++i) nodes.push_back(&world.CreateNode("n" + std::to_string(i), &root));
    auto start = [&](std::size_t i) {
        engine::Tweens(world).MoveLocal(*nodes[i], engine::Vec3(static_cast<float>(i % 13), 2.0f, 0.0f), kLongSeconds);
    };
    for (std::size_t i = 0; i < count; ++i) start(i);
    RunChurn(state, engine::Tweens(world), count, [&](std::size_t k) { start((k % count) * 7919 % count); });
}
BENCHMARK(BM_Tween_PositionChurn)->Arg(100)->Arg(10000);

}  // namespace
