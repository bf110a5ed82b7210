#pragma once
// The SDL2 backend: batches go out with SDL_RenderGeometry, textures are uploaded on first use and
// kept by texture id (with a white silhouette copy for the flash material) until unused for a while.
#include <memory>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class SdlRenderBackend : public RenderBackend {
public:
    // The renderer is the host's and outlives this backend; so does `softwareTarget`, the surface a
    // software renderer draws on, which lets translucent one-colour shapes be blended in one pass.
    explicit SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* softwareTarget = nullptr);
    ~SdlRenderBackend() override;

    [[nodiscard]] glm::ivec2 OutputSize() const override;
    void Clear(const Color& color) override;
    void FillRect(const PixelRect& rect, const Color& color) override;
    void SetClip(const PixelRect* rect) override;
    void Submit(const RenderContext& context) override;
    [[nodiscard]] bool ReadPixels(PixelImage& out, std::string& error) override;
    void Present() override;

    [[nodiscard]] std::size_t cachedTextureCount() const;
    // On by default: opaque one-colour triangles are filled as rectangles on a software renderer, and opaque
    // fills are written without blending. Off, every batch goes through SDL_RenderGeometry and every
    // fill is blended (tests compare the two).
    void SetFastFills(bool enabled);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes an image as PNG; false with `error` naming the file.
[[nodiscard]] bool SavePng(const PixelImage& image, const std::string& path, std::string& error);
// Reads a PNG into RGBA (tests compare screenshots with it).
[[nodiscard]] bool LoadPngPixels(const std::string& path, PixelImage& out, std::string& error);

}  // namespace engine
