// Uploads follow their textures: one that went is dropped at the next present, a live one that is
// not drawn for a frame is kept (a screen hidden for a moment does not upload again).
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/RenderContext.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Texture.h"

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererFree {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

std::shared_ptr<const engine::Texture> Square() {
    return std::make_shared<const engine::Texture>(2, 2, std::vector<std::uint8_t>(16, 200));
}

void Draw(engine::SdlRenderBackend& backend, const std::vector<const engine::Texture*>& textures) {
    engine::RenderContext context;
    const engine::Vec3 corners[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const engine::Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const engine::Texture* t : textures) context.DrawQuad(engine::Mat4(1.0f), corners, uvs, engine::Color{1, 1, 1, 1}, t);
    backend.Submit(context);
    backend.Present();
}

TEST(TextureUpload, GoesWithItsTextureAndStaysWhileTheTextureLives) {
    std::unique_ptr<SDL_Surface, SurfaceFree> surface(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    std::unique_ptr<SDL_Renderer, RendererFree> renderer(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    engine::SdlRenderBackend backend(renderer.get(), surface.get());

    auto kept = Square();
    auto changing = Square();
    Draw(backend, {kept.get(), changing.get()});
    EXPECT_EQ(backend.cachedTextureCount(), 2u);

    changing = Square();  // a text whose content changed: a new texture, the old one gone
    Draw(backend, {changing.get()});
    EXPECT_EQ(backend.cachedTextureCount(), 2u) << "the old upload went, the kept one stays while it lives";

    kept.reset();
    Draw(backend, {changing.get()});
    EXPECT_EQ(backend.cachedTextureCount(), 1u);

    // A texture not held by a shared_ptr cannot be watched: it stays until unused for a while.
    const engine::Texture onStack(2, 2, std::vector<std::uint8_t>(16, 100));
    Draw(backend, {&onStack});
    EXPECT_EQ(backend.cachedTextureCount(), 2u);
}

}  // namespace
