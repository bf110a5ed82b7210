// What sprites submit: the drawn rectangle of sliced sprites as their size changes, corners of
// rotated sprites through the full world matrix, shapes and materials.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec2;

// Draws sprites into a bare RenderContext and measures the vertices and batches it recorded.
// BoundsOf and Columns reduce those vertices to a few numbers that the slicing and rotation tests
// compare with hand-worked ones, while TriangleArea does the same for meshes that AppendShape
// builds without a sprite. Tests that need a texture or a node from JSON go through TestWorld, and
// there the texture file has to be written before the node is built.
struct Bounds {
    // The box starts inside out, so the first vertex replaces both corners. With no vertices it
    // stays that way and fails any comparison with a real extent.
    Vec2 min{1e9f};
    Vec2 max{-1e9f};
};

Bounds BoundsOf(const engine::RenderContext& ctx) {
    Bounds b;
    for (const auto& v : ctx.vertices()) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

// The distinct x coordinates of the submitted vertices, sorted: a nine-slice has four columns.
std::vector<float> Columns(const engine::RenderContext& ctx) {
    std::vector<float> xs;
    for (const auto& v : ctx.vertices()) {
        // Vertices of neighbouring slices share their x, so values closer than 1e-4 count as one
        // column. This is also why a sprite too narrow for its middle yields three columns: both
        // inner edges meet at 0.
        if (std::none_of(xs.begin(), xs.end(), [&](float x) { return std::abs(x - v.position.x) < 1e-4f; })) {
            xs.push_back(v.position.x);
        }
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

// Saves an opaque white picture of w x h pixels, four bytes each. A failed ASSERT here returns
// only from this helper; the calling test carries on and fails later, when it looks for the
// texture.
void WritePng(const testing_support::TestWorld& tw, const char* relative, int w, int h) {
    engine::PixelImage image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255)};
    std::string error;
    const auto path = tw.WriteFile(relative, "");
    ASSERT_TRUE(engine::SavePng(image, path.string(), error)) << error;
}

TEST(SpriteGeometry, SlicedSpriteKeepsItsCornersAsItsSizeChanges) {
    testing_support::TestWorld tw;
    WritePng(tw, "Tex/Panel.png", 64, 64);
    engine::Node* node = tw.Build(R"({"name": "Plank", "components": [{"type": "SpriteRenderer",
        "texture": "Tex/Panel", "drawMode": "Sliced", "size": [4, 1], "sliceBorder": [0.25, 0.25],
        "pixelsPerUnit": 64}]})");
    ASSERT_NE(node, nullptr);
    auto* sprite = node->GetComponent<engine::SpriteRenderer>();

    struct Case {
        Vec2 size;
        std::vector<float> columns;
    };
    // The outer columns are half the width and the inner ones lie a 0.25 border further in: 4 wide
    // gives 2 and 2 - 0.25 = 1.75. At 0.3 wide two borders would need 0.5, so each corner gets
    // 0.15.
    const Case cases[] = {
        {{4, 1}, {-2.0f, -1.75f, 1.75f, 2.0f}},
        {{8, 1}, {-4.0f, -3.75f, 3.75f, 4.0f}},   // longer: only the middle stretches
        {{0.3f, 1}, {-0.15f, 0.0f, 0.15f}},      // below two borders: the corners share the width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.x);
        // One sprite goes through all the sizes, so geometry left over from the previous size
        // would show up in the bounds.
        sprite->SetSize(c.size);
        engine::RenderContext ctx;  // identity: world units come out as they are, y up
        sprite->Draw(ctx);
        const Bounds b = BoundsOf(ctx);
        EXPECT_NEAR(b.min.x, -c.size.x / 2, 1e-5f);
        EXPECT_NEAR(b.max.x, c.size.x / 2, 1e-5f);
        EXPECT_NEAR(b.min.y, -c.size.y / 2, 1e-5f);
        EXPECT_NEAR(b.max.y, c.size.y / 2, 1e-5f);
        const std::vector<float> columns = Columns(ctx);
        // This has to stop the test on a mismatch, since the loop below indexes the expected
        // columns by the drawn count.
        ASSERT_EQ(columns.size(), c.columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i) EXPECT_NEAR(columns[i], c.columns[i], 1e-5f);
    }
    // The corner takes 0.25 units * 64 px/unit = 16 of the texture's 64 pixels: a quarter of its uvs.
    engine::RenderContext ctx;
    // The last case left the sprite too narrow for whole corners, so a size with room for the full
    // border is set again before the uvs are read.
    sprite->SetSize({4, 1});
    sprite->Draw(ctx);
    bool cornerUv = false;
    for (const auto& v : ctx.vertices()) cornerUv = cornerUv || std::abs(v.uv.x - 0.25f) < 1e-5f;
    EXPECT_TRUE(cornerUv);
}

TEST(SpriteGeometry, RotatedSpriteCornersFollowTheFullWorldMatrix) {
    struct Case {
        const char* name;
        engine::Vec3 euler;
        Vec2 halfExtent;  // of the drawn bounding box, a 2 x 1 rect at (1, 1)
    };
    // Turning about y scales the width by the cosine: half of 2 times cos 60 is 0.5. Turning about
    // x does the same to the height: 0.5 * 0.5 = 0.25.
    const Case cases[] = {
        {"none", {0, 0, 0}, {1.0f, 0.5f}},
        {"z 90 swaps the sides", {0, 0, 90}, {0.5f, 1.0f}},
        {"y 60 foreshortens the width", {0, 60, 0}, {0.5f, 0.5f}},
        {"x 60 foreshortens the height", {60, 0, 0}, {1.0f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        engine::Node& node = world.CreateNode("Sprite");
        node.SetPosition({1, 1, 0});
        node.SetLocalEulerAngles(c.euler);
        auto& sprite = node.AddComponent<engine::SpriteRenderer>();
        sprite.SetSize({2, 1});
        engine::RenderContext ctx;
        sprite.Draw(ctx);
        ASSERT_EQ(ctx.vertices().size(), 4u);
        const Bounds b = BoundsOf(ctx);
        EXPECT_NEAR(b.min.x, 1 - c.halfExtent.x, 1e-5f);
        EXPECT_NEAR(b.max.x, 1 + c.halfExtent.x, 1e-5f);
        EXPECT_NEAR(b.min.y, 1 - c.halfExtent.y, 1e-5f);
        EXPECT_NEAR(b.max.y, 1 + c.halfExtent.y, 1e-5f);
    }
    // z 30 and a parent scale: the corner (1, 0.5) lands where the matrix puts it.
    engine::World world;
    engine::Node& parent = world.CreateNode("Parent");
    parent.SetLocalScale({2, 2, 1});
    engine::Node& node = world.CreateNode("Sprite", &parent);
    node.SetLocalEulerAngles({0, 0, 30});
    auto& sprite = node.AddComponent<engine::SpriteRenderer>();
    sprite.SetSize({2, 1});
    engine::RenderContext ctx;
    sprite.Draw(ctx);
    const float c30 = std::cos(glm::radians(30.0f)), s30 = std::sin(glm::radians(30.0f));
    // The corner is turned by 30 degrees and then doubled by the parent: x is 2 * (0.866 - 0.25) =
    // 1.232 and y is 2 * (0.5 + 0.433) = 1.866.
    const Vec2 expected(2 * (1 * c30 - 0.5f * s30), 2 * (1 * s30 + 0.5f * c30));
    // Any vertex may match, so the test does not depend on the order in which the corners are
    // submitted.
    const bool found = std::any_of(ctx.vertices().begin(), ctx.vertices().end(),
                                   [&](const auto& v) { return glm::length(v.position - expected) < 1e-4f; });
    EXPECT_TRUE(found);
}

// Sums half the absolute cross product of each triangle. Winding therefore does not matter, and
// triangles that overlap or fall outside the outline add to the sum instead of cancelling out.
float TriangleArea(const engine::Mesh& mesh) {
    float area = 0.0f;
    // Written as i + 2 < size because size - 2 would wrap round to a huge number for an empty
    // mesh.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec2 a(mesh.vertices[mesh.indices[i]].position), b(mesh.vertices[mesh.indices[i + 1]].position),
            c(mesh.vertices[mesh.indices[i + 2]].position);
        area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return area;
}

TEST(SpriteGeometry, ShapesFillTheirSizeAndPolygonsTriangulateConcaveOutlines) {
    const engine::SpriteShape shapes[] = {engine::SpriteShape::Rect,    engine::SpriteShape::RoundedRect,
                                          engine::SpriteShape::Ellipse, engine::SpriteShape::Triangle,
                                          engine::SpriteShape::Capsule};
    for (engine::SpriteShape shape : shapes) {
        SCOPED_TRACE(static_cast<int>(shape));
        engine::Mesh mesh;
        engine::ShapeParams p;
        p.shape = shape;
        // Unequal sides make swapped axes show up in the extents.
        p.size = {3, 1};
        engine::AppendShape(mesh, p);
        ASSERT_FALSE(mesh.indices.empty());
        Vec2 lo(1e9f), hi(-1e9f);
        for (const auto& v : mesh.vertices) {
            lo = glm::min(lo, Vec2(v.position));
            hi = glm::max(hi, Vec2(v.position));
        }
        EXPECT_NEAR(hi.x - lo.x, 3.0f, 1e-4f);
        EXPECT_NEAR(hi.y - lo.y, 1.0f, 1e-4f);
        // The triangles tile the outline exactly: none missing at the wrap, none doubled. The outline
        // is every vertex in order but a fan's centre, which comes first.
        for (const std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
        const std::size_t start = shape == engine::SpriteShape::Rect ? 0 : 1;
        float outlineArea = 0.0f;
        for (std::size_t i = start; i < mesh.vertices.size(); ++i) {
            const Vec2 a(mesh.vertices[i].position);
            // The last vertex joins back to start and not to index 0, which in a fan is the centre
            // and no part of the outline.
            const Vec2 b(mesh.vertices[i + 1 < mesh.vertices.size() ? i + 1 : start].position);
            // The shoelace formula needs signed terms, so the absolute value is taken only of the
            // finished sum, where the sign just tells the winding.
            outlineArea += (a.x * b.y - b.x * a.y) * 0.5f;
        }
        EXPECT_NEAR(TriangleArea(mesh), std::abs(outlineArea), 1e-4f);
    }
    // A "U": its area is the box less the notch, which only a correct ear clipping gives.
    engine::Mesh mesh;
    engine::ShapeParams p;
    p.shape = engine::SpriteShape::Polygon;
    const std::vector<engine::Vec3> u = {{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {2, 2, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    p.polygon = u;
    engine::AppendShape(mesh, p);
    // The box is 3 x 2 = 6 and the notch 1 x 1, which leaves 5. A plain fan from the first corner
    // would cover the notch and sum to 3 + 1 + 1 + 0.5 + 0.5 + 1 = 7.
    EXPECT_NEAR(TriangleArea(mesh), 5.0f, 1e-4f);
}

TEST(SpriteGeometry, MaterialAndMissingTextureReachTheBatches) {
    testing_support::TestWorld tw;
    // No file is written for this texture, so loading it fails during Build, and the logged error
    // names both the node and the field.
    engine::Node* node = tw.Build(R"({"name": "Ghost", "components": [{"type": "SpriteRenderer",
        "texture": "Tex/Missing", "material": "Flash"}]})");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "Ghost: SpriteRenderer.texture"));
    auto* sprite = node->GetComponent<engine::SpriteRenderer>();
    engine::RenderContext ctx;
    sprite->Draw(ctx);
    EXPECT_TRUE(ctx.batches().empty()) << "a sprite whose texture failed draws nothing, not a stray shape";

    sprite->SetTexture("");
    sprite->Draw(ctx);
    // The context is the one used for the failed draw, so a single batch here also shows that the
    // first Draw left nothing behind.
    ASSERT_EQ(ctx.batches().size(), 1u);
    EXPECT_EQ(ctx.batches()[0].material, engine::Material::Flash);
    EXPECT_EQ(ctx.batches()[0].texture, nullptr);
}

}  // namespace
