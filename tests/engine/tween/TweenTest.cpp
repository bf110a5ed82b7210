/*
 * Checks tweens by stepping a world by hand and reading node transforms, handles and the active
 * count after each step. Every test that runs tweens builds its own world, starts tweens through
 * the manager obtained from it, and sees values change only when the world steps. Times and
 * distances are chosen so that expected positions can be worked out by hand, mostly with linear
 * easing. The last test reuses its nodes for a second round, so its later numbers depend on where
 * the first round left them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

namespace {

TEST(Tween, EveryEaseStartsAtZeroAndEndsAtOne) {
    // BackInOut bounds the loop, so an ease placed after it in the enum would go untested.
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
    auto handle = engine::Tweens(world).MoveWorld(node, {3, 0, 0}, 1.0f);
    handle.SetDelay(0.5f).SetEase(engine::Ease::Linear);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(node.position().x, 1.0f);
    world.Step(0.5f);  // 0.25 s into the move
    EXPECT_FLOAT_EQ(node.position().x, 1.5f);
    // This step ends 1.25 s into a 1 s move, so x must stop on 3 and not overshoot to 3.5.
    world.Step(1.0f);
    EXPECT_FLOAT_EQ(node.position().x, 3.0f);
    EXPECT_FALSE(handle.IsActive());
}

TEST(Tween, NewerTweenOfTheSamePropertyTakesOver) {
    engine::World world;
    engine::Node& node = world.CreateNode("n");
    auto first = engine::Tweens(world).MoveLocal(node, {10, 0, 0}, 1.0f);
    first.SetEase(engine::Ease::Linear);
    world.Step(0.5f);
    EXPECT_FLOAT_EQ(node.localPosition().x, 5.0f);
    // A world move replaces a local one because both drive the node's position. It starts from the
    // current 5, so half of its 0.5 s gives 5 - 9 * 0.5 = 0.5.
    auto second = engine::Tweens(world).MoveWorld(node, {-4, 0, 0}, 0.5f);
    second.SetEase(engine::Ease::Linear);
    engine::Tweens(world).ScaleLocal(node, {2, 2, 2}, 0.5f);  // another property runs alongside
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
    auto handle = engine::Tweens(world).MoveLocal(node, {10, 0, 0}, 1.0f);
    world.Destroy(node);
    world.Step(0.1f);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(engine::Tweens(world).ActiveCount(), 0u);
}

// Enough targets that the running-tween index grows and its probe runs collide, with kills,
// completions and take-overs mixed in, and callbacks and curves that must follow their own tween.
TEST(Tween, TakeOverAndCompletionStayRightAcrossManyTargets) {
    engine::World world;
    std::vector<engine::Node*> nodes;
    std::vector<engine::TweenHandle> ys;
    int completions = 0;
    for (int i = 0; i < 300; ++i) {
        engine::Node& node = world.CreateNode("n" + std::to_string(i));
        nodes.push_back(&node);
        ys.push_back(engine::Tweens(world).MoveLocalY(node, 1.0f, 1.0f));
        ys.back().SetEase(engine::Ease::Linear).OnComplete([&completions] { ++completions; });
        if (i % 2 == 0) engine::Tweens(world).MoveLocalAxis(node, 0, 2.0f, 1.0f).SetEase(engine::Ease::Linear);
    }
    // Killed before the first step, so these y values stay at 0 and their completions never fire.
    // The x tweens on the same nodes run on: node 6 ends at x 2, y 0.
    for (std::size_t i = 0; i < ys.size(); i += 3) ys[i].Kill();
    world.Step(0.5f);
    world.Step(0.5f);
    int killed = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        const bool wasKilled = i % 3 == 0;
        killed += wasKilled ? 1 : 0;
        EXPECT_FLOAT_EQ(nodes[i]->localPosition().y, wasKilled ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(nodes[i]->localPosition().x, i % 2 == 0 ? 2.0f : 0.0f);
    }
    EXPECT_EQ(completions, 300 - killed);
    EXPECT_EQ(engine::Tweens(world).ActiveCount(), 0u);

    // Fresh tweens on the same targets; every other one is taken over half-way by a curve tween.
    completions = 0;
    for (engine::Node* node : nodes) {
        engine::Tweens(world).MoveLocalY(*node, 3.0f, 1.0f).SetEase(engine::Ease::Linear).OnComplete([&completions] { ++completions; });
    }
    world.Step(0.5f);
    // At this point y is 1.5 on the killed nodes (0 to 3) and 2 on the others (1 to 3); the new
    // tweens start from there.
    for (std::size_t i = 0; i < nodes.size(); i += 2) {
        engine::Tweens(world).MoveLocalY(*nodes[i], 0.0f, 1.0f).SetCurve(engine::Curve::Linear01());
    }
    // Each take-over removes one tween and adds one, so the count stays at 300.
    EXPECT_EQ(engine::Tweens(world).ActiveCount(), 300u);
    world.Step(0.5f);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        const float halfWay = i % 3 == 0 ? 1.5f : 2.0f;  // killed ones started from 0, the others from 1
        EXPECT_NEAR(nodes[i]->localPosition().y, i % 2 == 0 ? halfWay * 0.5f : 3.0f, 1e-5f);
    }
    // Only the 150 odd nodes finish; a tween that was taken over does not report completion.
    EXPECT_EQ(completions, 150);
    EXPECT_EQ(engine::Tweens(world).ActiveCount(), 150u);
}

}  // namespace
