/*
 * Copies live subtrees with engine::Clone and checks where the copy's references point, where it
 * is placed, what happens when it goes under its own source, and that a failure leaves the world
 * as it was. Every test builds kScene, takes pointers to the nodes it needs and then clones. The
 * component types come from the shared content test header, whose journal records hooks for the
 * failure test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "tests/engine/content/ContentComponents.h"
#include "tests/support/TestWorld.h"

using content_test::Plank;
using content_test::Probe;
using testing_support::TestWorld;

namespace {

class CloneTest : public testing::Test {
protected:
    // The types must be registered before Build meets their names in kScene.
    void SetUp() override { content_test::RegisterContentTestComponents(); }
    // The journal is a local of the test that set it, so the global pointer must not survive that
    // test. TearDown also runs after a failed ASSERT.
    void TearDown() override { content_test::journal = nullptr; }
};

// Box holds a probe pointing inside (its Lid, itself) and outside (the Shelf), plus an inactive child.
constexpr const char* kScene = R"({"name": "Room", "children": [
    {"name": "Shelf", "components": [{"type": "TestPlank", "length": 8}]},
    {"name": "Box", "tag": "Crate", "position": [1, 0, 0], "rotation": [0, 0, 90], "scale": [2, 2, 1], "children": [
        {"name": "Lid", "position": [0, 1, 0], "components": [{"type": "TestPlank", "length": 3}]},
        {"name": "Hidden", "active": false}],
     "components": [{"type": "TestProbe", "speed": 4, "label": "box", "plank": "Box/Lid",
                     "planks": ["Box/Lid", "Shelf", null], "owner": "Box", "target": "Shelf",
                     "targets": ["Box/Hidden", "Shelf"], "flavour": "Dotted", "weights": [1, 2]}]}]})";

// A reference to something inside the copied tree moves to its counterpart in the copy; one to
// something outside stays, and null stays null.
TEST_F(CloneTest, RemapsInnerReferencesAndKeepsOuterOnes) {
    TestWorld tw;
    engine::Node* room = tw.Build(kScene);
    ASSERT_NE(room, nullptr);
    engine::Node* box = room->Find("Box");
    engine::Node* shelf = room->Find("Shelf");
    // kScene says 4, so a 6 in the copy can only come from the live component.
    box->GetComponent<Probe>()->speed = 6.0f;  // live state is copied, not the template's

    // From here on room has two children named Box, so the test works through the pointers it
    // already holds, not by looking the name up again.
    auto copied = engine::Clone(*box, tw.world(), room);
    ASSERT_TRUE(copied) << copied.error();
    engine::Node& copy = *copied.value();
    EXPECT_EQ(copy.name(), "Box");
    EXPECT_EQ(copy.tag(), "Crate");
    EXPECT_EQ(copy.parent(), room);
    ASSERT_EQ(copy.childCount(), 2u);
    EXPECT_FALSE(copy.Find("Hidden")->activeSelf());

    auto* original = box->GetComponent<Probe>();
    auto* probe = copy.GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    Plank* lid = copy.Find("Lid")->GetComponent<Plank>();
    EXPECT_FLOAT_EQ(lid->length, 3.0f);
    EXPECT_FLOAT_EQ(probe->speed, 6.0f);
    EXPECT_EQ(probe->label, "box");
    EXPECT_EQ(probe->flavour, content_test::Flavour::Dotted);
    EXPECT_EQ(probe->weights, original->weights);
    EXPECT_FLOAT_EQ(probe->speedInAwake, 6.0f);  // Awake of the copy saw the copied fields

    EXPECT_EQ(probe->plank, lid);
    EXPECT_EQ(probe->owner, probe);
    // Inner, outer and null entries in one list, to show that each is treated on its own and the
    // order is kept.
    EXPECT_EQ(probe->planks, (std::vector<Plank*>{lid, shelf->GetComponent<Plank>(), nullptr}));
    EXPECT_EQ(probe->target, shelf);
    EXPECT_EQ(probe->targets, (std::vector<engine::Node*>{copy.Find("Hidden"), shelf}));
    // The original is untouched.
    EXPECT_EQ(original->plank, box->Find("Lid")->GetComponent<Plank>());
    EXPECT_EQ(original->owner, original);
}

TEST_F(CloneTest, PlacementLocalByDefaultWorldWhenAsked) {
    TestWorld tw;
    engine::Node* room = tw.Build(kScene);
    ASSERT_NE(room, nullptr);
    engine::Node* box = room->Find("Box");
    engine::Node& other = tw.world().CreateNode("Other");
    other.SetLocalPosition({0.0f, 10.0f, 0.0f});

    // Keeping the local position (1, 0, 0) under a parent at y = 10 puts this copy at (1, 10, 0)
    // in the world.
    auto local = engine::Clone(*box, tw.world(), &other);
    // The last argument keeps the world placement instead, so the copy stays at (1, 0, 0) although
    // its parent is 10 higher.
    auto world = engine::Clone(*box, tw.world(), &other, true);
    ASSERT_TRUE(local && world);
    EXPECT_EQ(local.value()->localPosition(), box->localPosition());
    EXPECT_EQ(local.value()->position(), engine::Vec3(1.0f, 10.0f, 0.0f));
    const engine::Vec3 p = world.value()->position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(world.value()->eulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(world.value()->lossyScale(), engine::Vec3(2.0f, 2.0f, 1.0f));
}

TEST_F(CloneTest, CopyUnderItselfTakesTheTreeAsItWasBefore) {
    TestWorld tw;
    engine::Node* room = tw.Build(kScene);
    ASSERT_NE(room, nullptr);
    engine::Node* lid = room->Find("Box/Lid");
    // Source and parent are the same node. The copy must not pick itself up as a child: Lid gains
    // one child, and that child has none.
    auto copied = engine::Clone(*lid, tw.world(), lid);
    ASSERT_TRUE(copied);
    EXPECT_EQ(lid->childCount(), 1u);
    EXPECT_EQ(copied.value()->childCount(), 0u);
    EXPECT_EQ(copied.value()->parent(), lid);
}

// Left out of the registry on purpose; the error must quote this type name.
class Unregistered : public engine::Component {
public:
    static constexpr const char* kTypeName = "CloneTestUnregistered";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
};

TEST_F(CloneTest, UnregisteredComponentIsAnErrorAndLeavesNothing) {
    // Hooks may still write to the journal while the world is torn down, so it has to be destroyed
    // after it.
    content_test::Journal journal;  // outlives the world
    TestWorld tw;
    engine::Node* room = tw.Build(kScene);
    ASSERT_NE(room, nullptr);
    engine::Node* box = room->Find("Box");
    // Placed on a nested node, so the failure comes from below the root of the copy.
    box->Find("Lid")->AddComponent<Unregistered>();
    // Set only after Build, so the hooks of the original scene are not recorded.
    content_test::journal = &journal;

    auto copied = engine::Clone(*box, tw.world(), room);
    ASSERT_FALSE(copied);
    EXPECT_THAT(copied.error(), testing::HasSubstr("Room/Box/Lid: component type 'CloneTestUnregistered' is not registered"));
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "CloneTestUnregistered"));
    // Still just Shelf and Box, and the next check shows that no partial copy was left as a root
    // either.
    EXPECT_EQ(room->childCount(), 2u);
    EXPECT_EQ(tw.world().roots().size(), 1u);
    // An empty journal means that no copied Plank or Probe reached Awake or any other hook that
    // writes to it.
    EXPECT_TRUE(journal.empty());
}

}  // namespace
