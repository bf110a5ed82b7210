/*
 * Builds the triangles for one attachment in three stages: an outline centred on the attachment's
 * origin, a transform of each point into skeleton space, and a triangle fan over the result. Rect,
 * ellipse and capsule outlines come from the half sizes, the curved ones by scaling a shared table
 * of unit points, while polygons use their authored points. Output is appended, so one pair of
 * vertex and index buffers can collect many attachments, whereas the outline buffer is overwritten
 * on each call.
 */
#include "engine/anim/SkeletonMesh.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

constexpr int kEllipseSegments = 24;
constexpr int kCapSegments = 8;
constexpr float kPi = 3.14159265358979f;

// The unit points of the ellipse and of the capsule ends, computed once: every attachment drawn each
// frame scales these instead of calling sine and cosine per point.
struct RimTable {
    std::array<Vec2, kEllipseSegments> ellipse;
    // [vertical][end]: the cap's points from one side of the long axis to the other.
    std::array<std::array<std::array<Vec2, kCapSegments + 1>, 2>, 2> caps;

    RimTable() {
        for (int i = 0; i < kEllipseSegments; ++i) {
            // Stops one step (15 degrees) short of a full turn, so the first point is not
            // repeated.
            const float t = 2.0f * kPi * static_cast<float>(i) / kEllipseSegments;
            ellipse[static_cast<std::size_t>(i)] = {std::cos(t), std::sin(t)};
        }
        for (int vertical = 0; vertical < 2; ++vertical) {
            for (int end = 0; end < 2; ++end) {
                for (int i = 0; i <= kCapSegments; ++i) {
                    // Angles run counter-clockwise: horizontal end 0 spans -90 to 90 degrees
                    // (right), vertical end 0 spans 0 to 180 (top), and end 1 adds 180 to either.
                    const float t = (vertical != 0 ? 0.0f : -0.5f * kPi) + kPi * static_cast<float>(i) / kCapSegments +
                                    static_cast<float>(end) * kPi;
                    caps[static_cast<std::size_t>(vertical)][static_cast<std::size_t>(end)][static_cast<std::size_t>(i)] = {
                        std::cos(t), std::sin(t)};
                }
            }
        }
    }
};

const RimTable& Rims() {
    static const RimTable table;
    return table;
}

// Convex outlines only: each is filled as a fan from its first point.
void Outline(const AttachmentData& a, std::vector<Vec2>& out) {
    out.clear();
    const float hw = a.width * 0.5f;
    const float hh = a.height * 0.5f;
    // Images are always a rectangle, whatever their shape field holds.
    switch (a.kind == AttachmentKind::Image ? AttachmentShape::Rect : a.shape) {
        case AttachmentShape::Rect:
            out.insert(out.end(), {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}});
            break;
        case AttachmentShape::Ellipse:
            for (const Vec2& unit : Rims().ellipse) out.emplace_back(hw * unit.x, hh * unit.y);
            break;
        case AttachmentShape::Capsule: {
            // Round ends on the long axis.
            const bool vertical = hh >= hw;
            const float r = vertical ? hw : hh;
            // Width 4 and height 2 give r = 1 and reach = 1, so the caps centre on x = 1 and x =
            // -1. Equal sides give reach 0, a circle.
            const float reach = (vertical ? hh : hw) - r;
            for (std::size_t end = 0; end < 2; ++end) {
                const float centre = end == 0 ? reach : -reach;
                for (const Vec2& unit : Rims().caps[vertical ? 1 : 0][end]) {
                    const Vec2 rim{r * unit.x, r * unit.y};
                    out.push_back(vertical ? Vec2(rim.x, centre + rim.y) : Vec2(centre + rim.x, rim.y));
                }
            }
            break;
        }
        case AttachmentShape::Polygon:
            out.insert(out.end(), a.points.begin(), a.points.end());
            break;
    }
}

}  // namespace

void AppendAttachmentMesh(const Bone& bone, const AttachmentData& attachment, const Color& color,
                          std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices,
                          std::vector<Vec2>& outline) {
    Outline(attachment, outline);
    if (outline.size() < 3) return;
    const float radians = glm::radians(attachment.rotation);
    const float cosR = std::cos(radians);
    const float sinR = std::sin(radians);
    // Taken before any push, because indices must count from the vertices already in the buffer.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const bool image = attachment.kind == AttachmentKind::Image;
    for (const Vec2& p : outline) {
        const Vec2 inBone{attachment.x + cosR * p.x - sinR * p.y, attachment.y + sinR * p.x + cosR * p.y};
        const Vec2 s = bone.LocalToSkeleton(inBone);
        Vec2 uv{0.0f};
        // Uses the point before rotation, so the picture turns with its quad. The top edge, y =
        // height / 2, maps to v = 0.
        if (image && attachment.width != 0.0f && attachment.height != 0.0f)
            uv = {p.x / attachment.width + 0.5f, 0.5f - p.y / attachment.height};
        vertices.push_back(Vertex{Vec3(s, 0.0f), color, uv});
    }
    // Four points give (0, 1, 2) and (0, 2, 3), offset by base.
    for (std::uint32_t i = 1; i + 1 < outline.size(); ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
}

}  // namespace engine
