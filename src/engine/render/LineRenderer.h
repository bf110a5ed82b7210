#pragma once
// A polyline drawn as a strip of the given width, with a material whose main texture can be
// tiled and scrolled. In Stretch mode the texture's u runs 0..1 over the whole line before tiling;
// in Tile mode it advances by one per world unit of length. Then u' = u * scale.x + offset.x,
// and v runs 0..1 across the width the same way.
//   line.SetPositionCount(10); line.SetPosition(3, p); line.material().textureScale.x = 2;
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderContext.h"
#include "engine/tween/Tweenable.h"

namespace engine {

class Texture;

// The renderer's own material instance: changing it affects only this line.
struct LineMaterial {
    std::string texture;  // resource path of a PNG; empty draws the plain colour
    Vec2 textureScale{1.0f, 1.0f};
    Vec2 textureOffset{0.0f, 0.0f};
    Color color{};  // multiplied with the renderer's colour
};

enum class LineTextureMode : std::int32_t { Stretch, Tile };

const EnumInfo& DescribeEnum(LineTextureMode);

// The strip as the renderer submits it: vertices in the space given by `model`, quads as triangles.
struct LineMesh {
    Mat4 model{1.0f};
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

class LineRenderer : public Drawable, public TweenableColor {
public:
    static constexpr const char* kTypeName = "LineRenderer";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(FieldList& fields) override;
    void Draw(RenderContext& context) const override;

    // Points, in world space unless `useWorldSpace` is off (then in the node's local space).
    [[nodiscard]] int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with copies of the last point (or the origin), shrinks from the end; negative is 0.
    void SetPositionCount(int count);
    // Out-of-range indices are logged and ignored.
    void SetPosition(int index, const Vec3& position);
    [[nodiscard]] Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
    [[nodiscard]] const std::vector<Vec3>& positions() const { return positions_; }

    [[nodiscard]] LineMaterial& material() { return material_; }
    [[nodiscard]] const LineMaterial& material() const { return material_; }

    // Editor values.
    float width = 0.1f;  // world units
    Color color{};
    bool useWorldSpace = true;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    [[nodiscard]] Color GetTweenColor() const override { return color; }
    void SetTweenColor(const Color& c) override { color = c; }

    // The geometry Draw submits: a strip with the tiled and offset uvs. With `cutAtRepeats` (Draw
    // does this for textured lines) the strip is cut wherever u or v crosses a whole number and each
    // piece's uvs are taken into 0..1, so it samples inside one repeat (backends clamp uvs).
    void BuildMesh(LineMesh& mesh, bool cutAtRepeats = false) const;

private:
    [[nodiscard]] const Texture* LoadedTexture() const;

    std::vector<Vec3> positions_;
    LineMaterial material_;
    mutable std::string loadedPath_;
    mutable std::shared_ptr<const Texture> texture_;
    mutable LineMesh scratch_;
    // Kept between builds: the throw curve rebuilds its line every frame.
    mutable std::vector<float> along_;
    mutable std::vector<Vec3> left_;
    mutable std::vector<Vec3> right_;
    mutable std::vector<float> cuts_;
    mutable std::vector<Vec2> uPieces_;
    mutable std::vector<Vec2> vPieces_;
};

}  // namespace engine
