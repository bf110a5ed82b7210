#pragma once
// A world sprite: a shape or a PNG texture, drawn through the node's full world matrix.
// For sliced and tiled sprites `size` is the drawn size in world units, and what the game changes;
// a sliced sprite keeps its corners (`sliceBorder`, in world units) while its size changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweenable.h"

namespace engine {

enum class SpriteShape : std::int32_t { Rect, RoundedRect, Circle, Ellipse, Triangle, Capsule, Polygon };
enum class SpriteDrawMode : std::int32_t { Simple, Sliced, Tiled };

const EnumInfo& DescribeEnum(SpriteShape);
const EnumInfo& DescribeEnum(SpriteDrawMode);

class Texture;
class ShapeMeshCache;

class SpriteRenderer : public Drawable, public TweenableColor {
public:
    static constexpr const char* kTypeName = "SpriteRenderer";
    SpriteRenderer();
    ~SpriteRenderer() override;
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(FieldList& fields) override;
    void Draw(RenderContext& context) const override;

    [[nodiscard]] Vec2 size() const { return size_; }
    void SetSize(const Vec2& size) { size_ = size; }
    [[nodiscard]] const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    [[nodiscard]] Material material() const { return material_; }
    void SetMaterial(Material material) { material_ = material; }
    [[nodiscard]] SpriteDrawMode drawMode() const { return drawMode_; }
    void SetDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }
    [[nodiscard]] SpriteShape shape() const { return shape_; }
    void SetShape(SpriteShape shape) { shape_ = shape; }
    // Resource path of a PNG under the asset root, without extension ("Tex/Plank"); empty draws the shape.
    [[nodiscard]] const std::string& texture() const { return texture_; }
    void SetTexture(std::string path) { texture_ = std::move(path); }
    [[nodiscard]] bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }

    [[nodiscard]] Color GetTweenColor() const override { return color_; }
    void SetTweenColor(const Color& color) override { color_ = color; }

    // Local-space corners of the drawn rectangle (centre pivot), before the world matrix.
    [[nodiscard]] Vec2 HalfExtents() const { return size_ * 0.5f; }

    // Editor values; public so that shape details can be authored without accessors.
    float cornerRadius = 0.1f;           // rounded rect, in world units
    Vec2 sliceBorder{0.0f, 0.0f};        // sliced: fixed corner size (x, y), in world units
    float pixelsPerUnit = 100.0f;        // sliced: texture pixels per world unit, for the corners' share of the texture
    Vec2 tileSize{1.0f, 1.0f};           // tiled: the size of one tile, in world units
    std::vector<Vec3> polygon;           // polygon: local points (z ignored)

    // The loaded texture, null for shapes and for a texture that failed to load (logged once).
    [[nodiscard]] const Texture* LoadedTexture() const;

protected:
    // Loads the texture at content load, so a bad path is reported with the node that names it.
    void OnFieldsLoaded() override;

private:
    SpriteShape shape_ = SpriteShape::Rect;
    std::string texture_;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    Vec2 size_{1.0f, 1.0f};
    Color color_{};
    Material material_ = Material::Default;
    bool flipX_ = false;
    // The texture last resolved, and the path it was resolved for (paths change at run time).
    mutable std::shared_ptr<const Texture> loadedTexture_;
    mutable std::string loadedPath_;
    // The shape as last drawn, made on the first draw of a shape.
    mutable std::unique_ptr<ShapeMeshCache> shapeMesh_;
};

}  // namespace engine
