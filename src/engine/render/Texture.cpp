/*
 * Decodes image files into tightly packed RGBA bytes and numbers each image from one shared
 * counter. LoadPng goes from file to SDL surface, to RGBA surface, to a byte vector that is moved
 * into the Texture. The deleter frees both surfaces on every return path.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>

namespace engine {

namespace {
// Atomic, so textures made on different threads still get different ids.
std::atomic<std::uint64_t> g_nextTextureId{1};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0), pixels_(std::move(rgba)),
      id_(g_nextTextureId.fetch_add(1)) {
    // Cuts or zero-pads the buffer to the stated size, which keeps AlphaAt's index in bounds.
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

std::uint8_t Texture::AlphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Alpha is the fourth byte of a pixel: in an image 4 wide, (1, 2) reads byte (2 * 4 + 1) * 4 +
    // 3 = 39.
    return pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4 + 3];
}

std::shared_ptr<const Texture> Texture::LoadPng(const std::string& filePath, std::string& error) {
    SurfacePtr loaded(IMG_Load(filePath.c_str()));
    if (!loaded) {
        error = filePath + ": cannot decode image: " + IMG_GetError();
        return nullptr;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = filePath + ": cannot convert image to RGBA: " + SDL_GetError();
        return nullptr;
    }
    const int w = rgba->w;
    const int h = rgba->h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // Row by row, because the surface's pitch can be larger than w * 4.
    for (int y = 0; y < h; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4,
                    src + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                    static_cast<std::size_t>(w) * 4);
    }
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return std::make_shared<const Texture>(w, h, std::move(pixels));
}

}  // namespace engine
