// Behaviours that draw or move every frame must not touch the heap once warm: the dashed guide arc
// and the throw curve that follows its two points; and what a shipped skeleton costs to draw.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "animation/BasketBallShoot.h"
#include "animation/Parabola.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/builtin/RegisterEngineComponents.h"
#include "engine/content/Resources.h"
#include "engine/core/World.h"
#include "engine/render/ImmediateLines.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderContext.h"

namespace {

void ReportAllocations(benchmark::State& state, const bench_support::AllocationScope& allocations) {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.count()), benchmark::Counter::kAvgIterations);
}

// One render pass of a guide arc of the given length (50 is the default), at the default gravity.
void BM_Parabola_RenderPass(benchmark::State& state) {
    engine::World world;
    engine::Node& aim = world.CreateNode("Aim");
    aim.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    auto& arc = aim.AddComponent<quorvin::Parabola>();
    arc.maxLength = static_cast<float>(state.range(0));
    engine::ImmediateLines& lines = engine::ImmediateLines::For(world);
    lines.Gather(world);  // warm: the material and the point list are made on the first draw
    const auto segments = static_cast<double>(lines.segmentCount());
    lines.Clear();

    const bench_support::AllocationScope allocations;
    for (auto _ : state) {
        lines.Gather(world);
        benchmark::DoNotOptimize(lines.segments().data());
        lines.Clear();
    }
    ReportAllocations(state, allocations);
    state.counters["segments/pass"] = segments;
}
BENCHMARK(BM_Parabola_RenderPass)->Arg(50)->Arg(200);

// A frame of a shown throw curve whose apex keeps moving: recompute, re-tile, refill the line.
void BM_BasketBallShoot_LineFrame(benchmark::State& state) {
    engine::World world;
    engine::Node& root = world.CreateNode("Court");
    engine::Node& launch = world.CreateNode("Launch", &root);
    engine::Node& apex = world.CreateNode("Apex", &root);
    apex.SetPosition({2.0f, 1.5f, 0.0f});
    engine::Node& shot = world.CreateNode("Shot", &root);
    shot.AddComponent<engine::LineRenderer>();
    auto& curve = shot.AddComponent<quorvin::BasketBallShoot>();
    curve.point_1 = &launch;
    curve.point_2 = &apex;
    world.Step(1.0f / 60.0f);  // Start: the line at its widest below
    apex.SetPosition({2.0f, 1.5f, 0.0f});

    float wobble = 0.0f;
    const bench_support::AllocationScope allocations;
    for (auto _ : state) {
        // Narrower than at start, so the line only ever shrinks and grows within its first size.
        wobble = wobble >= 0.5f ? 0.0f : wobble + 0.01f;
        apex.SetPosition({1.5f + wobble, 1.5f, 0.0f});
        world.Step(1.0f / 60.0f);
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_BasketBallShoot_LineFrame);

// A shipped character's walk, drawn each frame: its ellipses and capsules are outlined every draw.
void BM_Skeleton_Draw(benchmark::State& state) {
    engine::Resources::SetRoot(QUORVIN_SOURCE_ASSETS);
    engine::RegisterEngineComponents();
    std::string error;
    auto data = engine::Resources::Load<engine::SkeletonData>("Skeletons/Pup", error);
    if (!data) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World world;
    auto& skeleton = world.CreateNode("Pup").AddComponent<engine::SkeletonAnimation>();
    skeleton.animationName = "walk";
    skeleton.SetSkeletonData(data);
    engine::RenderContext context;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        context.Clear();
        skeleton.Draw(context);
        benchmark::DoNotOptimize(context.vertices().data());
    }
    state.counters["vertices"] = static_cast<double>(context.vertices().size());
}
BENCHMARK(BM_Skeleton_Draw)->Unit(benchmark::kMicrosecond);

}  // namespace
