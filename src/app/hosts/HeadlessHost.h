#pragma once
// Renders with SDL's software renderer into an RGBA surface: no window, no video driver needed.
#include <memory>
#include <string>

#include "app/hosts/Host.h"

namespace app {

class HeadlessHost : public Host {
public:
    [[nodiscard]] static std::unique_ptr<HeadlessHost> Create(int width, int height, std::string& error);
    ~HeadlessHost() override;

    [[nodiscard]] engine::RenderBackend& backend() override;
    [[nodiscard]] HostEvents Poll(const engine::Renderer& renderer, const PointerSink& sink) override;
    void Present() override;
    // Nobody watches: frames run as fast as they can.
    void Idle(double /*seconds*/) override {}

private:
    HeadlessHost();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
