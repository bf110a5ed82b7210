/*
 * Takes prefab JSON through parsing and instantiation to live nodes, and back to JSON again. The
 * tests check that values and references land in the right fields, that Awake waits until they
 * have, and that bad content gives an exact error and leaves no nodes behind. The components Probe
 * and Plank report their lifecycle calls to the list that content_test::journal points at; a test
 * that wants them sets this shared pointer to its own local list. Prefabs come from fixture files,
 * from files written into a TestWorld, or from text handed straight to Build or the parser.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Curve.h"
#include "tests/engine/content/ContentComponents.h"
#include "tests/support/TestWorld.h"

using content_test::Plank;
using content_test::Probe;
using testing::HasSubstr;
using testing_support::ScopedResourceRoot;
using testing_support::TestWorld;

namespace {

// Shared set-up for the plain tests and, through inheritance, for the table of load errors.
class TemplateTest : public testing::Test {
protected:
    // Runs before each test, so the registration has to put up with being repeated in one process.
    void SetUp() override { content_test::RegisterContentTestComponents(); }
    // The journal is a local of the test body and is already gone here. Clearing the pointer keeps
    // components of a later test from writing to it.
    void TearDown() override { content_test::journal = nullptr; }

    static std::string Fixtures() { return std::string(QUORVIN_TEST_FIXTURES) + "/content"; }
};

TEST_F(TemplateTest, InstantiatesTreeKeepingPlacementAndResolvingReferences) {
    TestWorld tw;
    // TestWorld has an asset folder of its own, so the fixture root is put in place after it.
    // Being declared later, it is also undone first.
    ScopedResourceRoot root(Fixtures());
    engine::Node& holder = tw.world().CreateNode("Holder");
    // The holder is moved and scaled so that local and world positions differ, and mixing them up
    // would show.
    holder.SetLocalPosition({10.0f, 0.0f, 0.0f});
    holder.SetLocalScale({2.0f, 2.0f, 2.0f});

    auto made = engine::Instantiate("Prefab/Bridge", tw.world(), &holder);
    ASSERT_TRUE(made) << made.error();
    engine::Node& bridge = *made.value();
    EXPECT_EQ(bridge.parent(), &holder);
    EXPECT_EQ(bridge.localPosition(), engine::Vec3(1.0f, 2.0f, 0.0f));  // local kept under a moved parent
    // World position is the holder's position plus its scale times the local one: 10 + 2 * 1 = 12
    // and 0 + 2 * 2 = 4.
    EXPECT_EQ(bridge.position(), engine::Vec3(12.0f, 4.0f, 0.0f));
    EXPECT_EQ(bridge.tag(), "Level");

    engine::Node* deck = bridge.Find("Deck");
    engine::Node* plankNode = bridge.Find("Deck/Plank");
    engine::Node* rail = bridge.Find("Rail");
    // Stops the test here if a path was not found, since the three pointers are dereferenced from
    // now on.
    ASSERT_TRUE(deck && plankNode && rail);
    EXPECT_NEAR(deck->localEulerAngles().z, 330.0f, 1e-3f);
    EXPECT_EQ(deck->localScale(), engine::Vec3(2.0f, 1.0f, 1.0f));
    EXPECT_EQ(plankNode->tag(), "Plank");
    EXPECT_FALSE(rail->activeSelf());
    // Node activity and component enablement are separate flags, and both are off here. Neither
    // hides the node from Find or the component from GetComponent.
    EXPECT_FALSE(rail->GetComponent<Plank>()->enabled());

    auto* probe = bridge.GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    Plank* plank = plankNode->GetComponent<Plank>();
    EXPECT_FLOAT_EQ(plank->length, 4.0f);
    EXPECT_EQ(probe->plank, plank);
    // A list keeps its order and its empty slot: the second entry stays null instead of being
    // dropped. The third shows that a reference may lead to a component on an inactive node.
    EXPECT_EQ(probe->planks, (std::vector<Plank*>{plank, nullptr, rail->GetComponent<Plank>()}));
    EXPECT_EQ(probe->owner, probe);  // "" is the template root
    EXPECT_EQ(probe->target, deck);
    EXPECT_EQ(probe->targets, (std::vector<engine::Node*>{&bridge, plankNode}));

    // Every value kind read as written.
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->label, "span");
    EXPECT_EQ(probe->size, engine::Vec2(3.0f, 4.0f));
    EXPECT_EQ(probe->offset, engine::Vec3(0.5f, -1.0f, 2.0f));
    // Alpha is a byte scaled to the range 0 to 1, so 128 becomes 128 / 255, about 0.502.
    EXPECT_EQ(probe->tint, (engine::Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    // Must hold before keys()[1] is read below.
    ASSERT_EQ(probe->curve.keys().size(), 2u);
    EXPECT_FLOAT_EQ(probe->curve.Evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(probe->curve.keys()[1].inTangent, 1.0f);
    EXPECT_EQ(probe->flavour, content_test::Flavour::Dotted);
    EXPECT_EQ(rail->GetComponent<Probe>()->flavour, content_test::Flavour::Striped);  // by number
    EXPECT_EQ(rail->GetComponent<Probe>()->tint, (engine::Color{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(probe->points, (std::vector<engine::Vec3>{{0, 0, 0}, {1, 2, 3}}));
    EXPECT_EQ(probe->weights, (std::vector<float>{0.25f, 0.75f}));
    EXPECT_EQ(probe->ids, (std::vector<std::int32_t>{3, 1}));
    EXPECT_EQ(probe->names, (std::vector<std::string>{"a", "b"}));
}

TEST_F(TemplateTest, FieldsAndReferencesAreSetBeforeAnyAwake) {
    // Declared before the world so that it outlives it: components destroyed with the world may
    // still find the global pointer set.
    content_test::Journal journal;
    content_test::journal = &journal;
    TestWorld tw;
    engine::Node* root = tw.Build(R"({"name": "Root", "components": [{"type": "TestProbe", "speed": 3, "plank": "A"}],
        "children": [{"name": "A", "components": [{"type": "TestPlank"}]},
                     {"name": "Off", "active": false, "components": [{"type": "TestPlank"}]}]})");
    ASSERT_NE(root, nullptr);
    // Two passes over the tree. FieldsLoaded runs for every node first, parent before child and
    // the inactive one included; only then are the active nodes woken, and Root gets both Awake
    // and OnEnable before A gets its Awake.
    const content_test::Journal expected{"Root.TestProbe.FieldsLoaded", "A.TestPlank.FieldsLoaded",
                                         "Off.TestPlank.FieldsLoaded",  "Root.TestProbe.Awake",
                                         "Root.TestProbe.OnEnable",     "A.TestPlank.Awake"};
    EXPECT_EQ(journal, expected);  // the inactive node wakes only when activated
    auto* probe = root->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(probe->speedInAwake, 3.0f);
    // Root wakes before A does, yet its reference to A's Plank is already set by then, because
    // references are resolved before the waking pass starts.
    EXPECT_EQ(probe->plankInAwake, root->Find("A")->GetComponent<Plank>());
}

TEST_F(TemplateTest, InactiveParentDefersAwakeUntilActivated) {
    content_test::Journal journal;
    content_test::journal = &journal;
    TestWorld tw;
    engine::Node& hidden = tw.world().CreateNode("Hidden");
    // The parent is switched off before the build, so P is active by its own flag but not in the
    // tree.
    hidden.SetActive(false);
    ASSERT_NE(tw.Build(R"({"name": "P", "components": [{"type": "TestPlank"}]})", &hidden), nullptr);
    // Loading the fields does not depend on activity; only the waking is put off.
    EXPECT_EQ(journal, (content_test::Journal{"P.TestPlank.FieldsLoaded"}));
    hidden.SetActive(true);
    EXPECT_EQ(journal.back(), "P.TestPlank.Awake");
}

// One prefab that must fail to load, with the error it must give.
struct LoadErrorCase {
    const char* label;
    const char* json;
    const char* message;  // after "Prefab/Bad.json: "
    // GoogleTest finds this friend through the argument's type and prints the label in its reports
    // instead of the raw bytes of the struct.
    friend void PrintTo(const LoadErrorCase& c, std::ostream* os) { *os << c.label; }
};

// TemplateTest brings the registration and the journal clean-up, and WithParamInterface adds
// GetParam.
class TemplateErrorTest : public TemplateTest, public testing::WithParamInterface<LoadErrorCase> {};

TEST_P(TemplateErrorTest, NamesFileAndFieldPathAndLeavesNothingBehind) {
    content_test::Journal journal;
    content_test::journal = &journal;
    TestWorld tw;
    engine::Node& parent = tw.world().CreateNode("Parent");
    // The same file name serves for each case, which works because each case runs with a TestWorld
    // of its own.
    tw.WriteFile("Prefab/Bad.json", GetParam().json);

    auto made = engine::Instantiate("Prefab/Bad", tw.world(), &parent);
    ASSERT_FALSE(made);
    // The returned error must hold the file name directly followed by the message, so the field
    // path has to start right after the prefix. The log is searched for the message alone.
    EXPECT_THAT(made.error(), HasSubstr(std::string("Prefab/Bad.json: ") + GetParam().message));
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, GetParam().message));
    // One step is run before counting, so anything left queued by the failed build would have a
    // chance to appear among the nodes or in the journal.
    tw.Step();
    EXPECT_EQ(parent.childCount(), 0u);
    // The one root is Parent itself.
    EXPECT_EQ(tw.world().roots().size(), 1u);
    // Nothing half-built ever woke up.
    for (const std::string& entry : journal) EXPECT_THAT(entry, testing::Not(HasSubstr("Awake"))) << entry;
}


INSTANTIATE_TEST_SUITE_P(
    Content, TemplateErrorTest,
    testing::Values(
        LoadErrorCase{"UnknownType", R"({"name": "Root", "children": [{"name": "Bridge", "components": [{"type": "Nope"}]}]})",
                      "Root/Bridge: components[0]: unknown component type 'Nope'"},
        LoadErrorCase{"UnknownField", R"({"name": "Root", "components": [{"type": "TestPlank", "width": 1}]})",
                      "Root: TestPlank.width: unknown field of TestPlank"},
        LoadErrorCase{"WrongKind", R"({"name": "Root", "children": [{"name": "Bridge", "children": [{"name": "Plank",
                         "components": [{"type": "TestProbe", "speed": "fast"}]}]}]})",
                      "Root/Bridge/Plank: TestProbe.speed: expected a number"},
        LoadErrorCase{"BadListElement", R"({"name": "Root", "components": [{"type": "TestProbe", "ids": [1, 2.5]}]})",
                      "Root: TestProbe.ids[1]: expected a 32-bit integer"},
        LoadErrorCase{"UnknownEnumName", R"({"name": "Root", "components": [{"type": "TestProbe", "flavour": "Wavy"}]})",
                      "Root: TestProbe.flavour: expected a Flavour (Plain, Striped, Dotted) by name or number"},
        LoadErrorCase{"ColourOutOfRange", R"({"name": "Root", "components": [{"type": "TestProbe", "tint": [255, 0, 0, 1]}]})",
                      "Root: TestProbe.tint: expected a colour"},
        LoadErrorCase{"BadNodeValue", R"({"name": "Root", "position": [1, 2]})", "Root: position: expected [x, y, z]"},
        LoadErrorCase{"UnknownNodeKey", R"({"name": "Root", "colour": 1})", "Root: colour: unknown node key"},
        LoadErrorCase{"MissingName", R"({"name": "Root", "children": [{"tag": "x"}]})",
                      "Root/(child 0): name: expected a non-empty string"},
        LoadErrorCase{"UnresolvedReference", R"({"name": "Root", "components": [{"type": "TestProbe", "plank": "Bridge/Plonk"}],
                         "children": [{"name": "Bridge"}]})",
                      "Root: TestProbe.plank: reference 'Bridge/Plonk' does not resolve"},
        LoadErrorCase{"UnresolvedInList", R"({"name": "Root", "components": [{"type": "TestProbe", "targets": [".", "Gone"]}]})",
                      "Root: TestProbe.targets[1]: reference 'Gone' does not resolve"},
        LoadErrorCase{"ReferenceWithoutComponent", R"({"name": "Root", "components": [{"type": "TestProbe", "plank": "Bridge"}],
                         "children": [{"name": "Bridge", "components": [{"type": "TestProbe"}]}]})",
                      "Root: TestProbe.plank: 'Root/Bridge' has no content_test::Plank"},
        LoadErrorCase{"AmbiguousReference", R"({"name": "Root", "components": [{"type": "TestProbe", "target": "Twin"}],
                         "children": [{"name": "Twin"}, {"name": "Twin"}]})",
                      "Root: TestProbe.target: reference 'Twin' is ambiguous"},
        LoadErrorCase{"UnsafeAssetPath", R"({"name": "Root", "components": [{"type": "TestProbe", "prefab": "../secret"}]})",
                      "Root: TestProbe.prefab: refused resource path '../secret'"},
        LoadErrorCase{"MissingAsset", R"({"name": "Root", "components": [{"type": "TestProbe", "prefab": "Prefab/Missing"}]})",
                      "Root: TestProbe.prefab: cannot load template 'Prefab/Missing'"},
        LoadErrorCase{"MalformedJson", "{\"name\": \"Root\",\n  \"tag\": }", "malformed JSON at line 2, column"},
        LoadErrorCase{"NumberBeyondADouble", R"({"name": "Root", "position": [1e400, 0, 0]})",
                      "malformed JSON in field \"position\": number overflow parsing '1e400'"}),
    [](const testing::TestParamInfo<LoadErrorCase>& param) { return std::string(param.param.label); });

// Nesting that would take the parser's walk past the end of the stack is refused as bad content.
TEST_F(TemplateTest, DeepNestingIsRefusedWithTheFileAndTheLimit) {
    // Each level opens an object and its children list, and the second loop closes them in
    // reverse. The text is therefore well-formed JSON of about 580,000 characters, and its depth
    // is the one thing wrong with it.
    std::string text;
    constexpr int kLevels = 20000;
    for (int i = 0; i < kLevels; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < kLevels; ++i) text += "]}";
    // The text goes straight to the parser, so no world or file is needed; the name given here
    // serves for the error message.
    const auto parsed = engine::Template::ParseQuiet(text, "Prefab/Deep.json");
    ASSERT_FALSE(parsed);
    // The failure output is cut to 200 characters, so an error that quoted the input could not
    // flood the report.
    EXPECT_NE(parsed.error().find("Prefab/Deep.json: nested deeper than 256 levels"), std::string::npos)
        << parsed.error().substr(0, 200);
}

TEST_F(TemplateTest, PrefabFieldLoadsTheReferencedTemplateOnceFromTheCache) {
    TestWorld tw;
    tw.WriteFile("Prefab/Box.json", R"({"name": "Box", "components": [{"type": "TestPlank", "length": 9}]})");
    engine::Node* a = tw.Build(R"({"name": "A", "components": [{"type": "TestProbe", "prefab": "Prefab/Box"}]})");
    engine::Node* b = tw.Build(R"({"name": "B", "components": [{"type": "TestProbe", "prefab": "Prefab/Box"}]})");
    ASSERT_TRUE(a && b);
    // A reference into the component on node A, so it is good only while that node lives.
    const auto& prefab = a->GetComponent<Probe>()->prefab;
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab.path, "Prefab/Box");
    // Equal pointers, not merely equal content: both probes share one template although they were
    // built from separate texts.
    EXPECT_EQ(prefab.get(), b->GetComponent<Probe>()->prefab.get());
    // The loaded template can be instantiated directly, without going through its path again. With
    // no parent given, the box becomes a root of the world.
    auto box = engine::Instantiate(*prefab.get(), tw.world());
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box.value()->GetComponent<Plank>()->length, 9.0f);
}

TEST_F(TemplateTest, EngineComponentsAreRegistered) {
    TestWorld tw;
    // Uses a component type from the engine itself, with its shape given by name and its size as a
    // two-element list.
    engine::Node* n = tw.Build(R"({"name": "S", "components": [{"type": "SpriteRenderer", "shape": "Circle",
        "size": [2, 3], "color": "#00FF00FF", "sortingOrder": 4}]})");
    ASSERT_NE(n, nullptr);
    auto* sprite = n->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->shape(), engine::SpriteShape::Circle);
    EXPECT_EQ(sprite->size(), engine::Vec2(2.0f, 3.0f));
    EXPECT_EQ(sprite->sortingOrder, 4);
}

TEST_F(TemplateTest, DumpParsesBackToTheSameTree) {
    TestWorld tw;
    ScopedResourceRoot root(Fixtures());
    auto made = engine::Instantiate("Prefab/Bridge", tw.world());
    ASSERT_TRUE(made) << made.error();
    const std::string first = engine::DumpJson(*made.value());
    // These two checks fix the written form: a reference as a path and an enum by name. Comparing
    // two dumps would not show a change that affected both alike.
    EXPECT_THAT(first, HasSubstr(R"("plank": "Deck/Plank")"));
    EXPECT_THAT(first, HasSubstr(R"("flavour": "Dotted")"));

    // The second argument stands in for a file name in error messages; nothing is read from disk.
    auto reparsed = engine::Template::Parse(first, "dump");
    ASSERT_TRUE(reparsed) << reparsed.error();
    auto again = engine::Instantiate(*reparsed.value(), tw.world());
    ASSERT_TRUE(again) << again.error();
    // Comparing the text covers the whole tree at once. The second tree lives in the same world
    // beside the first, so its references must resolve within its own nodes to be written as the
    // same paths.
    EXPECT_EQ(engine::DumpJson(*again.value()), first);
}

}  // namespace
