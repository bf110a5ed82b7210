#include "app/boot/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace app {

namespace {

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

ParsedOptions Usage(std::string reason) {
    ParsedOptions p;
    p.exitCode = 2;
    p.message = OneLine(std::move(reason)) + " (see --help)";
    return p;
}

}  // namespace

bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != x && (text[i] < '0' || text[i] > '9')) return false;
    }
    const long w = std::strtol(text.substr(0, x).c_str(), nullptr, 10);
    const long h = std::strtol(text.substr(x + 1).c_str(), nullptr, 10);
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    CLI::App cli{"Quorvin: a casual puzzle game. Opens a portrait window and plays; --headless renders offscreen."};
    cli.set_version_flag("--version", std::string("quorvin ") + QUORVIN_VERSION);

    AppOptions o;
    float dt = 0.0f;
    int frames = 0;
    double seconds = 0.0;
    std::string size;
    std::string dataDir;
    std::string assets;
    std::string platform = "desktop";
    std::string screenshot;
    double at = 0.0;
    std::string capture;
    int every = 1;
    std::string input;
    std::string record;
    std::string logLevel = "warning";
    unsigned adsSeed = 0;
    int autoplay = 0;
    unsigned autoplaySeed = 1;
    std::string events;
    int startLevel = 0;

    cli.add_flag("--headless", o.headless, "Render offscreen with the software renderer, no window");
    auto* dtOpt = cli.add_option("--dt", dt, "Fixed frame time in seconds (headless default 1/60)");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames");
    auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop once the game clock reaches S seconds");
    auto* sizeOpt = cli.add_option("--size", size, "Output size WxH in pixels (default 540x960)");
    auto* dataOpt = cli.add_option("--data-dir", dataDir, "Directory for preferences and records");
    auto* assetsOpt = cli.add_option("--assets", assets, "Asset root directory");
    cli.add_flag("--reset", o.reset, "Delete the saved data before starting, as on a fresh install");
    cli.add_option("--platform", platform, "Platform to simulate: desktop, android or iphone");
    auto* shotOpt = cli.add_option("--screenshot", screenshot, "Write a PNG of the frame at --at, or of the last frame");
    auto* atOpt = cli.add_option("--at", at, "Game time in seconds of the --screenshot frame");
    auto* captureOpt = cli.add_option("--capture", capture, "Write every Nth frame as PNG into DIR");
    auto* everyOpt = cli.add_option("--every", every, "Frame interval of --capture (default 1)");
    auto* inputOpt = cli.add_option("--input", input, "Play scripted pointer events from a JSON-lines file");
    auto* recordOpt = cli.add_option("--record", record, "Write the player's pointer events as JSON lines");
    cli.add_option("--log-level", logLevel,
                   "What the terminal shows: info, warning (default), error or off; <data dir>/quorvin.log keeps all");
    cli.add_flag("--debug-version", o.debugVersion, "Run as a debug version: the in-game log viewer (F1), no interstitials");
    cli.add_flag("--demo", o.demo, "Show the engine's demo scene instead of the game");
    cli.add_flag("--collect-glyphs", o.collectGlyphs, "Print the characters the game's texts need, then exit");
    cli.add_flag("--validate", o.validate, "Check every level, option item and asset under the asset root, then exit");
    cli.add_option("--ads-fill", o.ads.fill, "Simulated ads: chance that a load finds an ad (default 1)");
    cli.add_option("--ads-latency", o.ads.latency, "Simulated ads: seconds from a load to its answer (default 1)");
    cli.add_option("--ads-fail", o.ads.fail, "Simulated ads: chance that a shown ad fails to play (default 0)");
    cli.add_option("--ads-early-close", o.ads.earlyClose, "Simulated ads: chance that an ad is closed early (default 0)");
    auto* adsSeedOpt = cli.add_option("--ads-seed", adsSeed, "Simulated ads: random seed (default: new each launch)");
    auto* autoplayOpt = cli.add_option("--autoplay", autoplay, "A bot plays N levels through the HUD, then prints a JSON summary");
    auto* accuracyOpt = cli.add_option("--autoplay-accuracy", o.autoplayAccuracy,
                                       "Bot: chance of the right item and a bar within tolerance (default 1)");
    auto* botSeedOpt = cli.add_option("--autoplay-seed", autoplaySeed, "Bot: random seed (default 1)");
    auto* hintsOpt = cli.add_option("--autoplay-hints", o.autoplayHints,
                                    "Bot: chance of earning the hint through a rewarded video first (default 0)");
    auto* eventsOpt = cli.add_option("--events", events, "Write the run's timeline as JSON lines");
    auto* levelOpt = cli.add_option("--level", startLevel, "Start a fresh data dir at progress N");
    cli.add_flag("--watch", o.watch, "Window: re-create the level when its template or an option item changes");
    accuracyOpt->needs(autoplayOpt);
    botSeedOpt->needs(autoplayOpt);
    hintsOpt->needs(autoplayOpt);
    atOpt->needs(shotOpt);
    everyOpt->needs(captureOpt);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        ParsedOptions p;
        p.message = cli.help();
        return p;
    } catch (const CLI::CallForVersion&) {
        ParsedOptions p;
        p.message = std::string("quorvin ") + QUORVIN_VERSION + "\n";
        return p;
    } catch (const CLI::ParseError& e) {
        return Usage(e.what());
    }

    if (*dtOpt) {
        if (!(dt > 0.0f) || !std::isfinite(dt) || dt > 1.0f) return Usage("--dt must be in (0, 1] seconds, got " + std::to_string(dt));
        o.dt = dt;
    }
    if (*framesOpt) {
        if (frames < 1) return Usage("--frames must be at least 1");
        o.frames = frames;
    }
    if (*secondsOpt) {
        if (!(seconds > 0.0) || !std::isfinite(seconds)) return Usage("--seconds must be positive");
        o.seconds = seconds;
    }
    if (*sizeOpt) {
        if (!ParseSize(size, o.width, o.height)) return Usage("--size must be WxH with both in 1..16384, got '" + size + "'");
        o.sizeGiven = true;
    }
    if (*dataOpt) o.dataDir = dataDir;
    if (*assetsOpt) o.assets = assets;
    const auto parsedPlatform = engine::ParsePlatform(platform);
    if (!parsedPlatform) return Usage("--platform must be desktop, android or iphone, got '" + platform + "'");
    o.platform = *parsedPlatform;
    if (*shotOpt) o.screenshot = screenshot;
    if (*atOpt) {
        if (!(at >= 0.0) || !std::isfinite(at)) return Usage("--at must be zero or more seconds");
        o.screenshotAt = at;
    }
    if (*captureOpt) o.captureDir = capture;
    if (*everyOpt && every < 1) return Usage("--every must be at least 1");
    o.captureEvery = every;
    if (*inputOpt) o.input = input;
    if (*recordOpt) o.record = record;
    if (o.input && o.record) return Usage("--input and --record cannot be combined");
    if (o.record && o.headless) return Usage("--record records a player in the window; it cannot run --headless");
    if (!engine::Log::ParseLevel(logLevel, o.logLevel)) {
        return Usage("--log-level must be info, warning, error or off, got '" + logLevel + "'");
    }
    if (*adsSeedOpt) o.ads.seed = static_cast<std::uint32_t>(adsSeed);
    if (*autoplayOpt) {
        if (autoplay < 1) return Usage("--autoplay must be at least 1");
        o.autoplay = autoplay;
    }
    if (!(o.autoplayAccuracy >= 0.0 && o.autoplayAccuracy <= 1.0)) return Usage("--autoplay-accuracy must be in 0..1");
    if (!(o.autoplayHints >= 0.0 && o.autoplayHints <= 1.0)) return Usage("--autoplay-hints must be in 0..1");
    o.autoplaySeed = static_cast<std::uint32_t>(autoplaySeed);
    if (*eventsOpt) o.events = events;
    if (*levelOpt) {
        if (startLevel < 1) return Usage("--level must be at least 1");
        o.startLevel = startLevel;
    }
    if (o.watch && o.headless) return Usage("--watch follows an author's edits in the window; it cannot run --headless");
    if (o.autoplay && o.headless && o.autoplayAccuracy <= 0.0 && !o.frames && !o.seconds) {
        return Usage("--autoplay-accuracy 0 never completes a level: add --seconds or --frames");
    }
    if (o.autoplay && o.input) return Usage("--autoplay and --input cannot be combined");
    if (const std::string adsProblem = o.ads.Validate(); !adsProblem.empty()) return Usage(adsProblem);
    if (o.headless && !o.collectGlyphs && !o.validate && !o.autoplay && !o.frames && !o.seconds && !o.screenshotAt) {
        return Usage("--headless needs --frames, --seconds, --autoplay or --screenshot with --at to know when to stop");
    }
    ParsedOptions p;
    p.options = o;
    return p;
}

}  // namespace app
