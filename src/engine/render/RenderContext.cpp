/*
 * Turns local geometry into pixel vertices and groups it into batches for the backend. A draw call
 * combines the current screen matrix with its model matrix, projects the vertices at once and
 * appends them to arrays shared by all batches. A batch is a range in those arrays, which works
 * because additions go to the end and extend the newest batch alone. A later change of screen
 * matrix therefore leaves recorded geometry as it is and does not by itself start a new batch.
 */
#include "engine/render/RenderContext.h"

#include <cmath>

namespace engine {

Vec2 RenderContext::ToScreen(const Vec3& p) const {
    // The w component is dropped without a divide, which suits affine matrices.
    const Vec4 s = toScreen_ * Vec4(p, 1.0f);
    return {s.x, s.y};
}

Vec2 RenderContext::PixelsPerUnit() const {
    // The length of a matrix column is the pixel distance covered by one unit along that axis,
    // whatever the rotation.
    return {glm::length(Vec3(toScreen_[0])), glm::length(Vec3(toScreen_[1]))};
}

ScreenVertex RenderContext::Project(const Mat4& m, const Vertex& v) const {
    const Vec4 s = m * Vec4(v.position, 1.0f);
    return ScreenVertex{{s.x, s.y}, v.color, v.uv, s.z};
}

RenderBatch& RenderContext::BatchFor(BatchKind kind, const Texture* texture, Material material) {
    // Only the newest batch may grow; joining an earlier one would change the drawing order. The
    // returned reference holds until another batch is added.
    if (!batches_.empty()) {
        RenderBatch& last = batches_.back();
        if (last.kind == kind && last.texture == texture && last.material == material) return last;
    }
    RenderBatch batch;
    batch.kind = kind;
    batch.texture = texture;
    batch.material = material;
    batch.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    batch.firstIndex = static_cast<std::uint32_t>(indices_.size());
    batches_.push_back(batch);
    return batches_.back();
}

void RenderContext::DrawTriangles(const Mat4& model, std::span<const Vertex> vertices,
                                  std::span<const std::uint32_t> indices, const Texture* texture, Material material) {
    // Leftover indices are ignored: 7 make two triangles. A call that draws nothing opens no
    // batch.
    const std::size_t triangles = indices.size() / 3;
    if (triangles == 0 || vertices.empty()) return;
    const Mat4 m = toScreen_ * model;
    RenderBatch& batch = BatchFor(BatchKind::Triangles, texture, material);
    // Batch indices are relative to the batch's first vertex, as the backend submits each batch alone.
    const auto base = static_cast<std::uint32_t>(vertices_.size()) - batch.firstVertex;
    // With 14 vertices stored and a batch that began at 10, base is 4, so this call's index 0
    // becomes 4.
    for (const Vertex& v : vertices) vertices_.push_back(Project(m, v));
    for (std::size_t i = 0; i < triangles * 3; ++i) {
        // An index past the end falls back to vertex 0, which keeps the batch within its own
        // vertices.
        const std::uint32_t index = indices[i] < vertices.size() ? indices[i] : 0;
        indices_.push_back(base + index);
    }
    batch.vertexCount += static_cast<std::uint32_t>(vertices.size());
    batch.indexCount += static_cast<std::uint32_t>(triangles * 3);
}

void RenderContext::DrawQuad(const Mat4& model, const Vec3 (&corners)[4], const Vec2 (&uvs)[4], const Color& color,
                             const Texture* texture, Material material) {
    const Vertex v[4] = {{corners[0], color, uvs[0]},
                         {corners[1], color, uvs[1]},
                         {corners[2], color, uvs[2]},
                         {corners[3], color, uvs[3]}};
    static constexpr std::uint32_t kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(model, v, kIndices, texture, material);
}

void RenderContext::DrawLines(const Mat4& model, std::span<const Vertex> points) {
    // Clearing the lowest bit rounds down to an even count, 5 to 4. A stray vertex would shift the
    // pairs of later calls that join the same batch.
    const std::size_t count = points.size() & ~std::size_t{1};
    if (count == 0) return;
    const Mat4 m = toScreen_ * model;
    RenderBatch& batch = BatchFor(BatchKind::Lines, nullptr, Material::Default);
    for (std::size_t i = 0; i < count; ++i) vertices_.push_back(Project(m, points[i]));
    batch.vertexCount += static_cast<std::uint32_t>(count);
}

void RenderContext::DrawLines(const Mat4& model, std::span<const Vec3> points, const Color& color) {
    const std::size_t count = points.size() & ~std::size_t{1};
    if (count == 0) return;
    const Mat4 m = toScreen_ * model;
    RenderBatch& batch = BatchFor(BatchKind::Lines, nullptr, Material::Default);
    for (std::size_t i = 0; i < count; ++i) vertices_.push_back(Project(m, Vertex{points[i], color, {0.0f, 0.0f}}));
    batch.vertexCount += static_cast<std::uint32_t>(count);
}

void RenderContext::Clear() {
    batches_.clear();
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
