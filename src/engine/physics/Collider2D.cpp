/*
 * Answers overlap, point and bounds queries by working out each collider's world-space shape
 * afresh from its node. A box becomes four corners and a circle a centre and radius, and each
 * query picks its test by shape. Awake enters the collider in the world's TriggerSystem, which
 * rejects pairs on WorldBounds before it calls Overlaps. Touching counts as overlapping in the
 * bounds check and in the exact tests alike.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/TriggerSystem.h"

namespace engine {

const EnumInfo& DescribeEnum(Collider2DShape) {
    // The numbers are the enumerators' own values, so this table has to change along with the
    // enum.
    static const EnumInfo info{"Collider2DShape", {{"Box", 0}, {"Circle", 1}}};
    return info;
}

void Collider2D::Fields(FieldList& f) {
    f.Add("shape", shape);
    f.Add("size", size);
    f.Add("radius", radius);
    f.Add("offset", offset);
    f.Add("isTrigger", isTrigger);
}

const std::string& Collider2D::tag() const {
    return node().tag();
}

void Collider2D::Awake() {
    TriggerSystem::For(world()).Register(*this);
}

namespace {

using Corners = std::array<Vec2, 4>;

struct Circle {
    Vec2 centre{0.0f};
    float radius = 0.0f;
};

// The corners run round the perimeter, which the edge loops below rely on. Size (2, 1) with offset
// (1, 0) gives local corners (0, -0.5), (2, -0.5), (2, 0.5), (0, 0.5); abs makes a negative size
// act like a positive one.
Corners BoxCorners(const Collider2D& c) {
    const Vec2 h = glm::abs(c.size) * 0.5f;
    const Vec2 o = c.offset;
    const Mat4& m = c.node().localToWorld();
    const Vec2 local[4] = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    Corners out;
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = Vec2(m * Vec4(local[i], 0.0f, 1.0f));
    return out;
}

Circle WorldCircle(const Collider2D& c) {
    const Vec3 scale = c.node().lossyScale();
    const Vec3 centre = c.node().TransformPoint(Vec3(c.offset, 0.0f));
    // abs keeps a mirrored node from giving a negative radius: 0.5 under scale (2, -3) becomes
    // 1.5.
    return Circle{Vec2(centre), std::abs(c.radius) * std::max(std::abs(scale.x), std::abs(scale.y))};
}

// Separating axes of a parallelogram: its two edge normals.
bool Separated(const Corners& a, const Corners& b) {
    // Opposite edges are parallel, so two are enough. Only a's normals are tried here, so the
    // caller must also ask with the boxes swapped.
    for (int edge = 0; edge < 2; ++edge) {
        const Vec2 e = a[static_cast<std::size_t>(edge + 1)] - a[static_cast<std::size_t>(edge)];
        const Vec2 axis{-e.y, e.x};
        // A zero-length edge has no normal; every projection on it would be 0 and separate
        // nothing.
        if (axis == Vec2(0.0f)) continue;
        float minA = glm::dot(a[0], axis);
        float maxA = minA;
        float minB = glm::dot(b[0], axis);
        float maxB = minB;
        for (std::size_t i = 1; i < 4; ++i) {
            minA = std::min(minA, glm::dot(a[i], axis));
            maxA = std::max(maxA, glm::dot(a[i], axis));
            minB = std::min(minB, glm::dot(b[i], axis));
            maxB = std::max(maxB, glm::dot(b[i], axis));
        }
        // Strict comparison: ranges 0..1 and 1..2 share an edge and are not separated.
        if (maxA < minB || maxB < minA) return true;
    }
    return false;
}

bool PointInBox(const Corners& box, const Vec2& p) {
    // Inside a convex quad when on the same side of all four edges.
    bool positive = false;
    bool negative = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 e = box[(i + 1) % 4] - box[i];
        const Vec2 r = p - box[i];
        const float cross = e.x * r.y - e.y * r.x;
        positive = positive || cross > 0.0f;
        negative = negative || cross < 0.0f;
    }
    // Both signs are tracked because a mirrored scale reverses the corner order. A point on an
    // edge gives 0 there and sets neither flag.
    return !(positive && negative);
}

float SegmentDistance(const Vec2& p, const Vec2& a, const Vec2& b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // The clamp keeps the nearest point on the segment: for p (6, 0), a (0, 0), b (4, 0), t is 24
    // / 16, cut to 1, and the distance is 2. A segment of no length uses a, avoiding a division by
    // zero.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

bool CircleBox(const Circle& c, const Corners& box) {
    // Needed before the edges: a circle of radius 1 in the middle of a 10 by 10 box is 5 away from
    // each of them.
    if (PointInBox(box, c.centre)) return true;
    for (std::size_t i = 0; i < 4; ++i) {
        if (SegmentDistance(c.centre, box[i], box[(i + 1) % 4]) <= c.radius) return true;
    }
    return false;
}

}  // namespace

bool Collider2D::Overlaps(const Collider2D& other) const {
    const bool boxA = shape == Collider2DShape::Box;
    const bool boxB = other.shape == Collider2DShape::Box;
    if (boxA && boxB) {
        const Corners a = BoxCorners(*this);
        const Corners b = BoxCorners(other);
        return !Separated(a, b) && !Separated(b, a);
    }
    if (!boxA && !boxB) {
        const Circle a = WorldCircle(*this);
        const Circle b = WorldCircle(other);
        return glm::length(a.centre - b.centre) <= a.radius + b.radius;
    }
    return boxA ? CircleBox(WorldCircle(other), BoxCorners(*this)) : CircleBox(WorldCircle(*this), BoxCorners(other));
}

Vec4 Collider2D::WorldBounds() const {
    if (shape == Collider2DShape::Circle) {
        const Circle c = WorldCircle(*this);
        return {c.centre.x - c.radius, c.centre.y - c.radius, c.centre.x + c.radius, c.centre.y + c.radius};
    }
    const Corners box = BoxCorners(*this);
    // Starts from a real corner, not zero, so the origin is not drawn into the bounds.
    Vec4 b{box[0], box[0]};
    for (const Vec2& p : box) b = {std::min(b.x, p.x), std::min(b.y, p.y), std::max(b.z, p.x), std::max(b.w, p.y)};
    return b;
}

bool Collider2D::OverlapPoint(const Vec2& worldPoint) const {
    if (shape == Collider2DShape::Box) return PointInBox(BoxCorners(*this), worldPoint);
    const Circle c = WorldCircle(*this);
    return glm::length(worldPoint - c.centre) <= c.radius;
}

}  // namespace engine
