#include "app/hosts/BrowserHost.h"

#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/hosts/WindowHost.h"
#include "engine/content/LaterAssets.h"
#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace app {

struct BrowserHost::Impl {
    std::unique_ptr<WindowHost> window;
    bool hidden = false;
    bool framePresented = false;
    // Set by the preferences store's hook, cleared once the copy to storage is started; shared
    // so the hook stays safe if the store outlives the host.
    std::shared_ptr<bool> savePending = std::make_shared<bool>(false);
};

BrowserHost::BrowserHost() : impl_(std::make_unique<Impl>()) {}

#ifdef __EMSCRIPTEN__

namespace {

// The page script (web/pre.js) owns the storage: it mounted the data dir and coalesces copies.
EM_JS(void, SyncSavedData, (), {
    if (Module.quorvinSyncData) Module.quorvinSyncData();
});

// Suspending the audio context stops the sound without touching what the game's sources think.
EM_JS(void, SetAudioSuspended, (int suspended), {
    var context = typeof SDL2 !== 'undefined' && SDL2.audioContext;
    if (!context) return;
    if (suspended) context.suspend(); else context.resume();
});

// How the page draws, for the page and its tests; a page without WebGL says so to the player.
EM_JS(void, ReportDrawing, (int software), {
    Module.quorvinDrawing = software ? 'canvas2d' : 'webgl';
    // 此浏览器不支持 WebGL，已改用简易绘制
    if (software && Module.quorvinNotice) Module.quorvinNotice('\u6b64\u6d4f\u89c8\u5668\u4e0d\u652f\u6301 WebGL\uff0c\u5df2\u6539\u7528\u7b80\u6613\u7ed8\u5236');
});

// The packs the page fetches after the start, as JSON: [{"name", "awaited", "files": [...]}].
EM_JS(char*, LaterPacksJson, (), {
    return stringToNewUTF8(JSON.stringify((Module.quorvinPacks || []).map(function (p) {
        return { name: p.name, awaited: p.awaited, files: p.files.map(function (f) { return f[0]; }) };
    })));
});

EM_JS(int, PackArrived, (const char* name), {
    return Module.quorvinPacksArrived && Module.quorvinPacksArrived[UTF8ToString(name)] ? 1 : 0;
});

// Tells the engine which files are still on their way, before the start-up scene loads.
void ExpectLaterPacks() {
    char* text = LaterPacksJson();
    const nlohmann::json packs = nlohmann::json::parse(text, nullptr, false);
    std::free(text);
    if (!packs.is_array()) {
        engine::Log::Error("the page's list of asset packs is not a JSON array; none is waited for");
        return;
    }
    for (const auto& pack : packs) {
        const std::string name = pack.value("name", "");
        if (PackArrived(name.c_str()) != 0) continue;
        engine::LaterAssets::Expect(name, pack.value("files", std::vector<std::string>{}), pack.value("awaited", false));
    }
}

EM_JS(void, MarkFirstFrame, (), {
    Module.quorvinFirstFrameMs = performance.now();
    if (Module.quorvinFirstFrame) Module.quorvinFirstFrame();
});

// The frame's own work (events to the drawn frame, without the browser's compositing), as
// performance marks a profile shows, the last few hundred kept in Module.quorvinFrameWork (ms).
EM_JS(void, MarkFrameStart, (), {
    performance.mark('quorvin-frame-start');
});
EM_JS(void, MarkFrameEnd, (), {
    var entry = performance.measure('quorvin-frame', 'quorvin-frame-start');
    var work = Module.quorvinFrameWork || (Module.quorvinFrameWork = []);
    work.push(entry ? entry.duration : 0);
    if (work.length > 600) work.splice(0, work.length - 600);
    performance.clearMarks('quorvin-frame-start');
    performance.clearMeasures('quorvin-frame');
});

}  // namespace

std::unique_ptr<BrowserHost> BrowserHost::Create(int width, int height, std::string& error) {
    std::unique_ptr<BrowserHost> host(new BrowserHost());
    // The canvas takes its size from the page's style; SDL follows it on resize and rotation.
    host->impl_->window = WindowHost::Create(width, height, error);
    if (!host->impl_->window) return nullptr;
    ReportDrawing(host->impl_->window->drawsInSoftware() ? 1 : 0);
    ExpectLaterPacks();
    EmscriptenVisibilityChangeEvent state{};
    if (emscripten_get_visibility_status(&state) == EMSCRIPTEN_RESULT_SUCCESS) host->impl_->hidden = state.hidden != 0;
    emscripten_set_visibilitychange_callback(
        host->impl_.get(), EM_FALSE, [](int, const EmscriptenVisibilityChangeEvent* event, void* user) -> EM_BOOL {
            Impl& impl = *static_cast<Impl*>(user);
            impl.hidden = event->hidden != 0;
            SetAudioSuspended(impl.hidden);
            // A hidden tab may be closed without another word: save now.
            if (impl.hidden) SyncSavedData();
            engine::Log::Info(impl.hidden ? "page hidden: paused" : "page visible again: playing");
            return EM_FALSE;
        });
    return host;
}

BrowserHost::~BrowserHost() { emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr); }

void BrowserHost::Present() {
    impl_->window->Present();
    MarkFrameEnd();
    if (!impl_->framePresented) {
        impl_->framePresented = true;
        // The start-up figure: page load to the loading screen's first frame.
        MarkFirstFrame();
    }
    // Once per frame at most, however many values the frame saved.
    if (*impl_->savePending) {
        *impl_->savePending = false;
        SyncSavedData();
    }
}

#else

std::unique_ptr<BrowserHost> BrowserHost::Create(int /*width*/, int /*height*/, std::string& error) {
    error = "the browser host exists only in the web build (scripts/web)";
    return nullptr;
}

BrowserHost::~BrowserHost() = default;

void BrowserHost::Present() { impl_->window->Present(); }

#endif

engine::RenderBackend& BrowserHost::backend() { return impl_->window->backend(); }

void BrowserHost::OpenSound() { impl_->window->OpenSound(); }

HostEvents BrowserHost::PageEvents(HostEvents window) {
    window.quit = false;
    window.screenshot = false;
    return window;
}

HostEvents BrowserHost::Poll(const engine::Renderer& renderer, const PointerSink& sink) {
#ifdef __EMSCRIPTEN__
    MarkFrameStart();
    // The packs the page fetches after the start (web/packs.js) are marked as each arrives.
    for (const std::string& pack : engine::LaterAssets::PendingPacks()) {
        if (PackArrived(pack.c_str()) == 0) continue;
        engine::LaterAssets::Arrived(pack);
        engine::Log::Info("asset pack '" + pack + "' arrived");
    }
#endif
    return PageEvents(impl_->window->Poll(renderer, sink));
}

bool BrowserHost::paused() const { return impl_->hidden; }

std::function<void()> BrowserHost::SavedDataHook() {
    return [pending = impl_->savePending] { *pending = true; };
}

}  // namespace app
