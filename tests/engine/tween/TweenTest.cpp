#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

namespace {

TEST(Tween, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i <= static_cast<int>(engine::Ease::BackInOut); ++i) {
        const auto ease = static_cast<engine::Ease>(i);
        EXPECT_FLOAT_EQ(engine::Evaluate(ease, 0.0f), 0.0f) << engine::EaseName(ease);
        EXPECT_FLOAT_EQ(engine::Evaluate(ease, 1.0f), 1.0f) << engine::EaseName(ease);
        EXPECT_EQ(engine::ParseEase(engine::EaseName(ease)), ease);
    }
    // OutQuad, the default: 1 - (1 - t)^2.
    EXPECT_FLOAT_EQ(engine::Evaluate(engine::kDefaultEase, 0.5f), 0.75f);
}

TEST(Tween, MovesFromCurrentToTargetWithDelayAndEndsExactly) {
    engine::World world;
    engine::Node& node = world.CreateNode("n");
    node.SetLocalPosition({1, 0, 0});
    auto handle = world.tweens().MoveWorld(node, {3, 0, 0}, 1.0f);
    handle.SetDelay(0.5f).SetEase(engine::Ease::Linear);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(node.position().x, 1.0f);
    world.Step(0.5f);  // 0.25 s into the move
    EXPECT_FLOAT_EQ(node.position().x, 1.5f);
    world.Step(1.0f);
    EXPECT_FLOAT_EQ(node.position().x, 3.0f);
    EXPECT_FALSE(handle.IsActive());
}

TEST(Tween, NewerTweenOfTheSamePropertyTakesOver) {
    engine::World world;
    engine::Node& node = world.CreateNode("n");
    auto first = world.tweens().MoveLocal(node, {10, 0, 0}, 1.0f);
    first.SetEase(engine::Ease::Linear);
    world.Step(0.5f);
    EXPECT_FLOAT_EQ(node.localPosition().x, 5.0f);
    auto second = world.tweens().MoveWorld(node, {-4, 0, 0}, 0.5f);
    second.SetEase(engine::Ease::Linear);
    world.tweens().ScaleLocal(node, {2, 2, 2}, 0.5f);  // another property runs alongside
    EXPECT_FALSE(first.IsActive());
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(node.localPosition().x, 0.5f);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(node.localPosition().x, -4.0f);
    EXPECT_FLOAT_EQ(node.localScale().x, 2.0f);
}

TEST(Tween, DiesWithItsTarget) {
    engine::World world;
    engine::Node& node = world.CreateNode("n");
    auto handle = world.tweens().MoveLocal(node, {10, 0, 0}, 1.0f);
    world.Destroy(node);
    world.Step(0.1f);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(world.tweens().ActiveCount(), 0u);
}

}  // namespace
