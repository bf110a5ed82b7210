/*
 * Draws a UI image by building a mesh around the origin with y up, clipping it when the type is
 * Filled, then flipping and moving it onto the node's rectangle. The mesh comes from the texture
 * if a path is set, otherwise from the shape. Textures load on first need and are kept until
 * another path is asked for, so LoadedTexture can be called on each draw.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderContext.h"
#include "engine/render/TextureResource.h"

namespace engine {

const EnumInfo& DescribeEnum(ImageType) {
    // The numbers must match the order of the enumerators in the header.
    static const EnumInfo info{"ImageType", {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}}};
    return info;
}

const EnumInfo& DescribeEnum(FillOrigin) {
    static const EnumInfo info{"FillOrigin", {{"Left", 0}, {"Right", 1}}};
    return info;
}

Image::Image() = default;
Image::~Image() = default;

void Image::Fields(FieldList& f) {
    GraphicFields(f);
    f.Add("shape", shape);
    f.Add("texture", texture_);
    f.Add("imageType", type);
    f.Add("fillAmount", fillAmount_);
    f.Add("fillOrigin", fillOrigin);
    f.Add("cornerRadius", cornerRadius);
    f.Add("sliceBorder", sliceBorder);
    f.Add("tileSize", tileSize);
    f.Add("polygon", polygon);
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

const Texture* Image::LoadedTexture() const {
    if (texture_.empty()) return nullptr;
    if (loadedPath_ != texture_) {
        // Recorded before the load, so a path that fails is logged once and not tried again on
        // each draw.
        loadedPath_ = texture_;
        std::string error;
        loadedTexture_ = LoadTexture(texture_, error);
        if (!loadedTexture_) Log::Error(node().name() + ": Image.texture: " + error);
    }
    return loadedTexture_.get();
}

void Image::OnFieldsLoaded() {
    // Loading fields may have put a value outside 0..1 straight into fillAmount_, so it goes
    // through the clamp.
    SetFillAmount(fillAmount_);
    (void)LoadedTexture();
}

void Image::DrawUi(RenderContext& context) const {
    // Shared by the images drawn on a thread to reuse its storage, hence the Clear before each
    // use.
    static thread_local Mesh mesh;
    mesh.Clear();
    const UiRect r = rect();
    const Vec2 size = r.size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const Texture* tex = LoadedTexture();
    // A texture that was named but failed to load draws nothing; it does not fall back to the
    // shape.
    if (!texture_.empty() && tex == nullptr) return;
    const Color c = DrawColor();

    // Built centred and y up like sprites, then flipped into the canvas's y-down space and moved
    // onto the rectangle.
    if (tex != nullptr) {
        if (type == ImageType::Sliced) {
            const Vec2 texels(static_cast<float>(std::max(tex->width(), 1)), static_cast<float>(std::max(tex->height(), 1)));
            // The border is passed twice, in canvas units and as a fraction of the texture: 20 on
            // a texture 100 pixels wide is 0.2.
            AppendSliced(mesh, size, sliceBorder, sliceBorder / texels, c);
        } else if (type == ImageType::Tiled) {
            AppendTiled(mesh, size, tileSize, c);
        } else {
            mesh.AddQuad(-size * 0.5f, size * 0.5f, {0.0f, 1.0f}, {1.0f, 0.0f}, c);
        }
    } else {
        const Mat4 toPixels = context.toScreen() * node().localToWorld();
        // The longer of the two axes on screen sets the scale, so curves get segments for the size
        // they are seen at: 200 x 100 units at scale 0.5 count as a radius of 50 pixels.
        const float pixelScale = std::max(glm::length(Vec3(toPixels[0])), glm::length(Vec3(toPixels[1])));
        ShapeParams params;
        params.shape = shape;
        params.size = size;
        params.cornerRadius = cornerRadius;
        // Authored y-down points, mirrored here so that the flip below restores them.
        static thread_local std::vector<Vec3> points;
        points.assign(polygon.begin(), polygon.end());
        // With the centre at (10, 20), the point (15, 30) becomes (5, -10); the flip and the move
        // below bring it back to (15, 30).
        for (Vec3& p : points) p = {p.x - r.center().x, r.center().y - p.y, 0.0f};
        params.polygon = points;
        params.color = c;
        params.circleSegments = SegmentsForRadius(pixelScale * std::max(size.x, size.y) * 0.5f);
        if (!shapeMesh_) shapeMesh_ = std::make_unique<ShapeMeshCache>();
        shapeMesh_->AppendTo(mesh, params);
    }
    if (type == ImageType::Filled) {
        if (fillAmount_ <= 0.0f) return;
        // The clip keeps the left part, so filling from the right mirrors the mesh, clips it and
        // mirrors it back.
        if (fillOrigin == FillOrigin::Right) MirrorX(mesh);
        // At width 200 and fill 0.25 the cut is at -100 + 50 = -50, leaving x from -100 to -50.
        ClipRight(mesh, -size.x * 0.5f + size.x * fillAmount_);
        if (fillOrigin == FillOrigin::Right) MirrorX(mesh);
    }
    // The flip is about the origin, so it has to come before the move to the rectangle's centre.
    MirrorY(mesh);
    const Vec2 centre = r.center();
    for (Vertex& v : mesh.vertices) {
        v.position.x += centre.x;
        v.position.y += centre.y;
    }
    context.DrawTriangles(node().localToWorld(), mesh.vertices, mesh.indices, tex, Material::Default);
}

}  // namespace engine
