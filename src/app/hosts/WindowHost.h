#pragma once
// A resizable portrait window with a vsynced renderer; mouse and touch become pointer events in
// canvas units (the letterbox bars map outside the canvas and hit nothing).
#include <memory>
#include <string>

#include "app/hosts/Host.h"

namespace app {

class WindowHost : public Host {
public:
    [[nodiscard]] static std::unique_ptr<WindowHost> Create(int width, int height, std::string& error);
    ~WindowHost() override;

    [[nodiscard]] engine::RenderBackend& backend() override;
    [[nodiscard]] HostEvents Poll(const engine::Renderer& renderer, const PointerSink& sink) override;
    void Present() override;
    void Idle(double seconds) override;
    // True when no accelerated renderer could be made (a browser without WebGL, a machine without GL).
    [[nodiscard]] bool drawsInSoftware() const;

private:
    WindowHost();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
