// A drag step applies a bar value to the chosen option; it runs at every pointer event and must not
// touch the heap.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "level/LevelMake.h"

namespace {

using quorvin::LevelMake;
using quorvin::TransOtherType;
using quorvin::TransType;

engine::SpriteRenderer& AddSprite(engine::World& world, engine::Node& parent, const std::string& name,
                                  engine::Vec3 position, engine::Vec2 size) {
    engine::Node& node = world.CreateNode(name, &parent);
    node.SetLocalPosition(position);
    auto& sprite = node.AddComponent<engine::SpriteRenderer>();
    sprite.SetDrawMode(engine::SpriteDrawMode::Sliced);
    sprite.SetSize(size);
    return sprite;
}

// A level whose right option drives `mainCount` main sprites and `followCount` follow-on sprites of
// the given kinds, with a shadow, set up as a level is before play.
LevelMake& MakeLevel(engine::World& world, TransType main, TransOtherType other, int mainCount, int followCount) {
    engine::Node& root = world.CreateNode("Level_Bench");
    auto& level = root.AddComponent<LevelMake>();
    for (int i = 0; i < mainCount; ++i) {
        level.sp_trans_rightList.push_back(
            &AddSprite(world, root, "Main" + std::to_string(i), {float(i), 0, 0}, {3.0f, 1.0f}));
    }
    for (int i = 0; i < followCount; ++i) {
        level.sp_trans_right_otherList.push_back(
            &AddSprite(world, root, "Follow" + std::to_string(i), {float(i), 2, 0}, {1.0f, 4.0f}));
    }
    level.sp_shadow_right = &AddSprite(world, root, "Shadow", {0, -2, 0}, {4.0f, 1.0f});
    level.isNeedChangeShadow_right = true;
    level.transType_right = main;
    level.transType_right_OtherType = other;
    level.transValue_right_min = 1.0f;
    level.transValue_right_max = 9.0f;
    level.transValue_right_init = 3.0f;
    level.transValue_right_success = 7.0f;
    level.InitLevelShow();
    level.isCurrentOptionRight = true;
    return level;
}

void RunBarValues(benchmark::State& state, LevelMake& level) {
    float bar = 0.0f;
    const bench_support::AllocationScope allocations;
    for (auto _ : state) {
        level.OnBarValueChange(bar);
        bar = bar >= 1.0f ? 0.0f : bar + 0.01f;
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.count()), benchmark::Counter::kAvgIterations);
}

// Stretching two planks and moving four follow-on sprites and the shadow: the common bridge level.
void BM_LevelMake_OnBarValueChange_SliceWithFollowOnPositions(benchmark::State& state) {
    engine::World world;
    LevelMake& level = MakeLevel(world, TransType::SliceLengthWidth, TransOtherType::Pos, 2, 4);
    RunBarValues(state, level);
}
BENCHMARK(BM_LevelMake_OnBarValueChange_SliceWithFollowOnPositions);

// Turning a main sprite rebuilds rotations from Euler angles and stretches follow-on sprites.
void BM_LevelMake_OnBarValueChange_RotateWithFollowOnHeights(benchmark::State& state) {
    engine::World world;
    LevelMake& level = MakeLevel(world, TransType::Rotate, TransOtherType::SliceLengthHeight, 2, 4);
    RunBarValues(state, level);
}
BENCHMARK(BM_LevelMake_OnBarValueChange_RotateWithFollowOnHeights);

// A bigger option than any level needs, to show the cost grows with the sprites and nothing else.
void BM_LevelMake_OnBarValueChange_ManySprites(benchmark::State& state) {
    engine::World world;
    LevelMake& level = MakeLevel(world, TransType::SliceLengthHeight, TransOtherType::Pos,
                                 static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    RunBarValues(state, level);
}
BENCHMARK(BM_LevelMake_OnBarValueChange_ManySprites)->Arg(8)->Arg(64);

}  // namespace
