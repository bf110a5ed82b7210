/*
 * Checks how nodes combine their own position, rotation and scale with those of their parents, and
 * how they are found by path or name. The tests set local values and read world ones, or write
 * world positions and read them back after ancestors have changed. Comparisons use a tolerance
 * because the results pass through float rotations.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"

namespace {

void ExpectNear(const engine::Vec3& a, const engine::Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerReadBackLiesIn0To360) {
    struct Case {
        engine::Vec3 authored;
        engine::Vec3 readBack;
    };
    // Angles come back wrapped by whole turns: -30 + 360 is 330, and 370 - 360 is 10. The same
    // node serves all rows, so each write must fully replace the last.
    const Case cases[] = {
        {{0, 0, -30}, {0, 0, 330}}, {{0, 0, 370}, {0, 0, 10}}, {{10, 20, 30}, {10, 20, 30}},
        {{0, -90, 0}, {0, 270, 0}}, {{0, 0, 0}, {0, 0, 0}},
    };
    engine::World world;
    engine::Node& node = world.CreateNode("n");
    for (const Case& c : cases) {
        node.SetLocalEulerAngles(c.authored);
        ExpectNear(node.localEulerAngles(), c.readBack, 1e-3f);
    }
}

TEST(Transform, WorldPlacementFollowsParentAndReparentingCanKeepEither) {
    engine::World world;
    engine::Node& parent = world.CreateNode("p");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale({2, 2, 1});
    parent.SetLocalEulerAngles({0, 0, 90});
    engine::Node& child = world.CreateNode("c", &parent);
    child.SetLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns
    // 90 degrees to (0, 2, 0) and moves to (10, 2, 0).
    ExpectNear(child.position(), {10, 2, 0});
    ExpectNear(child.eulerAngles(), {0, 0, 90});

    engine::Node& other = world.CreateNode("o");
    other.SetLocalPosition({-5, 0, 0});
    // With true the world placement is kept and the local values are recomputed: against a parent
    // at x = -5, the local x becomes 10 + 5 = 15.
    child.SetParent(&other, true);
    ExpectNear(child.position(), {10, 2, 0});
    ExpectNear(child.lossyScale(), {2, 2, 1});
    // With false the local values stay as they are, so the 15 computed under the previous parent
    // survives the move.
    child.SetParent(&parent, false);
    ExpectNear(child.localPosition(), {15, 2, 0});
    EXPECT_EQ(parent.Find("c"), &child);
    EXPECT_EQ(child.PathFrom(parent), "c");
}

// The parent's inverse is cached between world writes: every change above must drop it.
TEST(Transform, WorldWritesStayRightAfterAnAncestorMoves) {
    engine::World world;
    engine::Node& grand = world.CreateNode("grand");
    engine::Node& parent = world.CreateNode("parent", &grand);
    engine::Node& a = world.CreateNode("a", &parent);
    engine::Node& b = world.CreateNode("b", &parent);
    parent.SetLocalPosition({1, 2, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    a.SetPosition({5, 5, 0});
    b.SetPosition({-3, 1, 0});
    ExpectNear(a.position(), {5, 5, 0});
    ExpectNear(b.position(), {-3, 1, 0});

    // The moves add up over the loop and reach the children by different routes: the parent's own
    // position, scale and rotation, then the grandparent's, and finally detaching the parent.
    const std::function<void()> moves[] = {
        [&] { parent.SetLocalPosition({4, -1, 0}); },
        [&] { parent.SetLocalScale({2, 0.5f, 1}); },
        [&] { parent.SetLocalEulerAngles({0, 0, 30}); },
        [&] { grand.SetLocalPosition({-7, 3, 0}); },
        [&] { grand.SetLocalEulerAngles({0, 0, 200}); },
        [&] { parent.SetParent(nullptr); },
    };
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(i);
        // The previous round's writes have left an inverse in use, so a move that kept it would
        // make the writes below land in the wrong place.
        moves[i]();
        a.SetPosition({5, 5, 0});
        b.SetPosition({-3, 1, 0});
        ExpectNear(a.position(), {5, 5, 0});
        ExpectNear(b.position(), {-3, 1, 0});
        ExpectNear(parent.InverseTransformPoint(a.position()), a.localPosition());
    }
}

TEST(Transform, FindByPathAndByName) {
    engine::World world;
    engine::Node& root = world.CreateNode("root");
    engine::Node& a = world.CreateNode("a", &root);
    engine::Node& b = world.CreateNode("b", &a);
    // This second b is nearer the root than the first, so a breadth-first search would return it
    // instead.
    world.CreateNode("b", &root);
    EXPECT_EQ(root.Find("a/b"), &b);
    EXPECT_EQ(root.FindDescendant("b"), &b);  // pre-order: a's subtree before root's later child
    EXPECT_EQ(root.Find("a/x"), nullptr);
    EXPECT_EQ(b.PathFrom(root), "a/b");
}

}  // namespace
