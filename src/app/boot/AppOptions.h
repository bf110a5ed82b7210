#pragma once
// The command line of `quorvin`, parsed once at start-up.
#include <filesystem>
#include <cstdint>
#include <optional>
#include <string>

#include "bridge/PlatformServices.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace app {

// The browser build leaves the developer tools out (the bot, the timeline, content checks,
// captures, replays, the demo): a phone would download their code for nothing, and the page's
// command line (ParseBrowserOptions) cannot ask for them.
#ifdef __EMSCRIPTEN__
inline constexpr bool kDeveloperTools = false;
#else
inline constexpr bool kDeveloperTools = true;
#endif

struct AppOptions {
    bool headless = false;
    std::optional<float> dt;        // fixed frame time; the window measures it when unset
    std::optional<int> frames;      // stop after this many frames
    std::optional<double> seconds;  // stop once the clock reaches this
    int width = 540;
    int height = 960;
    bool sizeGiven = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assets;
    bool reset = false;
    engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop;
    std::optional<std::filesystem::path> screenshot;
    std::optional<double> screenshotAt;  // seconds; unset: the last frame
    std::optional<std::filesystem::path> captureDir;
    int captureEvery = 1;
    std::optional<std::filesystem::path> input;
    std::optional<std::filesystem::path> record;
    engine::LogLevel logLevel = engine::LogLevel::Warning;  // the terminal's; the log file takes every record
    bool debugVersion = false;  // GameData.isDebugVersion for this run
    bool demo = false;           // the engine's demo scene instead of the game
    bool collectGlyphs = false;  // print the characters the texts need, then exit
    bool validate = false;       // check the content, then exit
    quorvin::AdSimulationOptions ads;  // --ads-*: how the simulated ad networks behave
    std::optional<int> autoplay;       // the bot plays this many levels
    double autoplayAccuracy = 1.0;
    std::uint32_t autoplaySeed = 1;
    double autoplayHints = 0.0;
    std::optional<std::filesystem::path> events;  // the timeline, JSON lines
    std::optional<int> startLevel;                // --level: the progress a fresh data dir starts at
    bool watch = false;                           // re-create the level when its files change

    // The fixed dt headless runs and replays use when none is given.
    static constexpr float kDefaultDt = 1.0f / 60.0f;
    [[nodiscard]] float FixedDt() const { return dt.value_or(kDefaultDt); }
};

// What parsing decided: run with the options, or leave at once with an exit code
// (0 after --help or --version, 2 for a usage error, whose one-line reason is in `message`).
struct ParsedOptions {
    std::optional<AppOptions> options;
    int exitCode = 0;
    std::string message;  // printed to stdout for help/version, stderr for errors
};

[[nodiscard]] ParsedOptions ParseOptions(int argc, const char* const* argv);

// The checks both command lines (the executable's and the page's) make of a value: empty when it is
// good, and then stored in `o`; otherwise the one-line reason naming the option.
[[nodiscard]] std::string ApplyPlatform(const std::string& text, AppOptions& o);
[[nodiscard]] std::string ApplyLogLevel(const std::string& text, AppOptions& o);
[[nodiscard]] std::string ApplyStartLevel(int level, AppOptions& o);

// "540x960" -> 540, 960; false for anything else or sizes outside 1..16384.
[[nodiscard]] bool ParseSize(const std::string& text, int& width, int& height);

}  // namespace app
