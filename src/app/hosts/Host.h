#pragma once
// Where frames are shown and input comes from: a window, or an offscreen surface for headless runs.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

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
    // Opens the sound device where the host plays sound; without one the game plays silently.
    virtual void OpenSound() {}
    // Handles pending platform events; pointer events leave through `sink` in canvas units.
    [[nodiscard]] virtual HostEvents Poll(const engine::Renderer& renderer, const PointerSink& sink) = 0;
    virtual void Present() = 0;
    // Waits out the rest of a frame; a window returns early when a platform event (a key, its
    // close) arrives, so that a quit never waits for the frame's end, and a headless run, which
    // nobody watches, does not wait at all.
    virtual void Idle(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
    // True while nobody can see the game (a hidden browser tab, a hidden or minimised window): no frames run, and the first
    // frame afterwards starts the measured clock afresh.
    [[nodiscard]] virtual bool paused() const { return false; }
    // Called instead of a frame while paused: sleeps until something may have changed (a window
    // blocks on its events) and reports a close. A browser returns at once: its page calls again.
    [[nodiscard]] virtual HostEvents WaitWhilePaused() { return {}; }
    // What the preferences store calls after each committed write; empty when the host keeps
    // nothing beyond the data dir's files. The hook must not refer to the host itself: the store
    // may outlive it.
    [[nodiscard]] virtual std::function<void()> SavedDataHook() { return {}; }
};

}  // namespace app
