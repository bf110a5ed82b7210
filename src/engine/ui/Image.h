#pragma once
// A UI image: a colour-filled shape or a PNG texture stretched over the element's rectangle, in one of
// four types. Filled images show the part 0..fillAmount of their width, from the left or the right.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;
class ShapeMeshCache;

enum class ImageType : std::int32_t { Simple, Sliced, Tiled, Filled };
enum class FillOrigin : std::int32_t { Left, Right };

const EnumInfo& DescribeEnum(ImageType);
const EnumInfo& DescribeEnum(FillOrigin);

class Image : public Graphic {
public:
    static constexpr const char* kTypeName = "Image";
    Image();
    ~Image() override;
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(FieldList& fields) override;
    void DrawUi(RenderContext& context) const override;

    [[nodiscard]] float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    // Resource path of a PNG ("Tex/Button"); empty draws the shape.
    [[nodiscard]] const std::string& texture() const { return texture_; }
    void SetTexture(std::string path) { texture_ = std::move(path); }
    [[nodiscard]] const Texture* LoadedTexture() const;

    SpriteShape shape = SpriteShape::Rect;
    ImageType type = ImageType::Simple;
    FillOrigin fillOrigin = FillOrigin::Left;
    float cornerRadius = 16.0f;      // rounded rect, canvas units
    Vec2 sliceBorder{0.0f, 0.0f};    // sliced: corner size in canvas units (one texture pixel each)
    Vec2 tileSize{64.0f, 64.0f};     // tiled: one tile, canvas units
    std::vector<Vec3> polygon;       // polygon: local points, canvas units (y down)

protected:
    void OnFieldsLoaded() override;

private:
    std::string texture_;
    float fillAmount_ = 1.0f;
    mutable std::shared_ptr<const Texture> loadedTexture_;
    mutable std::string loadedPath_;
    // The shape as last drawn, made on the first draw of a shape.
    mutable std::unique_ptr<ShapeMeshCache> shapeMesh_;
};

}  // namespace engine
