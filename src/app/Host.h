#pragma once
// Where frames are shown and input comes from: a window, or an offscreen surface for headless runs.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/InputRouter.h"

namespace engine {
class RenderBackend;
class Renderer;
}  // namespace engine

namespace app {

struct HostEvents {
    bool quit = false;        // the window closed or Esc
    bool screenshot = false;  // F12
    bool logViewer = false;   // F1 or a three-finger tap: the debug version's log viewer
};

class Host {
public:
    using PointerSink = std::function<void(const engine::RawPointerEvent&)>;

    Host() = default;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    virtual ~Host() = default;

    [[nodiscard]] virtual engine::RenderBackend& backend() = 0;
    // Handles pending platform events; pointer events leave through `sink` in canvas units.
    [[nodiscard]] virtual HostEvents Poll(const engine::Renderer& renderer, const PointerSink& sink) = 0;
    virtual void Present() = 0;
    [[nodiscard]] virtual bool interactive() const = 0;
    // Waits out the rest of a frame, returning early when a platform event (a key, the window's
    // close) arrives, so that a quit never waits for the frame's end.
    virtual void Idle(double seconds) = 0;
};

}  // namespace app
