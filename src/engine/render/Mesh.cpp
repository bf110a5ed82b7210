/*
 * Builds triangle lists on the CPU and trims or mirrors them afterwards. Each append function
 * notes the vertex count it finds and offsets its indices by it, so several shapes can share one
 * mesh. Curved shapes collect arcs in a per-thread outline buffer and are filled as a fan, while
 * authored polygons go through ear clipping. ShapeMeshCache keeps the last result of AppendShape
 * and copies it out while the parameters stay equal. ClipRight and the mirror functions work on
 * the whole mesh, including what was appended earlier.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ArcTable.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// A shape's vertex at `p`, its uv from where p lies in the size. Written in place: built on the
// stack and copied, each vertex stalled on the copy.
void PushAt(std::vector<Vertex>& out, Vec2 p, Vec2 size, const Color& color) {
    Vertex& vertex = out.emplace_back();
    vertex.position.x = p.x;
    vertex.position.y = p.y;
    vertex.position.z = 0.0f;
    vertex.color = color;
    // The centre maps to 0.5, and v falls as y rises: with size (2, 2), the point (1, 1) gets uv
    // (1, 0). A zero size takes the middle instead of dividing by zero.
    vertex.uv.x = size.x != 0.0f ? p.x / size.x + 0.5f : 0.5f;
    vertex.uv.y = size.y != 0.0f ? 0.5f - p.y / size.y : 0.5f;
}

// A convex outline as a fan around its centroid, which keeps long thin shapes well formed.
void AppendConvex(Mesh& mesh, const std::vector<Vec2>& outline, Vec2 size, const Color& color) {
    if (outline.size() < 3) return;
    Vec2 centre(0.0f);
    for (const Vec2& p : outline) centre += p;
    centre /= static_cast<float>(outline.size());
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    PushAt(mesh.vertices, centre, size, color);
    for (const Vec2& p : outline) PushAt(mesh.vertices, p, size, color);
    const auto n = static_cast<std::uint32_t>(outline.size());
    // Indices written in place too, and no division per triangle for the wrap to the first point.
    const std::size_t first = mesh.indices.size();
    mesh.indices.resize(first + 3 * std::size_t{n});
    // Taken after the resize, which may move the storage.
    std::uint32_t* out = mesh.indices.data() + first;
    for (std::uint32_t i = 0; i < n; ++i, out += 3) {
        out[0] = base;
        out[1] = base + 1 + i;
        // The last triangle closes the fan: with 4 points, i = 3 gives base, base + 4, base + 1.
        out[2] = i + 1 == n ? base + 1 : base + 2 + i;
    }
}

// One outline buffer for every shape made on this thread: making a shape allocates nothing once
// warm. One made with a huge segment count does not keep its buffer.
std::vector<Vec2>& ScratchOutline() {
    constexpr std::size_t kKeptPoints = 2048;
    static thread_local std::vector<Vec2> outline;
    // The swap is what releases the memory, as clear alone keeps the capacity. The returned buffer
    // is good for one outline at a time, because the next call on this thread empties it.
    if (outline.capacity() > kKeptPoints) std::vector<Vec2>().swap(outline);
    outline.clear();
    return outline;
}

// Appends without clearing, so successive arcs join into one outline. Separate x and y radii
// stretch the unit points into an ellipse; angles are in radians.
void Arc(std::vector<Vec2>& out, Vec2 centre, Vec2 radius, float from, float to, int segments) {
    for (const Vec2 unit : ArcTable::ForThisThread().UnitPoints(from, to, segments)) {
        out.emplace_back(centre.x + radius.x * unit.x, centre.y + radius.y * unit.y);
    }
}

// Twice the signed area of triangle abc, positive when it runs counter-clockwise with y up: (0,
// 0), (1, 0), (0, 1) gives 1.
float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Expects a, b, c counter-clockwise. A point on an edge counts as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = Cross(a, b, p);
    const float d2 = Cross(b, c, p);
    const float d3 = Cross(c, a, p);
    return d1 >= 0.0f && d2 >= 0.0f && d3 >= 0.0f;
}

// Ear clipping, so that authored concave outlines fill correctly.
void AppendPolygon(Mesh& mesh, std::span<const Vec3> points, Vec2 size, const Color& color) {
    if (points.size() < 3) return;
    std::vector<Vec2> p;
    p.reserve(points.size());
    for (const Vec3& q : points) p.emplace_back(q.x, q.y);
    // The shoelace sum gives twice the signed area; only its sign is used, to tell the direction
    // of the outline.
    float area = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
    }
    std::vector<std::uint32_t> order(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    // The ear tests need a counter-clockwise walk. Only the order is reversed; the vertices keep
    // the order of the input, so order still indexes both p and the mesh.
    if (area < 0.0f) std::reverse(order.begin(), order.end());

    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Vec2& q : p) PushAt(mesh.vertices, q, size, color);
    // Each pass clips an ear or moves on one point. This limit ends the loop when no ear can be
    // found, as when all the points lie on one line.
    std::size_t guard = order.size() * order.size();
    std::size_t i = 0;
    while (order.size() > 3 && guard-- > 0) {
        const std::size_t n = order.size();
        const std::uint32_t ia = order[(i + n - 1) % n], ib = order[i % n], ic = order[(i + 1) % n];
        // Strictly positive, so inward and straight corners are not ears.
        bool ear = Cross(p[ia], p[ib], p[ic]) > 0.0f;
        for (std::size_t k = 0; ear && k < n; ++k) {
            const std::uint32_t j = order[k];
            // The ear's own corners are skipped because they lie on its edges and would count as
            // inside.
            if (j != ia && j != ib && j != ic && InTriangle(p[j], p[ia], p[ib], p[ic])) ear = false;
        }
        if (ear) {
            mesh.indices.insert(mesh.indices.end(), {base + ia, base + ib, base + ic});
            // i stays put, so the point after the clipped one is tried next. It may now equal the
            // new size, which is why it is read modulo n.
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(i % n));
        } else {
            i = (i + 1) % n;
        }
    }
    if (order.size() == 3) mesh.indices.insert(mesh.indices.end(), {base + order[0], base + order[1], base + order[2]});
}

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
    return Vertex{a.position + (b.position - a.position) * t, Color::Lerp(a.color, b.color, t), a.uv + (b.uv - a.uv) * t};
}

}  // namespace

// The uvs are used as given, so a range may run backwards: callers pass v from 1 at the bottom to
// 0 at the top to keep the texture upright.
void Mesh::AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& color) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // uvMin belongs to the bottom-left corner, uvMax to the top-right.
    vertices.push_back(Vertex{{min.x, min.y, 0.0f}, color, {uvMin.x, uvMin.y}});
    vertices.push_back(Vertex{{max.x, min.y, 0.0f}, color, {uvMax.x, uvMin.y}});
    vertices.push_back(Vertex{{max.x, max.y, 0.0f}, color, {uvMax.x, uvMax.y}});
    vertices.push_back(Vertex{{min.x, max.y, 0.0f}, color, {uvMin.x, uvMax.y}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Grows with the square root of the radius: 100 pixels gives 60 segments, while 500 would give 135
// and is held at 128. A negative radius becomes 0 before the root, which would otherwise yield
// NaN.
int SegmentsForRadius(float radiusPixels) {
    const int n = static_cast<int>(std::ceil(std::sqrt(std::max(radiusPixels, 0.0f)) * 6.0f));
    return std::clamp(n, 12, 128);
}

void AppendShape(Mesh& mesh, const ShapeParams& s) {
    const Vec2 half = s.size * 0.5f;
    const int full = std::max(s.circleSegments, 8);
    switch (s.shape) {
        case SpriteShape::Rect:
            mesh.AddQuad(-half, half, {0.0f, 1.0f}, {1.0f, 0.0f}, s.color);
            return;
        case SpriteShape::RoundedRect: {
            // Limited to half the shorter side so that opposite corners cannot overlap: a 4 by 2
            // rectangle with radius 3 gets 1.
            const float r = std::clamp(s.cornerRadius, 0.0f, std::min(std::abs(half.x), std::abs(half.y)));
            if (r <= 0.0f) {
                mesh.AddQuad(-half, half, {0.0f, 1.0f}, {1.0f, 0.0f}, s.color);
                return;
            }
            const int seg = std::max(full / 4, 2);
            std::vector<Vec2>& outline = ScratchOutline();
            // The corners run counter-clockwise from the bottom right. No points are added for the
            // straight sides, which come from joining the end of one arc to the start of the next.
            Arc(outline, {half.x - r, -half.y + r}, {r, r}, -kPi / 2, 0.0f, seg);
            Arc(outline, {half.x - r, half.y - r}, {r, r}, 0.0f, kPi / 2, seg);
            Arc(outline, {-half.x + r, half.y - r}, {r, r}, kPi / 2, kPi, seg);
            Arc(outline, {-half.x + r, -half.y + r}, {r, r}, kPi, kPi * 1.5f, seg);
            AppendConvex(mesh, outline, s.size, s.color);
            return;
        }
        case SpriteShape::Circle:
        case SpriteShape::Ellipse: {
            Vec2 radius = half;
            // The circle fits the shorter side, but uvs still span the full size: in a 4 by 2 area
            // the radius is 1 and u runs only from 0.25 to 0.75.
            if (s.shape == SpriteShape::Circle) radius = Vec2(std::min(std::abs(half.x), std::abs(half.y)));
            std::vector<Vec2>& outline = ScratchOutline();
            Arc(outline, {0.0f, 0.0f}, radius, 0.0f, 2.0f * kPi, full);
            outline.pop_back();  // the last point repeats the first
            AppendConvex(mesh, outline, s.size, s.color);
            return;
        }
        case SpriteShape::Triangle:
            AppendConvex(mesh, {{-half.x, -half.y}, {half.x, -half.y}, {0.0f, half.y}}, s.size, s.color);
            return;
        case SpriteShape::Capsule: {
            const int seg = std::max(full / 2, 4);
            std::vector<Vec2>& outline = ScratchOutline();
            // The round ends sit on the longer axis. With equal sides both half circles share a
            // centre and form a full circle.
            if (std::abs(half.x) >= std::abs(half.y)) {
                const float r = std::abs(half.y);
                Arc(outline, {half.x - r, 0.0f}, {r, r}, -kPi / 2, kPi / 2, seg);
                Arc(outline, {-half.x + r, 0.0f}, {r, r}, kPi / 2, kPi * 1.5f, seg);
            } else {
                const float r = std::abs(half.x);
                Arc(outline, {0.0f, half.y - r}, {r, r}, 0.0f, kPi, seg);
                Arc(outline, {0.0f, -half.y + r}, {r, r}, kPi, 2.0f * kPi, seg);
            }
            AppendConvex(mesh, outline, s.size, s.color);
            return;
        }
        case SpriteShape::Polygon:
            AppendPolygon(mesh, s.polygon, s.size, s.color);
            return;
    }
}

bool ShapeMeshCache::Matches(const ShapeParams& p) const {
    // Sizes and colours are compared exactly, and the polygon by its points rather than its
    // address, so points edited in place by the caller still cause a rebuild.
    return valid_ && p.shape == key_.shape && p.size == key_.size && p.cornerRadius == key_.cornerRadius &&
           p.color == key_.color && p.circleSegments == key_.circleSegments &&
           std::equal(p.polygon.begin(), p.polygon.end(), polygon_.begin(), polygon_.end());
}

void ShapeMeshCache::AppendTo(Mesh& mesh, const ShapeParams& params) {
    if (!Matches(params)) {
        mesh_.Clear();
        AppendShape(mesh_, params);
        key_ = params;
        polygon_.assign(params.polygon.begin(), params.polygon.end());
        // The key has just copied the caller's span, whose points may not outlive this call, so it
        // is pointed at the cache's own copy.
        key_.polygon = polygon_;
        valid_ = true;
    }
    // Cached indices count from 0: index 3 becomes 13 when the target already holds 10 vertices.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), mesh_.vertices.begin(), mesh_.vertices.end());
    for (const std::uint32_t i : mesh_.indices) mesh.indices.push_back(base + i);
}

void AppendSliced(Mesh& mesh, Vec2 size, Vec2 border, Vec2 uvBorder, const Color& color) {
    const Vec2 half = size * 0.5f;
    Vec2 b = glm::max(border, Vec2(0.0f));
    // A size below two borders squeezes the corners evenly rather than folding them over.
    if (b.x > 0.0f && 2.0f * b.x > std::abs(size.x)) b.x = std::abs(size.x) * 0.5f;
    if (b.y > 0.0f && 2.0f * b.y > std::abs(size.y)) b.y = std::abs(size.y) * 0.5f;
    // Four cut positions per axis bound the three columns and rows: width 10 with border 2 gives
    // -5, -3, 3, 5.
    const float xs[4] = {-half.x, -half.x + b.x, half.x - b.x, half.x};
    const float ys[4] = {-half.y, -half.y + b.y, half.y - b.y, half.y};
    const Vec2 ub = glm::clamp(uvBorder, Vec2(0.0f), Vec2(0.5f));
    const float us[4] = {0.0f, ub.x, 1.0f - ub.x, 1.0f};
    const float vs[4] = {1.0f, 1.0f - ub.y, ub.y, 0.0f};  // v runs top-down, y bottom-up
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Skips cells without area. Width 3 with border 2 is squeezed to 1.5, so both inner
            // cuts fall on 0 and the middle column disappears.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            mesh.AddQuad({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]}, {us[col + 1], vs[row + 1]},
                         color);
        }
    }
}

void AppendTiled(Mesh& mesh, Vec2 size, Vec2 tile, const Color& color) {
    const Vec2 half = size * 0.5f;
    const Vec2 extent = glm::abs(size);
    // Tiles too small for the area are widened to a bounded count: a typo must not stall a frame.
    constexpr float kMaxTilesPerAxis = 256.0f;
    Vec2 t = glm::abs(tile);
    // An extent of 1000 with tiles of 1 is drawn with tiles about 3.9 wide.
    t.x = std::max(t.x, extent.x / kMaxTilesPerAxis);
    t.y = std::max(t.y, extent.y / kMaxTilesPerAxis);
    // Still zero only when the tile and the area are both zero on that axis; the loops below need
    // a positive step to advance.
    if (t.x <= 0.0f || t.y <= 0.0f) return;
    const Vec2 origin = -glm::abs(half);
    // The small margin keeps rounding in the running sum from adding a sliver of a tile at the far
    // edge.
    for (float y = 0.0f; y < extent.y - 1e-6f; y += t.y) {
        const float h = std::min(t.y, extent.y - y);
        for (float x = 0.0f; x < extent.x - 1e-6f; x += t.x) {
            const float w = std::min(t.x, extent.x - x);
            // A cut tile keeps its scale and shows less of the texture: with width 2.5 and tile 1,
            // the last column is 0.5 wide and u stops at 0.5. A cut top row loses the upper part
            // of the texture.
            mesh.AddQuad(origin + Vec2(x, y), origin + Vec2(x + w, y + h), {0.0f, 1.0f}, {w / t.x, 1.0f - h / t.y},
                         color);
        }
    }
}

// Builds a fresh mesh in which triangles no longer share vertices, then replaces the old one.
void ClipRight(Mesh& mesh, float maxX) {
    Mesh out;
    out.vertices.reserve(mesh.vertices.size());
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vertex tri[3] = {mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                               mesh.vertices[mesh.indices[i + 2]]};
        // One straight cut leaves a triangle with at most four corners.
        Vertex poly[4];
        int n = 0;
        for (int k = 0; k < 3; ++k) {
            const Vertex& a = tri[k];
            const Vertex& b = tri[(k + 1) % 3];
            const bool aIn = a.position.x <= maxX;
            const bool bIn = b.position.x <= maxX;
            if (aIn) poly[n++] = a;
            if (aIn != bIn) {
                // The ends lie on different sides of maxX, so the divisor is not zero. From x = 0
                // to 4 with maxX = 1, t is 0.25.
                const float t = (maxX - a.position.x) / (b.position.x - a.position.x);
                poly[n++] = Lerp(a, b, t);
            }
        }
        if (n < 3) continue;
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        for (int k = 0; k < n; ++k) out.vertices.push_back(poly[k]);
        // Fans out from the first corner: four corners give 0-1-2 and 0-2-3.
        for (int k = 1; k + 1 < n; ++k) {
            out.indices.insert(out.indices.end(), {base, base + static_cast<std::uint32_t>(k),
                                                   base + static_cast<std::uint32_t>(k + 1)});
        }
    }
    mesh = std::move(out);
}

// Flips about x = 0, the pivot. The uvs stay with their vertices, so the picture flips too, and
// the winding of the triangles reverses.
void MirrorX(Mesh& mesh) {
    for (Vertex& v : mesh.vertices) v.position.x = -v.position.x;
}

void MirrorY(Mesh& mesh) {
    for (Vertex& v : mesh.vertices) v.position.y = -v.position.y;
}

}  // namespace engine
