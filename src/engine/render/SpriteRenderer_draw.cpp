// SpriteRenderer's geometry: the shape or texture in its draw mode, through the node's world matrix.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureResource.h"

namespace engine {

// Defined here because the header only forward-declares ShapeMeshCache, and destroying the
// unique_ptr to it needs the full type.
SpriteRenderer::SpriteRenderer() = default;
SpriteRenderer::~SpriteRenderer() = default;

const Texture* SpriteRenderer::LoadedTexture() const {
    if (texture_.empty()) return nullptr;
    if (loadedPath_ != texture_) {
        // The path is recorded before the result is known, so a path that fails is tried and
        // logged once, not on every draw, until the path changes.
        loadedPath_ = texture_;
        std::string error;
        loadedTexture_ = LoadTexture(texture_, error);
        if (!loadedTexture_) {
            Log::Error(node().name() + ": SpriteRenderer.texture: " + error);
        }
    }
    return loadedTexture_.get();
}

void SpriteRenderer::OnFieldsLoaded() { (void)LoadedTexture(); }

void SpriteRenderer::Draw(RenderContext& context) const {
    // One scratch mesh for all sprites: drawing a frame allocates nothing once warmed up.
    static thread_local Mesh mesh;
    mesh.Clear();
    const Mat4& model = node().localToWorld();
    const Texture* texture = LoadedTexture();
    if (!texture_.empty() && texture == nullptr) return;  // reported when it failed to load

    if (texture != nullptr) {
        switch (drawMode_) {
            case SpriteDrawMode::Simple:
                // Texture rows run top to bottom, so the lower corner gets v = 1 and the upper one
                // v = 0.
                mesh.AddQuad(-HalfExtents(), HalfExtents(), {0.0f, 1.0f}, {1.0f, 0.0f}, color_);
                break;
            case SpriteDrawMode::Sliced: {
                const Vec2 texels(static_cast<float>(std::max(texture->width(), 1)),
                                  static_cast<float>(std::max(texture->height(), 1)));
                // World units become a share of the texture: 0.2 units at 100 pixels per unit are
                // 20 texels, or 0.1 of a 200 texel width.
                const Vec2 uvBorder = sliceBorder * pixelsPerUnit / texels;
                AppendSliced(mesh, size_, sliceBorder, uvBorder, color_);
                break;
            }
            case SpriteDrawMode::Tiled:
                AppendTiled(mesh, size_, tileSize, color_);
                break;
        }
    } else {
        const Mat4 toPixels = context.toScreen() * model;
        const float pixelScale = std::max(glm::length(Vec3(toPixels[0])), glm::length(Vec3(toPixels[1])));
        ShapeParams params;
        params.shape = shape_;
        params.size = size_;
        params.cornerRadius = cornerRadius;
        params.polygon = polygon;
        params.color = color_;
        // Detail follows the size on screen: at 50 pixels per unit, a size of 2 by 1 gives a
        // radius of 50 * 2 * 0.5 = 50 pixels.
        params.circleSegments = SegmentsForRadius(pixelScale * std::max(std::abs(size_.x), std::abs(size_.y)) * 0.5f);
        if (!shapeMesh_) shapeMesh_ = std::make_unique<ShapeMeshCache>();
        shapeMesh_->AppendTo(mesh, params);
    }
    // The mirror acts on local vertices, before the world matrix, so shapes and textures flip
    // alike.
    if (flipX_) MirrorX(mesh);
    context.DrawTriangles(model, mesh.vertices, mesh.indices, texture, material_);
}

}  // namespace engine
