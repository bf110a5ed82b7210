/*
 * Checks the strip of quads built from a line's points: texture coordinates, cuts at texture
 * repeats, width, corners, colour and the model matrix. Each test shapes the fixture's line,
 * rebuilds the shared mesh from it and reads single vertices back. The vertex indices rely on four
 * vertices per quad, 0 and 1 at the start of a piece and 2 and 3 at its end, with 3 on the same
 * side as 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"

namespace {

class LineTest : public testing::Test {
protected:
    // Must stay ahead of the line, whose initialiser creates a node in this world; the reference
    // is valid only as long as the world lives.
    engine::World world;
    engine::LineRenderer& line = world.CreateNode("Line").AddComponent<engine::LineRenderer>();
    engine::LineMesh mesh;

    // The line is (points - 1) * spacing long. The count is set first because SetPosition rejects
    // an index beyond it.
    void Straight(int points, float spacing) {
        line.SetPositionCount(points);
        for (int i = 0; i < points; ++i) line.SetPosition(i, {static_cast<float>(i) * spacing, 0.0f, 0.0f});
    }
    // The tiled u at a given x along a straight line, read back from the uncut strip.
    [[nodiscard]] float UAt(std::size_t point) const { return mesh.vertices[point == 0 ? 0 : 4 * (point - 1) + 3].uv.x; }
};

TEST_F(LineTest, StretchedTextureTilesAndScrollsAlongTheWholeLine) {
    Straight(11, 0.2f);  // 2 units long
    line.material().textureScale = {3.0f, 1.0f};
    line.material().textureOffset = {-0.25f, 0.0f};
    // In this mode u is the fraction of the length times the scale plus the offset, so the 2-unit
    // length itself does not matter: the end gives 1 * 3 - 0.25 = 2.75.
    line.BuildMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 40u);  // one quad per segment
    EXPECT_NEAR(UAt(0), -0.25f, 1e-5f);
    EXPECT_NEAR(UAt(5), 1.25f, 1e-5f);   // halfway: 0.5 * 3 - 0.25
    EXPECT_NEAR(UAt(10), 2.75f, 1e-5f);
    // v runs across the width.
    EXPECT_FLOAT_EQ(mesh.vertices[0].uv.y, 0.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].uv.y, 1.0f);
}

TEST_F(LineTest, TileModeRepeatsPerWorldUnit) {
    Straight(3, 1.5f);  // 3 units
    line.textureMode = engine::LineTextureMode::Tile;
    line.material().textureScale = {0.5f, 1.0f};
    line.BuildMesh(mesh);
    // Here u is distance times scale, 1.5 * 0.5 = 0.75; stretching over the whole line would give
    // 0.25 at this point.
    EXPECT_NEAR(UAt(1), 0.75f, 1e-5f);
    EXPECT_NEAR(UAt(2), 1.5f, 1e-5f);
}

TEST_F(LineTest, CutStripKeepsEveryPieceInsideOneRepeat) {
    Straight(2, 2.0f);
    line.material().textureScale = {2.5f, 1.0f};
    line.material().textureOffset = {0.25f, 0.0f};
    line.BuildMesh(mesh, true);
    // u from 0.25 to 2.75: cut at 1 and 2, three pieces.
    ASSERT_EQ(mesh.vertices.size(), 12u);
    // Adds up the pieces' lengths, 0.6 + 0.8 + 0.6 = 2, to show that cutting leaves no gap or
    // overlap.
    float covered = 0.0f;
    for (std::size_t q = 0; q < 3; ++q) {
        const auto* v = &mesh.vertices[4 * q];
        for (int k = 0; k < 4; ++k) {
            EXPECT_GE(v[k].uv.x, -1e-5f);
            EXPECT_LE(v[k].uv.x, 1.0f + 1e-5f);
        }
        covered += v[3].position.x - v[0].position.x;
    }
    EXPECT_NEAR(covered, 2.0f, 1e-5f);
    // The first cut falls where u reaches 1: x = (1 - 0.25) / 2.5 * 2.
    EXPECT_NEAR(mesh.vertices[3].position.x, 0.6f, 1e-5f);
    // The cut puts two vertices at the same place, ending one piece at u 1 and starting the next
    // at 0, so that no piece has to wrap.
    EXPECT_NEAR(mesh.vertices[3].uv.x, 1.0f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[4].uv.x, 0.0f, 1e-5f);
}

TEST_F(LineTest, WidthColourAndJoins) {
    line.SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    line.width = 0.2f;
    line.color = {1.0f, 0.5f, 0.0f, 1.0f};
    line.material().color = {1.0f, 1.0f, 1.0f, 0.5f};
    line.BuildMesh(mesh);
    // Half of the 0.2 width lies on each side of the path, with vertex 0 on the left of the
    // direction of travel.
    EXPECT_NEAR(mesh.vertices[0].position.y, 0.1f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[1].position.y, -0.1f, 1e-5f);
    // The corner's outer side is mitred: both segments meet at (1.1, -0.1).
    EXPECT_NEAR(mesh.vertices[2].position.x, 1.1f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[2].position.y, -0.1f, 1e-5f);
    // Line and material colours multiply per channel: green is 0.5 * 1 and alpha is 1 * 0.5.
    EXPECT_FLOAT_EQ(mesh.vertices[0].color.g, 0.5f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].color.a, 0.5f);
}

TEST_F(LineTest, PointCountAndLocalSpace) {
    engine::ScopedLogCapture logs;
    line.SetPositionCount(1);
    line.BuildMesh(mesh);
    EXPECT_TRUE(mesh.indices.empty());  // one point draws nothing
    line.SetPosition(0, {1, 2, 0});
    line.SetPositionCount(3);
    EXPECT_EQ(line.GetPosition(2), engine::Vec3(1, 2, 0));  // grows with copies of the last point
    // With three points the last valid index is 2; a write past it is logged and does not extend
    // the line.
    line.SetPosition(3, {9, 9, 9});
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "SetPosition: index 3"));
    // A negative count is treated as zero.
    line.SetPositionCount(-4);
    EXPECT_EQ(line.positionCount(), 0);

    // The offset must have no effect in world space, where the model matrix stays the identity. In
    // local space the matrix carries it, taking the first point from x 0 to 5.
    line.node().SetPosition({5, 0, 0});
    Straight(2, 1.0f);
    line.BuildMesh(mesh);
    EXPECT_EQ(mesh.model, engine::Mat4(1.0f));
    line.useWorldSpace = false;
    line.BuildMesh(mesh);
    EXPECT_NEAR((mesh.model * engine::Vec4(mesh.vertices[0].position, 1.0f)).x, 5.0f, 1e-5f);
}

}  // namespace
