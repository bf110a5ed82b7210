// The lists a frame looks things up in (components of a type, OnRenderObject callers) must agree with
// a fresh walk of the active tree after every kind of change to it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace {

class Marker : public engine::Component {
public:
    [[nodiscard]] const char* TypeName() const override { return "Marker"; }
};

class Other : public engine::Component {
public:
    [[nodiscard]] const char* TypeName() const override { return "Other"; }
};

// Counts its OnRenderObject calls, in a tally that outlives it; a plain Marker keeps the empty default.
class Painter : public Marker {
public:
    int painted = 0;
    int* tally = nullptr;

protected:
    void OnRenderObject() override {
        ++painted;
        if (tally != nullptr) ++*tally;
    }
};

std::vector<Marker*> KeptLive(engine::World& world) {
    std::vector<Marker*> out;
    for (Marker* m : world.ActiveComponentsOf<Marker>()) {
        if (!m->IsDestroyed()) out.push_back(m);
    }
    return out;
}

std::vector<Marker*> FreshWalk(engine::World& world) {
    std::vector<Marker*> out;
    world.ForEachActiveComponent([&](engine::Component& c) {
        if (auto* m = dynamic_cast<Marker*>(&c)) out.push_back(m);
    });
    return out;
}

TEST(ActiveLists, TypedListFollowsEveryChangeOfTheActiveTree) {
    engine::World world;
    engine::Node& a = world.CreateNode("a");
    engine::Node& b = world.CreateNode("b");
    engine::Node& child = world.CreateNode("child", &a);
    Marker& first = a.AddComponent<Marker>();
    child.AddComponent<Other>();
    Marker& deep = child.AddComponent<Painter>();
    engine::Node* spare = &world.CreateNode("spare", &b);
    spare->AddComponent<Marker>();

    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"first look", [] {}},
        {"attach", [&] { b.AddComponent<Marker>(); }},
        {"deactivate an ancestor", [&] { a.SetActive(false); }},
        {"move under an inactive parent", [&] { spare->SetParent(&a); }},
        {"reactivate", [&] { a.SetActive(true); }},
        {"move to the front", [&] { child.SetParent(nullptr); }},
        {"destroy a component", [&] { world.Destroy(first); }},
        {"destroy a node", [&] { world.Destroy(*spare); }},
        {"destroy immediately", [&] { world.DestroyImmediate(b); }},
    };
    for (const auto& [what, change] : steps) {
        change();
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(KeptLive(world), FreshWalk(world)) << "after: " << what;
    }
    EXPECT_EQ(KeptLive(world), std::vector<Marker*>{&deep});
}

TEST(ActiveLists, RenderObjectReachesOnlyLiveEnabledOverridesAfterChanges) {
    engine::World world;
    engine::Node& holder = world.CreateNode("holder");
    auto& painter = holder.AddComponent<Painter>();
    holder.AddComponent<Marker>();  // the empty default: visited once, then left out

    world.RunRenderObjects();
    EXPECT_EQ(painter.painted, 1);
    painter.SetEnabled(false);
    world.RunRenderObjects();
    EXPECT_EQ(painter.painted, 1);
    painter.SetEnabled(true);
    holder.SetActive(false);
    world.RunRenderObjects();
    EXPECT_EQ(painter.painted, 1);
    holder.SetActive(true);
    world.RunRenderObjects();
    EXPECT_EQ(painter.painted, 2);

    // A painter added later, under a node that moves, is reached in its new place.
    engine::Node& late = world.CreateNode("late");
    int secondCalls = 0;
    late.AddComponent<Painter>().tally = &secondCalls;
    late.SetParent(&holder);
    world.RunRenderObjects();
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(painter.painted, 3);
    world.Destroy(*late.GetComponent<Painter>());
    world.Step(1.0f / 60.0f);  // no renderer in this world: the frame itself paints nothing
    world.RunRenderObjects();
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(painter.painted, 4);
}

}  // namespace
