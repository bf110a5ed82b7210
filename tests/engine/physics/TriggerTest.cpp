/*
 * Drives 2D trigger contacts through the world's step and checks which nodes hear about them and
 * in what order. A logging component turns each callback into a line of text in a journal that the
 * tests compare and empty between steps. Further tests change nodes from inside a callback or a
 * system's step, where the trigger system's own lists are in use. The last tests skip stepping and
 * ask colliders directly whether shapes overlap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/TriggerSystem.h"

namespace {

using Journal = std::vector<std::string>;

// Notes every contact it hears about as "<own node> enter|exit <other node>/<other tag>".
class ContactLog : public engine::Component {
public:
    explicit ContactLog(Journal* journal) : journal_(journal) {}
    static constexpr const char* kTypeName = "ContactLog";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override { Note("enter", other); }
    void OnTriggerExit2D(engine::Collider2D& other) override { Note("exit", other); }

private:
    void Note(const char* what, engine::Collider2D& other) {
        // When A enters Zone, A's log writes "A enter Zone/zone". Reading the other node's name
        // and tag requires it to be still alive during the callback.
        journal_->push_back(node().name() + " " + what + " " + other.node().name() + "/" + other.tag());
    }
    Journal* journal_;
};

class TriggerTest : public testing::Test {
protected:
    // Builds a tagged node with a collider left at its defaults, which these tests rely on being a
    // trigger, and a log writing to the shared journal.
    engine::Node& Body(const char* name, engine::Vec3 at, const char* tag = "Untagged") {
        engine::Node& n = world.CreateNode(name);
        n.SetTag(tag);
        n.SetPosition(at);
        n.AddComponent<engine::Collider2D>();
        n.AddComponent<ContactLog>(&journal);
        return n;
    }
    static engine::Collider2D& Collider(engine::Node& n) {
        auto* c = n.GetComponent<engine::Collider2D>();
        // A reference cannot stand for a missing collider, so a wrong setup throws and fails the
        // test at its cause.
        if (c == nullptr) throw std::logic_error(n.name() + " has no collider");
        return *c;
    }
    // Swapping leaves the journal empty, so the next check sees just the reports made since this
    // call.
    Journal Take() {
        Journal out;
        out.swap(journal);
        return out;
    }

    Journal journal;  // outlives the world, whose teardown reports exits
    engine::World world;
};

TEST_F(TriggerTest, EnterAndExitReachBothNodesWithTheOtherTag) {
    engine::Node& zone = Body("Zone", {0, 0, 0}, "zone");
    engine::Node& a = Body("A", {5, 0, 0}, "target");
    engine::Node& b = Body("B", {5, 0, 0}, "target");
    world.Step(0.1f);
    // Both sides of a contact are told, the node created first before the other; the zone is five
    // units away and hears nothing.
    EXPECT_EQ(Take(), (Journal{"A enter B/target", "B enter A/target"}));

    // The boxes are one unit wide, so A spans x from 0 to 1 and B from -1 to 0. They share the
    // edge at x = 0, which still counts as touching.
    a.SetPosition({0.5f, 0, 0});
    b.SetPosition({-0.5f, 0.5f, 0});
    world.Step(0.1f);
    // A and B still touch, so only the zone contacts are new.
    EXPECT_EQ(Take(), (Journal{"Zone enter A/target", "A enter Zone/zone", "Zone enter B/target", "B enter Zone/zone"}));
    world.Step(0.1f);
    EXPECT_TRUE(Take().empty());  // staying inside reports nothing

    // One of two overlapping targets leaves: only its exit is reported.
    a.SetPosition({5, 0, 0});
    world.Step(0.1f);
    EXPECT_EQ(Take(), (Journal{"Zone exit A/target", "A exit Zone/zone", "A exit B/target", "B exit A/target"}));
    (void)zone;
}

TEST_F(TriggerTest, DeactivatedOrDisabledColliderReportsExitToTheOtherSide) {
    Body("Zone", {0, 0, 0});
    engine::Node& a = Body("A", {0.2f, 0, 0});
    world.Step(0.1f);
    // Discards the enter reports, so the checks below see only what deactivation causes.
    Take();
    a.SetActive(false);
    world.Step(0.1f);
    // A's own components are inactive now and hear nothing.
    EXPECT_EQ(Take(), (Journal{"Zone exit A/Untagged"}));
    // Coming back counts as a new contact, so both sides hear an enter although neither node
    // moved.
    a.SetActive(true);
    world.Step(0.1f);
    EXPECT_EQ(Take(), (Journal{"Zone enter A/Untagged", "A enter Zone/Untagged"}));
    // Disabling just the collider leaves A's log active, so A hears its own exit too, unlike when
    // the whole node was inactive.
    Collider(a).SetEnabled(false);
    world.Step(0.1f);
    EXPECT_EQ(Take(), (Journal{"Zone exit A/Untagged", "A exit Zone/Untagged"}));
}

TEST_F(TriggerTest, DestroyedColliderReportsExitAsItGoes) {
    engine::Node& zone = Body("Zone", {0, 0, 0});
    engine::Node& a = Body("A", {0.2f, 0, 0});
    world.Step(0.1f);
    Take();
    world.Destroy(a);
    world.Step(0.1f);
    // The line names A and its tag, so the exit has to go out before the node is really gone.
    EXPECT_EQ(Take(), (Journal{"Zone exit A/Untagged"}));
    // The contact must be dropped with its collider; one left behind would refer to a destroyed
    // object and could report a second exit in the next step.
    EXPECT_EQ(engine::TriggerSystem::For(world).contactCount(), 0u);
    world.Step(0.1f);
    EXPECT_TRUE(Take().empty());
    (void)zone;
}

TEST_F(TriggerTest, TwoSolidCollidersAreNoTriggerContact) {
    engine::Collider2D& a = Collider(Body("A", {0, 0, 0}));
    engine::Collider2D& b = Collider(Body("B", {0.1f, 0, 0}));
    a.isTrigger = false;
    b.isTrigger = false;
    world.Step(0.1f);
    EXPECT_TRUE(Take().empty());
    // One trigger of the pair is enough for a contact. The two journal entries are one enter for
    // each side.
    b.isTrigger = true;
    world.Step(0.1f);
    EXPECT_EQ(Take().size(), 2u);
}

// Removes whatever touches it, at once, from inside the contact report.
class Eater : public engine::Component {
public:
    static constexpr const char* kTypeName = "Eater";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

protected:
    // The other node is gone before this call returns, so the code that reports contacts must not
    // touch its collider afterwards.
    void OnTriggerEnter2D(engine::Collider2D& other) override { world().DestroyImmediate(other.node()); }
};

TEST_F(TriggerTest, AHandlerMayDestroyTheOtherNodeAtOnce) {
    engine::Node& mouth = Body("Mouth", {0, 0, 0});
    mouth.AddComponent<Eater>();
    Body("A", {0.2f, 0, 0});
    Body("B", {-0.2f, 0, 0});
    world.Step(0.1f);
    world.Step(0.1f);
    // Mouth is the one root left, so both A and B were eaten although the first was destroyed
    // while contacts were being reported.
    EXPECT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(engine::TriggerSystem::For(world).contactCount(), 0u);
    const Journal seen = Take();
    // Looks for this line anywhere in the journal, since the test does not fix the order of
    // reports around the destruction.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Mouth exit A/Untagged"), seen.end());
}

// Spawns a level with colliders while the world is walking its systems, as a tap that loads the first
// level does; the trigger system then joins mid-walk.
class Spawner : public engine::WorldSystem {
public:
    explicit Spawner(Journal* journal) : journal_(journal) {}
    void DeliverInput(engine::World& world) override {
        // Makes the spawn happen once, however many steps are run.
        if (done_) return;
        done_ = true;
        for (int i = 0; i < 2; ++i) {
            // Neither node is moved after creation, so P and Q lie on the same spot and their
            // colliders overlap at once.
            engine::Node& n = world.CreateNode(i == 0 ? "P" : "Q");
            n.AddComponent<engine::Collider2D>();
            n.AddComponent<ContactLog>(journal_);
        }
    }

private:
    Journal* journal_;
    bool done_ = false;
};

// Overrides nothing; it just takes up a place in the world's system list.
class Idle : public engine::WorldSystem {};

TEST(TriggerSystemJoin, CollidersFirstMadeDuringASystemStepStillReport) {
    Journal journal;
    engine::World world;
    world.AddSystem(std::make_unique<Spawner>(&journal));
    // Fill the system list to its capacity, so the trigger system's arrival moves it.
    world.AddSystem(std::make_unique<Idle>());
    world.Step(0.1f);
    // A single step is enough: colliders made early in the step are reported by the end of that
    // same step.
    EXPECT_EQ(journal, (Journal{"P enter Q/Untagged", "Q enter P/Untagged"}));
}

// A stays at the origin and takes the scale and turn; B keeps its default scale and rotation and
// is placed at atB.
struct ShapeCase {
    const char* label;
    engine::Collider2DShape shapeA;
    engine::Vec3 scaleA;
    float turnA;  // degrees about z
    engine::Collider2DShape shapeB;
    engine::Vec3 atB;
    bool overlaps;
};

TEST(Collider2DGeometry, BoxesAndCirclesUnderTheNodeTransform) {
    using S = engine::Collider2DShape;
    // Shapes are one unit across before scaling. WideBox reaches 1.5 + 0.5 = 2.0, past 1.9, but
    // turned 90 degrees it reaches 0.5 + 0.5 = 1.0. CircleNearBoxCorner lies about 0.566 from the
    // corner at (0.5, 0.5), more than its radius of 0.5, though the bounding squares overlap.
    const ShapeCase cases[] = {
        {"BoxesApart", S::Box, {1, 1, 1}, 0, S::Box, {1.01f, 0, 0}, false},
        {"BoxesTouch", S::Box, {1, 1, 1}, 0, S::Box, {0.99f, 0, 0}, true},
        {"WideBox", S::Box, {3, 1, 1}, 0, S::Box, {1.9f, 0, 0}, true},
        {"TurnedWideBox", S::Box, {3, 1, 1}, 90, S::Box, {1.9f, 0, 0}, false},
        {"TurnedWideBoxUp", S::Box, {3, 1, 1}, 90, S::Box, {0, 1.9f, 0}, true},
        {"DiamondCorner", S::Box, {1, 1, 1}, 45, S::Box, {1.15f, 0, 0}, true},  // the corner reaches 0.707
        {"CirclesApart", S::Circle, {1, 1, 1}, 0, S::Circle, {1.01f, 0, 0}, false},
        {"ScaledCircle", S::Circle, {1, 3, 1}, 0, S::Circle, {1.9f, 0, 0}, true},  // the larger scale counts
        {"CircleNearBoxCorner", S::Box, {1, 1, 1}, 0, S::Circle, {0.9f, 0.9f, 0}, false},
        {"CircleOnBoxEdge", S::Box, {1, 1, 1}, 0, S::Circle, {0.9f, 0.2f, 0}, true},
    };
    for (const auto& c : cases) {
        engine::World world;
        engine::Node& a = world.CreateNode("A");
        a.SetLocalScale(c.scaleA);
        a.SetLocalEulerAngles({0, 0, c.turnA});
        auto& ca = a.AddComponent<engine::Collider2D>();
        ca.shape = c.shapeA;
        engine::Node& b = world.CreateNode("B");
        b.SetPosition(c.atB);
        auto& cb = b.AddComponent<engine::Collider2D>();
        cb.shape = c.shapeB;
        EXPECT_EQ(ca.Overlaps(cb), c.overlaps) << c.label;
        // Asking from the other side must agree, which also runs the mixed box and circle pairs in
        // both orders.
        EXPECT_EQ(cb.Overlaps(ca), c.overlaps) << c.label;
    }
}

TEST(Collider2DGeometry, OffsetMovesTheShapeInLocalSpace) {
    engine::World world;
    engine::Node& n = world.CreateNode("N");
    n.SetPosition({10, 0, 0});
    n.SetLocalScale({2, 2, 1});
    auto& c = n.AddComponent<engine::Collider2D>();
    // The node's scale applies to the offset as well: the centre is 10 + 1 * 2 = 12 and the
    // half-width 1, so the box covers x from 11 to 13.
    c.offset = {1, 0};
    EXPECT_TRUE(c.OverlapPoint({12.9f, 0}));
    EXPECT_FALSE(c.OverlapPoint({10.9f, 0}));
    c.shape = engine::Collider2DShape::Circle;
    // The radius scales to 0.5 about the same centre of 12, so the circle ends at x = 12.5,
    // between the two points tested.
    c.radius = 0.25f;
    EXPECT_TRUE(c.OverlapPoint({12.4f, 0}));
    EXPECT_FALSE(c.OverlapPoint({12.6f, 0}));
}

}  // namespace
