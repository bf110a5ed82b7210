#pragma once
// The page in a browser: the window host's canvas (filling the page, sharp at the device pixel
// ratio, letterboxed by the renderer) plus what a browser tab needs: a pause while the tab is
// hidden, the sound suspended with it, and the data dir copied to the page's persistent storage
// after each committed save. Built only by the web build; elsewhere Create() refuses.
#include <memory>
#include <string>

#include "app/hosts/Host.h"

namespace app {

class BrowserHost : public Host {
public:
#ifdef __EMSCRIPTEN__
    static constexpr bool kInBrowser = true;
#else
    static constexpr bool kInBrowser = false;
#endif

    [[nodiscard]] static std::unique_ptr<BrowserHost> Create(int width, int height, std::string& error);
    ~BrowserHost() override;

    [[nodiscard]] engine::RenderBackend& backend() override;
    void OpenSound() override;
    [[nodiscard]] HostEvents Poll(const engine::Renderer& renderer, const PointerSink& sink) override;
    void Present() override;
    [[nodiscard]] bool paused() const override;
    [[nodiscard]] std::function<void()> SavedDataHook() override;

    // What a page keeps of its window's events: a page does not quit (Esc would only freeze it),
    // and F12 belongs to the browser.
    [[nodiscard]] static HostEvents PageEvents(HostEvents window);

private:
    BrowserHost();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
