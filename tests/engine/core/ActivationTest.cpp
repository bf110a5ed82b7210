// Activation through deep trees: after any change of an own flag or a parent, every node's cached
// "active in the hierarchy" matches a fresh walk up its ancestors, and exactly the components of
// such nodes update.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/Recorder.h"

namespace {

using testing_support::Journal;
using testing_support::Recorder;

// One change to the tree, applied between two checks. What value means depends on kind:
// {SetActive, 0, 0} switches node 0 off, {SetParent, 3, 2} puts node 3 under node 2, and
// {SetParent, 3, -1} makes it a root again.
struct Step {
    enum Kind { SetActive, SetParent } kind;
    int node;
    int value;  // the flag (0/1), or the new parent (-1: a root)
};

struct Shape {
    const char* what;
    // A parent must come before its children, because nodes are created in index order and the
    // parent is looked up among those already made. In {-1, 0, 0, 1, 1, 2, 5}, node 6 hangs under
    // 5, 5 under 2, and 2 under the root.
    std::vector<int> parents;  // of node i; -1 for a root
    // One flag for each entry of parents, since both are read with the same index.
    std::vector<bool> active;  // own flags at the start
    std::vector<Step> steps;
};

// Reads only the own flags and parent links, not the cached result under test, so a stale cache
// cannot hide itself. The node's own flag counts too.
bool ActiveByWalk(const engine::Node& node) {
    for (const engine::Node* n = &node; n != nullptr; n = n->parent()) {
        if (!n->activeSelf()) return false;
    }
    return true;
}

TEST(Activation, EveryNodeOfADeepTreeFollowsItsAncestorsAfterEachChange) {
    using S = Step;
    const Shape shapes[] = {
        {"a chain of five, the root off and on",
         {-1, 0, 1, 2, 3}, {true, true, true, true, true},
         {{S::SetActive, 0, 0}, {S::SetActive, 0, 1}}},
        {"a chain whose middle is off while the root goes off and on",
         {-1, 0, 1, 2, 3}, {true, true, false, true, true},
         {{S::SetActive, 0, 0}, {S::SetActive, 2, 1}, {S::SetActive, 0, 1}, {S::SetActive, 2, 0}, {S::SetActive, 2, 1}}},
        {"a wide tree, grandchildren under a root switched off",
         {-1, 0, 0, 1, 1, 2, 5}, {true, true, true, true, false, true, true},
         {{S::SetActive, 0, 0}, {S::SetActive, 4, 1}, {S::SetActive, 0, 1}, {S::SetActive, 1, 0}, {S::SetActive, 0, 0},
          {S::SetActive, 0, 1}}},
        {"a subtree moved under an inactive branch and back",
         {-1, 0, 1, -1, 3, 4}, {true, true, true, true, true, true},
         {{S::SetActive, 1, 0}, {S::SetParent, 3, 2}, {S::SetParent, 3, -1}, {S::SetParent, 4, 1}, {S::SetActive, 1, 1}}},
        {"a deactivated root whose grandchild is moved to another root",
         {-1, 0, 1, 2, -1}, {true, true, true, true, true},
         {{S::SetActive, 0, 0}, {S::SetParent, 2, 4}, {S::SetActive, 4, 0}, {S::SetParent, 2, 1}, {S::SetActive, 0, 1}}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        Journal journal;  // outlives the world, whose teardown still reports hooks
        engine::World world;
        std::vector<engine::Node*> nodes;
        for (std::size_t i = 0; i < shape.parents.size(); ++i) {
            engine::Node* parent = shape.parents[i] < 0 ? nullptr : nodes[static_cast<std::size_t>(shape.parents[i])];
            nodes.push_back(&world.CreateNode("n" + std::to_string(i), parent));
            nodes.back()->AddComponent<Recorder>(&journal, std::to_string(i));
        }
        // Flags are set once the whole tree stands, so a parent switched off here has to reach
        // children that are already attached.
        for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i]->SetActive(shape.active[i]);
        // Pass 0 checks the starting state and pass s the state after steps[s - 1], so five steps
        // give six checks.
        for (std::size_t s = 0; s <= shape.steps.size(); ++s) {
            if (s > 0) {
                const Step& step = shape.steps[s - 1];
                engine::Node& node = *nodes[static_cast<std::size_t>(step.node)];
                if (step.kind == Step::SetActive) {
                    node.SetActive(step.value != 0);
                } else {
                    node.SetParent(step.value < 0 ? nullptr : nodes[static_cast<std::size_t>(step.value)], false);
                }
            }
            // Drops whatever was recorded while the tree was built or changed, leaving only this
            // frame's hooks to look at.
            journal.clear();
            world.Step(0.1f);
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                SCOPED_TRACE("after step " + std::to_string(s) + ", node " + std::to_string(i));
                const bool expected = ActiveByWalk(*nodes[i]);
                EXPECT_EQ(nodes[i]->activeInHierarchy(), expected);
                const bool updated = std::find(journal.begin(), journal.end(), std::to_string(i) + ".Update") != journal.end();
                // Compared both ways: an active node that misses its update fails, and so does an
                // inactive one that gets it.
                EXPECT_EQ(updated, expected);
            }
        }
    }
}

}  // namespace
