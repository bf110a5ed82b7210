/*
 * Answers short text queries about the running game with text. The exported function passes each
 * query to AnswerProbe together with the attached App, and gives an empty answer while none is
 * attached. Node and pixel queries take separate ways to one optional canvas point, which the
 * renderer then turns into output pixels.
 */
#include "app/hosts/BrowserProbe.h"

#include <cstdio>
#include <optional>

#include "app/boot/App.h"
#include "app/input/InputScript.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/frame/Renderer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define QUORVIN_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define QUORVIN_EXPORT
#endif

namespace app {

namespace {
App* probed = nullptr;  // the browser build's one App, which lives as long as the page
}

void AttachBrowserProbe(App* app) { probed = app; }

std::string AnswerProbe(App& app, const std::string& query) {
    engine::World& world = app.world();
    if (query == "scene") {
        const auto* scenes = world.GetSystem<engine::SceneManager>();
        return std::to_string(scenes != nullptr ? scenes->activeSceneIndex() : -1);
    }
    if (query == "time") return std::to_string(world.time());
    // Searching back from position 0 can match only there, so this tests for a prefix; the key is
    // what follows its five characters.
    if (query.rfind("pref:", 0) == 0) return engine::PlayerPrefs::Get().GetString(query.substr(5));
    std::optional<engine::Vec2> canvasPoint;
    if (query.rfind("node:", 0) == 0) {
        const engine::Node* node = InputScript::FindByName(world, query.substr(5));
        canvasPoint = node != nullptr ? InputScript::CanvasCentre(*node) : std::nullopt;
    } else if (query.rfind("pixel:", 0) == 0) {
        float x = 0.0f, y = 0.0f;
        // Both numbers must parse: "pixel:10 20" gives the point (10, 20), while "pixel:10" leaves
        // it unset and the answer empty.
        if (std::sscanf(query.c_str() + 6, "%f %f", &x, &y) == 2) canvasPoint = engine::Vec2(x, y);
    } else {
        return "?";
    }
    if (!canvasPoint) return "";
    const engine::Vec2 pixel = app.renderer().CanvasToPixel(*canvasPoint);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f", static_cast<double>(pixel.x), static_cast<double>(pixel.y));
    return text;
}

}  // namespace app

extern "C" QUORVIN_EXPORT const char* quorvin_probe(const char* query) {
    // Static, so the returned pointer stays valid after the call; the next call overwrites the
    // text, so a caller must copy it first.
    static std::string answer;
    answer = app::probed != nullptr && query != nullptr ? app::AnswerProbe(*app::probed, query) : "";
    return answer.c_str();
}
