/*
 * Turns a polyline into a triangle mesh and submits it. Drawing first resolves the texture,
 * because its presence decides whether the strip is cut at texture repeats. The build then
 * measures distance along the line, places a left and a right edge point at each position, and
 * joins neighbours with quads. Its const methods write to mutable buffers kept on the object, so
 * builds of one line must not overlap.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/TextureResource.h"

namespace engine {

namespace {

// A texture tiled beyond this many repeats along one line is drawn uncut (and clamped) rather than
// as a mesh the size of a city.
constexpr float kMaxRepeats = 4096.0f;

// Miter joins, limited so a sharp turn does not send a spike across the screen.
constexpr float kMiterLimit = 2.0f;

// Unit normal to the left of the direction in the xy plane: (0,0) to (2,0) gives (0,1). Depth is
// ignored, so points that differ only in z give a zero vector, as coincident ones do.
Vec2 Perpendicular(const Vec3& from, const Vec3& to) {
    const Vec2 d{to.x - from.x, to.y - from.y};
    const float len = glm::length(d);
    return len > 0.0f ? Vec2(-d.y / len, d.x / len) : Vec2(0.0f);
}

// Splits [a, b] at whole numbers; each piece with the cell it lies in.
void CutAtWholes(float a, float b, std::vector<float>& cuts, std::vector<Vec2>& pieces) {
    pieces.clear();
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    // Equal ends would make the division below 0/0, so they yield one piece covering the whole
    // range.
    if (hi - lo > kMaxRepeats || hi == lo) {
        pieces.emplace_back(0.0f, 1.0f);
        return;
    }
    cuts.assign(1, 0.0f);
    // Cuts are fractions of the way from a to b, not values: 0.5 to 2.5 crosses 1 and 2, giving
    // 0.25 and 0.75 and so three pieces. Starting above floor(lo) avoids an empty piece when lo is
    // itself whole.
    for (float w = std::floor(lo) + 1.0f; w < hi; w += 1.0f) cuts.push_back((w - a) / (b - a));
    // For a descending range the loop yields falling fractions: 2.5 to 0.5 gives 0.75, then 0.25.
    // Reversing all but the leading 0 restores rising order.
    if (b < a) std::reverse(cuts.begin() + 1, cuts.end());
    cuts.push_back(1.0f);
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) pieces.emplace_back(cuts[i], cuts[i + 1]);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

const EnumInfo& DescribeEnum(LineTextureMode) {
    // These numbers must stay equal to the enum's own values.
    static const EnumInfo info{"LineTextureMode", {{"Stretch", 0}, {"Tile", 1}}};
    return info;
}

void LineRenderer::Fields(FieldList& f) {
    f.Add("positions", positions_);
    f.Add("width", width);
    f.Add("color", color);
    f.Add("useWorldSpace", useWorldSpace);
    f.Add("textureMode", textureMode);
    f.Add("texture", material_.texture);
    f.Add("textureScale", material_.textureScale);
    f.Add("textureOffset", material_.textureOffset);
    f.Add("materialColor", material_.color);
    f.Add("sortingOrder", sortingOrder);
}

void LineRenderer::SetPositionCount(int count) {
    // Clamped before the cast, since a negative count would become a huge unsigned size.
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    const Vec3 fill = positions_.empty() ? Vec3(0.0f) : positions_.back();
    positions_.resize(n, fill);
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error(node().name() + ": LineRenderer.SetPosition: index " + std::to_string(index) +
                   " outside 0.." + std::to_string(positionCount() - 1));
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    // Unlike the setter, a bad index is not logged here and reads as the origin.
    if (index < 0 || index >= positionCount()) return Vec3(0.0f);
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::BuildMesh(LineMesh& mesh, bool cutAtRepeats) const {
    mesh.vertices.clear();
    mesh.indices.clear();
    mesh.model = useWorldSpace ? Mat4(1.0f) : node().localToWorld();
    const std::size_t n = positions_.size();
    if (n < 2) return;

    std::vector<float>& along = along_;
    // Running length at each point: (0,0), (3,0), (3,4) gives 0, 3, 7. Depth counts here, though
    // the normals ignore it.
    along.assign(n, 0.0f);
    float total = 0.0f;
    for (std::size_t i = 1; i < n; ++i) {
        total += glm::distance(positions_[i - 1], positions_[i]);
        along[i] = total;
    }

    const float half = width * 0.5f;
    std::vector<Vec3>& left = left_;
    std::vector<Vec3>& right = right_;
    left.resize(n);
    right.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 before = i > 0 ? Perpendicular(positions_[i - 1], positions_[i]) : Vec2(0.0f);
        const Vec2 after = i + 1 < n ? Perpendicular(positions_[i], positions_[i + 1]) : Vec2(0.0f);
        Vec2 normal = before + after;
        float reach = half;
        // A zero sum cannot be normalised; it arises when neither side has a direction or the line
        // doubles straight back.
        if (glm::length(normal) > 0.0f) {
            normal = glm::normalize(normal);
            const Vec2 edge = glm::length(after) > 0.0f ? after : before;
            const float cosHalf = glm::dot(normal, edge);
            // Dividing by the cosine of half the turn keeps the strip's width constant through a
            // corner: a right angle reaches 1.41 times half the width. The limit of 2 takes over
            // for turns sharper than 120 degrees. An end point has one normal, so its cosine is 1
            // and it reaches exactly half.
            reach = cosHalf > 0.0f ? std::min(half / cosHalf, half * kMiterLimit) : half;
        }
        const Vec3 offset(normal * reach, 0.0f);
        left[i] = positions_[i] + offset;
        right[i] = positions_[i] - offset;
    }

    const Vec2 scale = material_.textureScale;
    const Vec2 shift = material_.textureOffset;
    auto uAt = [&](std::size_t i) {
        // Tile uses the length itself, Stretch its share of the total: 3 along a line of 7 gives 3
        // or about 0.43 before scaling. A line of zero length stays at 0 instead of dividing by
        // zero.
        const float u = textureMode == LineTextureMode::Tile ? along[i] : (total > 0.0f ? along[i] / total : 0.0f);
        return u * scale.x + shift.x;
    };
    const float v0 = shift.y;             // the left edge
    const float v1 = scale.y + shift.y;   // the right edge
    const Color tint{color.r * material_.color.r, color.g * material_.color.g, color.b * material_.color.b,
                     color.a * material_.color.a};

    auto quad = [&mesh, &tint](const Vec3& l0, const Vec3& r0, const Vec3& r1, const Vec3& l1, Vec2 uvL0, Vec2 uvR0,
                               Vec2 uvR1, Vec2 uvL1) {
        // Read before the pushes, so the six indices refer to this quad's own four corners; its
        // two triangles share the diagonal from l0 to r1.
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back(Vertex{l0, tint, uvL0});
        mesh.vertices.push_back(Vertex{r0, tint, uvR0});
        mesh.vertices.push_back(Vertex{r1, tint, uvR1});
        mesh.vertices.push_back(Vertex{l1, tint, uvL1});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + k);
    };

    if (!cutAtRepeats) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const float ua = uAt(i);
            const float ub = uAt(i + 1);
            quad(left[i], right[i], right[i + 1], left[i + 1], {ua, v0}, {ua, v1}, {ub, v1}, {ub, v0});
        }
        return;
    }

    std::vector<Vec2>& uPieces = uPieces_;
    std::vector<Vec2>& vPieces = vPieces_;
    // The v range is the same for every segment, so it is cut once. The cuts buffer can be reused
    // for u below because the finished pieces are held separately.
    CutAtWholes(v0, v1, cuts_, vPieces);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float ua = uAt(i);
        const float ub = uAt(i + 1);
        CutAtWholes(ua, ub, cuts_, uPieces);
        for (const Vec2& up : uPieces) {
            const float uStart = Lerp(ua, ub, up.x);
            const float uEnd = Lerp(ua, ub, up.y);
            // The midpoint identifies the repeat even when both ends are whole: a piece from 1 to
            // 2, or from 2 to 1, has midpoint 1.5 and lies in cell 1, so its uvs become 0 to 1 or
            // 1 to 0.
            const float uCell = std::floor((uStart + uEnd) * 0.5f);
            for (const Vec2& vp : vPieces) {
                const float vStart = Lerp(v0, v1, vp.x);
                const float vEnd = Lerp(v0, v1, vp.y);
                const float vCell = std::floor((vStart + vEnd) * 0.5f);
                // Corners of the piece: bilinear in the segment's quad.
                auto at = [&](float s, float t) {
                    const Vec3 edgeA = left[i] + (right[i] - left[i]) * t;
                    const Vec3 edgeB = left[i + 1] + (right[i + 1] - left[i + 1]) * t;
                    return edgeA + (edgeB - edgeA) * s;
                };
                // Rounding can leave a hair outside 0..1, which backends refuse.
                const float su0 = std::clamp(uStart - uCell, 0.0f, 1.0f);
                const float su1 = std::clamp(uEnd - uCell, 0.0f, 1.0f);
                const float sv0 = std::clamp(vStart - vCell, 0.0f, 1.0f);
                const float sv1 = std::clamp(vEnd - vCell, 0.0f, 1.0f);
                quad(at(up.x, vp.x), at(up.x, vp.y), at(up.y, vp.y), at(up.y, vp.x), {su0, sv0}, {su0, sv1},
                     {su1, sv1}, {su1, sv0});
            }
        }
    }
}

const Texture* LineRenderer::LoadedTexture() const {
    if (material_.texture.empty()) return nullptr;
    if (loadedPath_ == material_.texture) return texture_.get();
    // Recorded before loading, so a failed path is tried and logged once, not on each draw; a
    // different path triggers a new load.
    loadedPath_ = material_.texture;
    texture_.reset();
    std::string error;
    texture_ = LoadTexture(material_.texture, error);
    if (!texture_) Log::Error(node().name() + ": LineRenderer.texture: " + error);
    return texture_.get();
}

void LineRenderer::Draw(RenderContext& context) const {
    const Texture* texture = LoadedTexture();
    // A texture that failed to load is null here, so the line is built uncut and drawn in its
    // plain colour.
    BuildMesh(scratch_, texture != nullptr);
    if (scratch_.indices.empty()) return;
    context.DrawTriangles(scratch_.model, scratch_.vertices, scratch_.indices, texture);
}

}  // namespace engine
