/*
 * Checks the line that Parabola adds to the world's immediate lines, and the state it keeps
 * between draws. A test sets fields on the fixture's component, calls Render for one pass and
 * compares the returned vertices with positions worked out from the start point, the step length
 * and gravity. Each vertex is one point of the arc, so the index of a vertex is also the number of
 * steps taken.
 */
#include <gtest/gtest.h>

#include "animation/Parabola.h"
#include "engine/render/ImmediateLines.h"
#include "tests/animation/AnimationTestSupport.h"

namespace {

using engine::Vec3;
using quorvin::Parabola;

class ParabolaTest : public animation_test::BehaviourFixture {
protected:
    void SetUp() override { Load("parabola.json"); }

    Parabola& Arc() { return Get<Parabola>(""); }
    // One render pass of the immediate lines, as the renderer runs it; returns the segments drawn.
    std::vector<engine::Vertex> Render() {
        engine::ImmediateLines& lines = engine::ImmediateLines::For(tw.world());
        // Without this the segments of earlier passes would still be in the list. The colour set
        // through SetColor survives it, which the colour test depends on.
        lines.Clear();
        lines.Gather(tw.world());
        return lines.segments();
    }
};

TEST_F(ParabolaTest, WithoutGravityItTakes250StepsAlongItsForwardAxis) {
    Arc().gravity = 0.0f;
    const std::vector<engine::Vertex> segments = Render();
    // 251 points, paired 0-1, 2-3, ...: 125 segments, the last point unpaired.
    ASSERT_EQ(segments.size(), 250u);
    // The fixture turns the forward axis (0, 0, 1) by 90 degrees about y: the arc runs along +x.
    // Vertex k is point k: the line list draws 0-1, 2-3, ... up to 248-249.
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const float x = 1.0f + 0.2f * static_cast<float>(k);
        EXPECT_NEAR(segments[k].position.x, x, 1e-3f) << "vertex " << k;
        EXPECT_NEAR(segments[k].position.y, 2.0f, 1e-5f) << "vertex " << k;
        EXPECT_NEAR(segments[k].position.z, 0.0f, 1e-4f) << "vertex " << k;
    }
}

TEST_F(ParabolaTest, GravityDropsEachStepATenthOfItMoreThanTheLast) {
    Arc().gravity = 0.5f;
    Arc().maxLength = 2.0f;
    const std::vector<engine::Vertex> segments = Render();
    // The exact number of points is not fixed here. Four are enough to tell a growing drop from a
    // constant one.
    ASSERT_GE(segments.size(), 4u);
    // Point k has dropped 0.05 * (1 + 2 + ... + k) below the start.
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const float steps = static_cast<float>(k);
        EXPECT_NEAR(segments[k].position.y, 2.0f - 0.05f * steps * (steps + 1.0f) / 2.0f, 1e-4f) << "point " << k;
        EXPECT_NEAR(segments[k].position.x, 1.0f + 0.2f * steps, 1e-4f) << "point " << k;
    }
}

TEST_F(ParabolaTest, NoPositiveLengthDrawsNothing) {
    for (float maxLength : {0.0f, -3.0f}) {
        Arc().maxLength = maxLength;
        EXPECT_TRUE(Render().empty()) << "maxLength " << maxLength;
        // The list is checked as well as the output, so no point may be left over for a later
        // draw.
        EXPECT_TRUE(Arc().m_List.empty());
    }
}

TEST_F(ParabolaTest, DrawsInTheCurrentColourWithOneMaterialAndAListEmptiedAfterEachDraw) {
    EXPECT_EQ(Arc().m_LineMat, nullptr) << "made on the first draw";
    engine::ImmediateLines::For(tw.world()).SetColor({0.0f, 0.5f, 1.0f, 0.25f});
    const std::vector<engine::Vertex> first = Render();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().color, (engine::Color{0.0f, 0.5f, 1.0f, 0.25f}));

    // The address is kept so that later passes can show they reuse this material and do not make
    // another.
    const quorvin::LineListMaterial* material = Arc().m_LineMat.get();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->srcBlend, quorvin::BlendFactor::SrcAlpha);
    EXPECT_EQ(material->dstBlend, quorvin::BlendFactor::OneMinusSrcAlpha);
    EXPECT_FALSE(material->cull);
    EXPECT_FALSE(material->zWrite);
    EXPECT_TRUE(Arc().m_List.empty());
    // The list is emptied after each draw but keeps its storage. An unchanged capacity over the
    // next five passes shows that it does not have to grow again.
    const std::size_t capacity = Arc().m_List.capacity();

    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(Render().size(), first.size());
        EXPECT_EQ(Arc().m_LineMat.get(), material);
        EXPECT_TRUE(Arc().m_List.empty());
        EXPECT_EQ(Arc().m_List.capacity(), capacity);
    }
}

TEST_F(ParabolaTest, GravityOutsideItsRangeIsReportedAndClamped) {
    const std::string json = R"({"name": "Steep", "components": [{"type": "Parabola", "gravity": 1.5}]})";
    engine::Node* steep = tw.Build(json);
    ASSERT_NE(steep, nullptr);
    // No frame or render pass has run, so the clamp and its warning belong to building the node.
    EXPECT_FLOAT_EQ(steep->GetComponent<Parabola>()->gravity, 1.0f);
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Warning, "'Steep': gravity 1.5 is outside 0..1"));
}

}  // namespace
