#include "app/hosts/WindowHost.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/frame/Renderer.h"
#include "engine/render/SdlRenderBackend.h"

namespace app {

namespace {
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
}  // namespace

struct WindowHost::Impl {
    bool videoStarted = false;
    bool audioOpened = false;
    bool software = false;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<engine::SdlRenderBackend> backend;
    std::map<SDL_FingerID, int> fingers;  // SDL's finger ids to small pointer ids, 1 and up
    std::vector<SDL_Event> liftedWhilePaused;  // handed to the first Poll once the window shows

    ~Impl() {
        if (audioOpened) engine::AudioDevice::Instance().Close();
        backend.reset();
        renderer.reset();
        window.reset();
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Window coordinates to output pixels (they differ on high-density displays).
    engine::Vec2 ToPixels(float x, float y) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window.get(), &ww, &wh);
        SDL_GetRendererOutputSize(renderer.get(), &ow, &oh);
        return {x * static_cast<float>(ow) / static_cast<float>(std::max(ww, 1)),
                y * static_cast<float>(oh) / static_cast<float>(std::max(wh, 1))};
    }

    int FingerId(SDL_FingerID finger, bool create) {
        auto it = fingers.find(finger);
        if (it != fingers.end()) return it->second;
        if (!create) return -1;
        // The lowest number not held by another finger.
        int id = 1;
        for (bool taken = true; taken;) {
            taken = false;
            for (const auto& entry : fingers) taken = taken || entry.second == id;
            if (taken) ++id;
        }
        fingers[finger] = id;
        return id;
    }
};

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kBrowserBuild = true;
#else
constexpr bool kBrowserBuild = false;
#endif
// A hidden or minimised window wakes this often at most to look for its return (or a close).
constexpr int kPausedWaitMs = 250;

// SDL falls back to a driver that shows nothing when no display can be reached; asked for by name
// (SDL_VIDEODRIVER, as tests do) it is a choice, otherwise the game would play unseen for ever.
std::string NoDisplayReason(const char* driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && *asked != '\0') return {};
    const std::string chosen = driver != nullptr ? driver : "";
    if (chosen != "offscreen" && chosen != "dummy") return {};
    return "SDL found no display and chose its '" + chosen + "' video driver, which shows nothing";
}

std::string NoDisplayMessage(const std::string& cause) {
    return "no usable display: " + cause +
           "; play without a window with --headless, or in a browser with scripts/web --serve";
}

bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Before SDL looks for a display: no display server named at all is said at once, and with only
// X11 named SDL asks nothing else (Wayland's library would print its own complaint on the way to
// the fallback). Empty when SDL may go ahead; `x11Only` says the driver was pinned.
std::string PrepareVideoDriver(bool& x11Only) {
    x11Only = false;
    if (kBrowserBuild || EnvSet("SDL_VIDEODRIVER")) return {};
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) return "DISPLAY and WAYLAND_DISPLAY are unset";
    if (!EnvSet("WAYLAND_DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        x11Only = true;
    }
    return {};
}

}  // namespace

WindowHost::WindowHost() : impl_(std::make_unique<Impl>()) {}
WindowHost::~WindowHost() = default;

std::unique_ptr<WindowHost> WindowHost::Create(int width, int height, std::string& error) {
    std::unique_ptr<WindowHost> host(new WindowHost());
    Impl& m = *host->impl_;
    // Touches arrive as finger events; SDL's copies of them as mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    bool x11Only = false;
    if (const std::string cause = PrepareVideoDriver(x11Only); !cause.empty()) {
        error = NoDisplayMessage(cause);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = x11Only ? NoDisplayMessage(std::string("the X display '") + std::getenv("DISPLAY") +
                                           "' cannot be reached (" + SDL_GetError() + ")")
                        : std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    m.videoStarted = true;
    if (const std::string cause = NoDisplayReason(SDL_GetCurrentVideoDriver()); !cause.empty()) {
        error = NoDisplayMessage(cause);
        return nullptr;
    }
    const auto open = [&](Uint32 flags) {
        m.window.reset();  // a page has one canvas: the old window goes first
        m.window.reset(SDL_CreateWindow("Quorvin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | flags));
        if (!m.window) error = std::string("cannot open the window: ") + SDL_GetError();
        return m.window != nullptr;
    };
    if (!open(SDL_WINDOW_ALLOW_HIGHDPI)) return nullptr;
    m.renderer.reset(SDL_CreateRenderer(m.window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!m.renderer) {
        engine::Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        m.software = true;
#ifdef __EMSCRIPTEN__
        // SDL's software frames in a browser are the window's size in CSS pixels: on a canvas at
        // the device pixel ratio they would fill only its top-left corner. One pixel per CSS pixel.
        if (!open(0)) return nullptr;
#endif
        m.renderer.reset(SDL_CreateRenderer(m.window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!m.renderer) {
        error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    m.backend = std::make_unique<engine::SdlRenderBackend>(m.renderer.get());
    return host;
}

void WindowHost::OpenSound() {
    if (impl_->audioOpened) return;
    // A machine without sound still plays: sources keep their state silently.
    std::string audioError;
    impl_->audioOpened = engine::AudioDevice::Instance().Open(audioError);
    if (!impl_->audioOpened) {
        engine::Log::Info("playing without sound: " + audioError);
        std::printf("quorvin: no sound device found, playing without sound\n");
    }
}

engine::RenderBackend& WindowHost::backend() { return *impl_->backend; }

bool WindowHost::drawsInSoftware() const { return impl_->software; }

HostEvents WindowHost::Poll(const engine::Renderer& renderer, const PointerSink& sink) {
    HostEvents out;
    Impl& m = *impl_;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat != 0) break;
                if (e.key.keysym.sym == SDLK_ESCAPE) out.quit = true;
                if (e.key.keysym.sym == SDLK_F12) out.screenshot = true;
                if (e.key.keysym.sym == SDLK_F1) out.logViewer = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                sink({e.type == SDL_MOUSEBUTTONDOWN ? engine::PointerPhase::Down : engine::PointerPhase::Up, 0,
                      renderer.PixelToCanvas(m.ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)))});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || (e.motion.state & SDL_BUTTON_LMASK) == 0) break;
                sink({engine::PointerPhase::Drag, 0,
                      renderer.PixelToCanvas(m.ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)))});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const glm::ivec2 size = m.backend->OutputSize();
                const engine::Vec2 pixel(e.tfinger.x * static_cast<float>(size.x), e.tfinger.y * static_cast<float>(size.y));
                const int id = m.FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                const engine::PointerPhase phase = e.type == SDL_FINGERDOWN   ? engine::PointerPhase::Down
                                                   : e.type == SDL_FINGERUP   ? engine::PointerPhase::Up
                                                                              : engine::PointerPhase::Drag;
                sink({phase, id, renderer.PixelToCanvas(pixel)});
                // The third finger down at once is the debug version's gesture.
                if (e.type == SDL_FINGERDOWN && m.fingers.size() == 3) out.logViewer = true;
                if (e.type == SDL_FINGERUP) m.fingers.erase(e.tfinger.fingerId);
                break;
            }
            default:
                break;
        }
    }
    return out;
}

bool WindowHost::paused() const {
    return (SDL_GetWindowFlags(impl_->window.get()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

HostEvents WindowHost::WaitWhilePaused() {
    HostEvents out;
    // Blocks until an event arrives: pointer events meant for an unseen window are dropped, and a
    // close still quits at once.
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, kPausedWaitMs) == 0) return out;
    do {
        if (e.type == SDL_QUIT) out.quit = true;
        // A press made before the window went away must still end, or its pointer stays down.
        if (e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERUP) impl_->liftedWhilePaused.push_back(e);
    } while (SDL_PollEvent(&e) != 0);
    if (!paused()) {
        for (SDL_Event& lifted : impl_->liftedWhilePaused) SDL_PushEvent(&lifted);
        impl_->liftedWhilePaused.clear();
    }
    return out;
}

SDL_Window* WindowHost::sdlWindow() const { return impl_->window.get(); }

void WindowHost::Present() { impl_->backend->Present(); }

void WindowHost::Idle(double seconds) {
    const int milliseconds = static_cast<int>(seconds * 1000.0);
    // Leaves the event queued for the next Poll.
    if (milliseconds > 0) (void)SDL_WaitEventTimeout(nullptr, milliseconds);
}

}  // namespace app
