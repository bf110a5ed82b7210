#pragma once
// A resizable portrait window with a vsynced renderer; mouse and touch become pointer events in
// canvas units (the letterbox bars map outside the canvas and hit nothing). Without a display it
// refuses to open (SDL would fall back to a driver that shows nothing), naming what to do instead.
#include <memory>
#include <string>

#include "app/hosts/Host.h"

struct SDL_Window;

namespace app {

class WindowHost : public Host {
public:
    [[nodiscard]] static std::unique_ptr<WindowHost> Create(int width, int height, std::string& error);
    ~WindowHost() override;

    [[nodiscard]] engine::RenderBackend& backend() override;
    void OpenSound() override;
    [[nodiscard]] HostEvents Poll(const engine::Renderer& renderer, const PointerSink& sink) override;
    void Present() override;
    void Idle(double seconds) override;
    // Hidden or minimised: nobody sees it, so no frames run until it is shown again.
    [[nodiscard]] bool paused() const override;
    [[nodiscard]] HostEvents WaitWhilePaused() override;
    [[nodiscard]] SDL_Window* sdlWindow() const;
    // True when no accelerated renderer could be made (a browser without WebGL, a machine without GL).
    [[nodiscard]] bool drawsInSoftware() const;

private:
    WindowHost();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
