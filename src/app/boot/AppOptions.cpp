/*
 * Turns the command line into an AppOptions, or into a message and an exit code when the program
 * should not start a run. Five option groups register their options with CLI11; plain flags and
 * paths are bound straight to the shared AppOptions, while values that need a check first land in
 * the group's own fields. After the parse, each group's Apply checks those fields and copies them
 * over, and CheckCombinations then judges the finished set as a whole. Add must therefore run
 * before the parse and Apply after it, with the groups and the options alive throughout.
 */
#include "app/boot/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>

namespace app {

namespace {

// Each line break becomes a space and trailing spaces go, so "a\nb\n" comes out as "a b". This
// keeps a parser message that spans lines to a single line of output.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Every rejected command line ends here with exit code 2. The options gathered so far are dropped,
// so a half-filled set never reaches the caller.
ParsedOptions Usage(std::string reason) {
    ParsedOptions p;
    p.exitCode = 2;
    p.message = OneLine(std::move(reason)) + " (see --help)";
    return p;
}

// A path given on the command line, kept as typed.
void AddPath(CLI::App& cli, const char* name, std::optional<std::filesystem::path>& target, const char* metavar,
             const char* help) {
    // The callback runs during the parse and writes through the captured reference, so the target
    // must outlive it. Without the option the target stays empty, which is how later code tells
    // that no path was given.
    cli.add_option_function<std::string>(name, [&target](const std::string& text) { target = text; }, help)
        ->type_name(metavar);
}

// Each group adds its options, then checks and stores what was given: an empty string when all
// is well, otherwise the one-line reason.

// When frames run and how big they are.
struct FrameGroup {
    // CLI11 owns these option objects. Dereferenced in a condition, as in Apply, one is true only
    // if the option was given, which tells an absent option from one typed with the default value.
    CLI::Option* dt = nullptr;
    CLI::Option* frames = nullptr;
    CLI::Option* seconds = nullptr;
    CLI::Option* size = nullptr;
    float dtValue = 0.0f;
    int framesValue = 0;
    double secondsValue = 0.0;
    std::string sizeText;

    void Add(CLI::App& cli, AppOptions& o) {
        cli.add_flag("--headless", o.headless,
                     "No window: software rendering on a surface (needs --frames, --seconds, --autoplay or "
                     "--screenshot with --at)");
        dt = cli.add_option("--dt", dtValue, "Fixed frame time in seconds (headless default 1/60; the window measures it)")
                 ->type_name("S");
        frames = cli.add_option("--frames", framesValue, "Stop after N frames")->type_name("N");
        seconds = cli.add_option("--seconds", secondsValue, "Stop once the game clock reaches S seconds")->type_name("S");
        size = cli.add_option("--size", sizeText, "Output size in pixels (default 540x960)")->type_name("WxH");
    }

    [[nodiscard]] std::string Apply(AppOptions& o) const {
        if (*dt) {
            // The negated comparison also catches NaN, for which every comparison is false; a
            // plain "dtValue <= 0" would let it through. Exactly 1 is accepted.
            if (!(dtValue > 0.0f) || !std::isfinite(dtValue) || dtValue > 1.0f) {
                return "--dt must be in (0, 1] seconds, got " + std::to_string(dtValue);
            }
            o.dt = dtValue;
        }
        if (*frames) {
            if (framesValue < 1) return "--frames must be at least 1";
            o.frames = framesValue;
        }
        if (*seconds) {
            // An infinite limit is refused because the game clock would never reach it and the run
            // would not end.
            if (!(secondsValue > 0.0) || !std::isfinite(secondsValue)) return "--seconds must be positive";
            o.seconds = secondsValue;
        }
        if (*size) {
            // "720x1280" gives width 720 and height 1280. On failure the defaults in width and
            // height stay untouched, because ParseSize writes them only at its end.
            if (!ParseSize(sizeText, o.width, o.height)) return "--size must be WxH with both in 1..16384, got '" + sizeText + "'";
            o.sizeGiven = true;
        }
        return {};
    }
};

// Where the game reads and keeps things, and what it runs as.
struct PlaceGroup {
    CLI::Option* level = nullptr;
    // These defaults go through the same parsing as typed text, even when the options are absent.
    // They must stay names that ApplyPlatform and ApplyLogLevel accept, or every launch without
    // the options would be refused.
    std::string platform = "desktop";
    std::string logLevel = "warning";
    int levelValue = 0;

    void Add(CLI::App& cli, AppOptions& o) {
        AddPath(cli, "--data-dir", o.dataDir, "DIR",
                "Where preferences, logs and service records go (default $XDG_DATA_HOME/quorvin, else "
                "~/.local/share/quorvin)");
        AddPath(cli, "--assets", o.assets, "DIR",
                "The resource root (default: QUORVIN_ASSETS, then next to the executable, then the source tree)");
        cli.add_flag("--reset", o.reset, "Start with fresh saved data, as on a new install");
        cli.add_option("--platform", platform,
                       "desktop (default), or simulate android or iphone (ads then go through the simulated ad service)")
            ->type_name("P");
        level = cli.add_option("--level", levelValue,
                               "Start a fresh data dir at progress N; beyond the catalogue it wraps, as play does "
                               "(refused when the data dir holds a saved progress)")
                    ->type_name("N");
        cli.add_option("--log-level", logLevel,
                       "What the terminal shows: info, warning (default), error or off; <data dir>/quorvin.log keeps all")
            ->type_name("L");
        cli.add_flag("--debug-version", o.debugVersion,
                     "Run as a debug version: the in-game log viewer (F1 or a three-finger tap), debug diamonds on a "
                     "fresh install, no interstitials");
        cli.add_flag("--watch", o.watch,
                     "Window: when the level's template or an option item changes on disk, make the level afresh");
        cli.add_flag("--collect-glyphs", o.collectGlyphs, "Print the characters the game's texts need, then exit");
        cli.add_flag("--demo", o.demo, "Show the engine's demo scene instead of the game");
        cli.add_flag("--validate", o.validate,
                     "Check all content under the asset root (or --assets DIR), print one line per fault, exit 1 on any");
    }

    [[nodiscard]] std::string Apply(AppOptions& o) const {
        // Both calls run while the list is built, before either result is looked at. If both fail,
        // the platform's reason is the one reported.
        for (const std::string& problem : {ApplyPlatform(platform, o), ApplyLogLevel(logLevel, o)}) {
            if (!problem.empty()) return problem;
        }
        return *level ? ApplyStartLevel(levelValue, o) : std::string();
    }
};

// What a run writes and what it plays from a file.
struct RecordingGroup {
    CLI::Option* screenshot = nullptr;
    CLI::Option* at = nullptr;
    CLI::Option* every = nullptr;
    double atValue = 0.0;
    int everyValue = 1;

    void Add(CLI::App& cli, AppOptions& o) {
        screenshot = cli.add_option_function<std::string>(
                             "--screenshot", [&o](const std::string& text) { o.screenshot = text; },
                             "Write a PNG of the frame at game time --at S, or of the last frame")
                         ->type_name("FILE");
        at = cli.add_option("--at", atValue, "Game time in seconds of the --screenshot frame")->type_name("S");
        auto* capture = cli.add_option_function<std::string>(
                               "--capture", [&o](const std::string& text) { o.captureDir = text; },
                               "Write every Nth frame (--every N, default 1) as a PNG into DIR")
                           ->type_name("DIR");
        every = cli.add_option("--every", everyValue, "Frame interval of --capture (default 1)")->type_name("N");
        AddPath(cli, "--input", o.input, "FILE", "Play scripted pointer events (JSON lines)");
        AddPath(cli, "--record", o.record, "FILE",
                "Write what the player does in the window in the --input format; replay it headless with the same --dt");
        AddPath(cli, "--events", o.events, "FILE", "Write the run's timeline as JSON lines");
        // CLI11 enforces these pairs itself: --at without --screenshot, or --every without
        // --capture, makes the parse throw and ends as a usage error, so Apply need not check for
        // it.
        at->needs(screenshot);
        every->needs(capture);
    }

    [[nodiscard]] std::string Apply(AppOptions& o) const {
        if (*at) {
            // Zero is allowed and means the first frame, since the App compares the time after a
            // step with this value.
            if (!(atValue >= 0.0) || !std::isfinite(atValue)) return "--at must be zero or more seconds";
            o.screenshotAt = atValue;
        }
        if (*every && everyValue < 1) return "--every must be at least 1";
        // Stored even without --every, as 1. The App takes a remainder by this number, so it must
        // never be zero; with 3 it writes frames 1, 4, 7 and so on.
        o.captureEvery = everyValue;
        return {};
    }
};

// How the simulated ad networks behave.
struct AdsGroup {
    CLI::Option* seed = nullptr;
    unsigned seedValue = 0;

    void Add(CLI::App& cli, AppOptions& o) {
        // These chances and the latency are bound directly to the options, so an absent one keeps
        // the default already there. Their values are left to Validate, which Apply calls even
        // when no ads option was given.
        cli.add_option("--ads-fill", o.ads.fill, "Simulated ads: chance that a load finds an ad (default 1)")->type_name("P");
        cli.add_option("--ads-latency", o.ads.latency, "Simulated ads: seconds from a load to its answer (default 1)")
            ->type_name("S");
        cli.add_option("--ads-fail", o.ads.fail, "Simulated ads: chance that a shown ad fails to play (default 0)")
            ->type_name("P");
        cli.add_option("--ads-early-close", o.ads.earlyClose,
                       "Simulated ads: chance that an ad is closed early (default 0)")
            ->type_name("P");
        seed = cli.add_option("--ads-seed", seedValue,
                              "Simulated ads: random seed (default 1 headless, so runs repeat; new each launch in the window)")
                   ->type_name("N");
    }

    [[nodiscard]] std::string Apply(AppOptions& o) const {
        // Copied only when given, because the default differs between headless and window runs and
        // a fixed number here would hide that.
        if (*seed) o.ads.seed = static_cast<std::uint32_t>(seedValue);
        return o.ads.Validate();
    }
};

// The player bot.
struct BotGroup {
    CLI::Option* autoplay = nullptr;
    int autoplayValue = 0;
    unsigned seedValue = 1;

    void Add(CLI::App& cli, AppOptions& o) {
        autoplay = cli.add_option("--autoplay", autoplayValue,
                                  "A player bot plays N levels through the HUD, then prints one JSON line; headless or "
                                  "in the window; --seconds bounds it")
                       ->type_name("N");
        cli.add_option("--autoplay-accuracy", o.autoplayAccuracy,
                       "Bot: chance per attempt of the right item and a bar within tolerance (default 1)")
            ->type_name("P")
            ->needs(autoplay);
        cli.add_option("--autoplay-seed", seedValue, "Bot: random seed (default 1)")->type_name("N")->needs(autoplay);
        cli.add_option("--autoplay-hints", o.autoplayHints,
                       "Bot: chance of first tapping the tip button and watching the rewarded video (default 0)")
            ->type_name("P")
            ->needs(autoplay);
    }

    [[nodiscard]] std::string Apply(AppOptions& o) const {
        if (*autoplay) {
            if (autoplayValue < 1) return "--autoplay must be at least 1";
            o.autoplay = autoplayValue;
        }
        // Checked even without --autoplay, as the value is bound straight to the options. Writing
        // the test as "not inside the range" refuses NaN too.
        if (!(o.autoplayAccuracy >= 0.0 && o.autoplayAccuracy <= 1.0)) return "--autoplay-accuracy must be in 0..1";
        if (!(o.autoplayHints >= 0.0 && o.autoplayHints <= 1.0)) return "--autoplay-hints must be in 0..1";
        o.autoplaySeed = static_cast<std::uint32_t>(seedValue);
        return {};
    }
};

std::string VersionLine() { return std::string("quorvin ") + QUORVIN_VERSION + "\n"; }

// Options that cannot go together, or a headless run that would never end.
std::string CheckCombinations(const AppOptions& o) {
    // The first clash found is the one reported, so the order of these tests decides the message
    // when several apply.
    if (o.input && o.record) return "--input and --record cannot be combined";
    if (o.record && o.headless) return "--record records a player in the window; it cannot run --headless";
    if (o.watch && o.headless) return "--watch follows an author's edits in the window; it cannot run --headless";
    // Only the headless case is refused, as a player can close the window. With accuracy 0 the
    // bot's level count is never reached, so a frame or time limit has to end the run.
    if (o.autoplay && o.headless && o.autoplayAccuracy <= 0.0 && !o.frames && !o.seconds) {
        return "--autoplay-accuracy 0 never completes a level: add --seconds or --frames";
    }
    if (o.autoplay && o.input) return "--autoplay and --input cannot be combined";
    // --screenshot alone is not enough: without --at the picture is taken on the last frame, and
    // nothing would make a frame the last. With --at the App ends a headless run once the picture
    // is written.
    if (o.headless && !o.collectGlyphs && !o.validate && !o.autoplay && !o.frames && !o.seconds && !o.screenshotAt) {
        return "--headless needs --frames, --seconds, --autoplay or --screenshot with --at to know when to stop";
    }
    return {};
}

}  // namespace

// The platform in the options changes only when the text is recognised; an empty return means
// success.
std::string ApplyPlatform(const std::string& text, AppOptions& o) {
    const auto parsed = engine::ParsePlatform(text);
    if (!parsed) return "--platform must be desktop, android or iphone, got '" + text + "'";
    o.platform = *parsed;
    return {};
}

// The level limits only what the terminal shows; the App lets records from info upwards through to
// its log file whatever is chosen here.
std::string ApplyLogLevel(const std::string& text, AppOptions& o) {
    if (engine::Log::ParseLevel(text, o.logLevel)) return {};
    return "--log-level must be info, warning, error or off, got '" + text + "'";
}

std::string ApplyStartLevel(int level, AppOptions& o) {
    if (level < 1) return "--level must be at least 1";
    o.startLevel = level;
    return {};
}

// Accepts digits, one x or X, then digits. "x960" and "540x" fail the position tests, and a second
// x, a sign or a space fails the digit loop.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != x && (text[i] < '0' || text[i] > '9')) return false;
    }
    // The digit loop has already ruled out the signs and leading blanks strtol would accept. A
    // number too long for a long comes back as the largest long, so the 16384 limit rejects it
    // before the cast to int.
    const long w = std::strtol(text.substr(0, x).c_str(), nullptr, 10);
    const long h = std::strtol(text.substr(x + 1).c_str(), nullptr, 10);
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    CLI::App cli{"Quorvin: a casual puzzle game. Without options it opens a 540x960 portrait window and plays."};
    cli.set_version_flag("--version", VersionLine());

    AppOptions o;
    FrameGroup frames;
    PlaceGroup place;
    RecordingGroup recording;
    AdsGroup ads;
    BotGroup bot;
    frames.Add(cli, o);
    place.Add(cli, o);
    recording.Add(cli, o);
    ads.Add(cli, o);
    bot.Add(cli, o);

    try {
        // The help and version requests arrive as exceptions derived from ParseError, so their
        // handlers must come first; otherwise --help would be reported as a usage error with exit
        // code 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        ParsedOptions p;
        p.message = cli.help();
        return p;
    } catch (const CLI::CallForVersion&) {
        ParsedOptions p;
        p.message = VersionLine();
        return p;
    } catch (const CLI::ParseError& e) {
        return Usage(e.what());
    }

    // All five Apply calls finish before the first result is examined, and the earliest group's
    // problem wins: "--dt 2 --every 0" reports --dt.
    for (const std::string& problem : {frames.Apply(o), place.Apply(o), recording.Apply(o), ads.Apply(o), bot.Apply(o)}) {
        if (!problem.empty()) return Usage(problem);
    }
    // Has to follow the Apply calls, which fill in the frame, time, screenshot and autoplay values
    // it reads.
    if (std::string problem = CheckCombinations(o); !problem.empty()) return Usage(problem);
    ParsedOptions p;
    p.options = o;
    return p;
}

}  // namespace app
