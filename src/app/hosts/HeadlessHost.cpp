/*
 * Draws frames into a surface in memory. Create builds a chain of surface, software renderer and
 * backend, and each step needs the one before it. A failed SDL step fills the error text and
 * returns null. Poll reports no events and leaves the sink uncalled, so no input comes from here.
 */
#include "app/hosts/HeadlessHost.h"

#include <SDL.h>

#include "engine/render/SdlRenderBackend.h"

namespace app {

namespace {
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
}  // namespace

struct HeadlessHost::Impl {
    // Declared in destruction order's reverse: the backend goes first, the surface last.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
    // Draws into the surface without owning it, so it must be destroyed while the surface still
    // exists.
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<engine::SdlRenderBackend> backend;
};

HeadlessHost::HeadlessHost() : impl_(std::make_unique<Impl>()) {}
// Defaulted here rather than in the header because unique_ptr can delete Impl only where its type
// is complete.
HeadlessHost::~HeadlessHost() = default;

std::unique_ptr<HeadlessHost> HeadlessHost::Create(int width, int height, std::string& error) {
    std::unique_ptr<HeadlessHost> host(new HeadlessHost());
    host->impl_->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!host->impl_->surface) {
        error = std::string("cannot create a ") + std::to_string(width) + "x" + std::to_string(height) +
                " offscreen surface: " + SDL_GetError();
        return nullptr;
    }
    host->impl_->renderer.reset(SDL_CreateSoftwareRenderer(host->impl_->surface.get()));
    if (!host->impl_->renderer) {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        // The local host is destroyed on this return, and its Impl frees the surface already made.
        return nullptr;
    }
    host->impl_->backend = std::make_unique<engine::SdlRenderBackend>(host->impl_->renderer.get(), host->impl_->surface.get());
    return host;
}

engine::RenderBackend& HeadlessHost::backend() { return *impl_->backend; }

HostEvents HeadlessHost::Poll(const engine::Renderer& /*renderer*/, const PointerSink& /*sink*/) { return {}; }

void HeadlessHost::Present() { impl_->backend->Present(); }

}  // namespace app
