#pragma once
// What drawables submit to. Geometry comes in local space with the matrix that places it (the node's
// world matrix for the world pass, its canvas matrix for the UI pass); the context maps it to output
// pixels (y down) and keeps it as batches, each of which the backend sends in one geometry call.
// It holds no SDL state, so drawing code and its tests run without a window.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Texture;

// A vertex as a drawable submits it: local position, colour (straight alpha), texture coordinates.
struct Vertex {
    Vec3 position{0.0f};
    Color color{};
    Vec2 uv{0.0f};
};

// A vertex as it reaches the output: pixels, y down; `depth` is the distance in front of the camera.
struct ScreenVertex {
    Vec2 position{0.0f};
    Color color{};
    Vec2 uv{0.0f};
    float depth = 0.0f;
};

enum class BatchKind { Triangles, Lines };

// One run of geometry drawn the same way. Lines are pairs of vertices; triangles index the vertices.
struct RenderBatch {
    BatchKind kind = BatchKind::Triangles;
    const Texture* texture = nullptr;  // null: untextured (vertex colours only)
    Material material = Material::Default;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class RenderContext {
public:
    RenderContext() = default;
    explicit RenderContext(const Mat4& toScreen) : toScreen_(toScreen) {}

    // The matrix from the pass's space (world, or canvas units) to output pixels.
    void SetToScreen(const Mat4& toScreen) { toScreen_ = toScreen; }
    [[nodiscard]] const Mat4& toScreen() const { return toScreen_; }
    [[nodiscard]] Vec2 ToScreen(const Vec3& passPoint) const;
    // Output pixels per unit of the pass space, along x and y (for widths given in world units).
    [[nodiscard]] Vec2 PixelsPerUnit() const;

    // Triangles: `indices` in threes into `vertices`; the texture is kept by the caller until the frame is drawn.
    void DrawTriangles(const Mat4& model, std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                       const Texture* texture = nullptr, Material material = Material::Default);
    // A quad from four local corners in order (bottom-left, bottom-right, top-right, top-left) and their uvs.
    void DrawQuad(const Mat4& model, const Vec3 (&corners)[4], const Vec2 (&uvs)[4], const Color& color,
                  const Texture* texture = nullptr, Material material = Material::Default);
    // A line list: one-pixel lines between vertices 0-1, 2-3, ... (an odd last vertex is ignored).
    void DrawLines(const Mat4& model, std::span<const Vertex> points);
    void DrawLines(const Mat4& model, std::span<const Vec3> points, const Color& color);

    [[nodiscard]] const std::vector<RenderBatch>& batches() const { return batches_; }
    [[nodiscard]] const std::vector<ScreenVertex>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<std::uint32_t>& indices() const { return indices_; }
    // Drops the recorded geometry, keeping capacity for the next frame.
    void Clear();

private:
    RenderBatch& BatchFor(BatchKind kind, const Texture* texture, Material material);
    ScreenVertex Project(const Mat4& m, const Vertex& v) const;

    Mat4 toScreen_{1.0f};
    std::vector<RenderBatch> batches_;
    std::vector<ScreenVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
