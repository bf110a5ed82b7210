#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/ImmediateLines.h"
#include "engine/render/RenderContext.h"

namespace {

// Draws a dashed run of `points` points along x, as a line list.
class Dashes : public engine::Component {
public:
    static constexpr const char* kTypeName = "Dashes";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    int points = 5;

protected:
    void OnRenderObject() override {
        auto& gl = engine::ImmediateLines::For(world());
        gl.Begin();
        gl.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
        for (int i = 0; i < points; ++i) gl.Vertex({static_cast<float>(i), 0.0f, 0.0f});
        gl.End();
    }
};

TEST(ImmediateLines, GatherCollectsPairsFromActiveComponentsThenDrawSubmitsOnce) {
    engine::World world;
    world.CreateNode("A").AddComponent<Dashes>();                 // 5 points: 2 segments, the last unpaired
    auto& hidden = world.CreateNode("B").AddComponent<Dashes>();  // switched off below
    hidden.SetEnabled(false);
    auto& lines = engine::ImmediateLines::For(world);
    lines.Gather(world);
    ASSERT_EQ(lines.segmentCount(), 2u);
    EXPECT_EQ(lines.segments()[2].position, engine::Vec3(2, 0, 0));
    EXPECT_FLOAT_EQ(lines.segments()[0].color.g, 0.0f);

    engine::RenderContext context;
    lines.Draw(context);
    ASSERT_EQ(context.batches().size(), 1u);
    EXPECT_EQ(context.batches()[0].kind, engine::BatchKind::Lines);
    EXPECT_EQ(context.batches()[0].vertexCount, 4u);
    EXPECT_EQ(lines.segmentCount(), 0u);  // drawn lines do not pile up frame after frame
}

}  // namespace
