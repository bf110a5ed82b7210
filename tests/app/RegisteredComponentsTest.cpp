// Every component type the executable knows, created by its registered name.
#include <gtest/gtest.h>

#include <string>

#include "app/demo/DemoComponents.h"
#include "app/demo/DemoMedia.h"
#include "engine/content/Template.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "tests/support/GameTestSetup.h"

namespace {

// Each type is built from a minimal template, dumped, rebuilt from that dump and dumped again. A
// field that is written but not read back, or read back differently, makes the two dumps differ.
TEST(RegisteredComponents, EachReportsItsRegisteredNameAndRoundTripsThroughATemplateDump) {
    testing_support::TestWorld tw;
    testing_support::PrepareGameWorld(tw);
    // The registry is shared by the whole process, so the demo types must be added before Names is
    // read or the loop would miss them.
    app::RegisterDemoComponents();
    app::RegisterDemoMediaComponents();
    const engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    ASSERT_FALSE(registry.Names().empty());

    for (const std::string& name : registry.Names()) {
        SCOPED_TRACE(name);
        const auto component = registry.Create(name);
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(std::string(component->TypeName()), name);

        // Inactive, so that no singleton wakes up: the round trip is about the field lists.
        const std::string authored = R"({"name": "Holder", "active": false, "components": [{"type": ")" + name + R"("}]})";
        engine::Node* first = tw.Build(authored);
        ASSERT_NE(first, nullptr);
        const std::string dumped = engine::DumpJson(*first);
        engine::Node* second = tw.Build(dumped);
        ASSERT_NE(second, nullptr) << dumped;
        // The dumps are compared with each other, not with the authored text, which names the type
        // and no fields.
        EXPECT_EQ(engine::DumpJson(*second), dumped);
        // Both holders go before the next type is tried, so components of different types do not
        // meet in the world.
        tw.world().DestroyImmediate(*first);
        tw.world().DestroyImmediate(*second);
    }
    testing_support::TearDownGameWorld(tw, 1.0f / 60);
}

}  // namespace
