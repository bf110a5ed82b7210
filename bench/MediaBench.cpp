// Per-frame costs of the media side: posing a character, checking trigger contacts, and rebuilding
// a tiled line as the throw curve does every frame. Posing and trigger checks should allocate
// nothing once warm; the counters say how many allocations a frame made.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "AllocCounter.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"

namespace {

std::shared_ptr<const engine::SkeletonData> Walker() {
    std::ifstream file(std::string(QUORVIN_SOURCE_ASSETS) + "/Skeletons/Walker.json");
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    return engine::SkeletonData::Parse(text.str(), "Skeletons/Walker.json", error);
}

// Three characters walking, one of them always mid cross-fade.
void BM_SkeletonFrame(benchmark::State& state) {
    auto data = Walker();
    if (!data) {
        state.SkipWithError("Skeletons/Walker.json did not load");
        return;
    }
    engine::World world;
    std::vector<engine::SkeletonAnimation*> characters;
    for (int i = 0; i < 3; ++i) {
        auto& anim = world.CreateNode("c" + std::to_string(i)).AddComponent<engine::SkeletonAnimation>();
        anim.SetSkeletonData(data);
        anim.state().SetAnimation(0, "walk", true);
        characters.push_back(&anim);
    }
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);
    int frame = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        if (frame++ % 10 == 0) characters[0]->state().SetAnimation(0, frame % 20 == 1 ? "idle" : "walk", true);
        bench_support::AllocationScope scope;
        world.Step(1.0f / 60.0f);
        allocations += scope.count();
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SkeletonFrame)->Unit(benchmark::kMicrosecond);

// 40 trigger colliders moving through each other: every pair tested each frame.
void BM_TriggerCheck(benchmark::State& state) {
    engine::World world;
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 40; ++i) {
        engine::Node& n = world.CreateNode("t" + std::to_string(i));
        auto& c = n.AddComponent<engine::Collider2D>();
        c.shape = i % 2 == 0 ? engine::Collider2DShape::Box : engine::Collider2DShape::Circle;
        n.SetPosition({static_cast<float>(i % 8), static_cast<float>(i / 8), 0.0f});
        nodes.push_back(&n);
    }
    world.Step(1.0f / 60.0f);
    float t = 0.0f;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        nodes[0]->SetPosition({3.5f + 3.0f * std::sin(t), 2.0f, 0.0f});
        bench_support::AllocationScope scope;
        world.Step(1.0f / 60.0f);
        allocations += scope.count();
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TriggerCheck)->Unit(benchmark::kMicrosecond);

// A 20-point curve with a texture tiled 10 times, cut at every repeat.
void BM_LineMesh(benchmark::State& state) {
    engine::World world;
    auto& line = world.CreateNode("line").AddComponent<engine::LineRenderer>();
    line.SetPositionCount(20);
    for (int i = 0; i < 20; ++i) line.SetPosition(i, {0.2f * static_cast<float>(i), std::sin(0.3f * static_cast<float>(i)), 0.0f});
    line.material().textureScale = {10.0f, 1.0f};
    engine::LineMesh mesh;
    for (auto _ : state) {
        line.material().textureOffset.x -= 0.003f;
        line.BuildMesh(mesh, true);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["quads"] = static_cast<double>(mesh.vertices.size() / 4);
}
BENCHMARK(BM_LineMesh)->Unit(benchmark::kMicrosecond);

}  // namespace
