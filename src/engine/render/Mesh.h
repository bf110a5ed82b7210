#pragma once
// Local-space triangle meshes for sprites and UI images: the shapes, textured rectangles, nine-slices
// and tiles, in y-up space centred on the pivot, texture v = 0 at the top.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Adds a quad from its bottom-left and top-right corners, with uvs for those corners.
    void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& color);
};

struct ShapeParams {
    SpriteShape shape = SpriteShape::Rect;
    Vec2 size{1.0f, 1.0f};
    float cornerRadius = 0.1f;
    std::span<const Vec3> polygon;
    Color color{};
    // Segments of a full circle; the caller picks them from the on-screen size.
    int circleSegments = 32;
};

// Appends the shape, its rectangle (size, centred) mapped to uv 0..1.
void AppendShape(Mesh& mesh, const ShapeParams& params);

// One drawable's shape kept from one draw to the next: tessellated again only when what it is
// made from changes, so a shape that stays as it is costs a copy, not its arcs and fan.
class ShapeMeshCache {
public:
    // Appends the shape's mesh, as AppendShape would.
    void AppendTo(Mesh& mesh, const ShapeParams& params);

private:
    [[nodiscard]] bool Matches(const ShapeParams& params) const;

    ShapeParams key_;
    std::vector<Vec3> polygon_;  // key_.polygon looks at this copy
    Mesh mesh_;
    bool valid_ = false;
};

// A texture's nine-slice: `border` is the drawn corner size, `uvBorder` the corner's share of the texture
// (x of left/right, y of bottom/top). Corners shrink evenly when the size is smaller than two borders.
void AppendSliced(Mesh& mesh, Vec2 size, Vec2 border, Vec2 uvBorder, const Color& color);
// Whole tiles of `tile` from the bottom-left corner, the last row and column cut (uvs cut with them).
void AppendTiled(Mesh& mesh, Vec2 size, Vec2 tile, const Color& color);

// Keeps the part of every triangle with x <= maxX, interpolating colours and uvs at the cut.
void ClipRight(Mesh& mesh, float maxX);
void MirrorX(Mesh& mesh);
void MirrorY(Mesh& mesh);

// Segments for a circle of this many pixels in radius: smooth without wasting vertices.
[[nodiscard]] int SegmentsForRadius(float radiusPixels);

}  // namespace engine
