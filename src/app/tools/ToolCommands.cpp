/*
 * Turns command line options into work on the app: a start level, the observers of a run, or a
 * content validation with its exit code. CheckStartLevel needs just the stored preferences, while
 * InstallTools needs an app whose data store is already up. Both answer false with the reason in
 * `error`. RunValidation takes no App and prints its findings itself.
 */
#include "app/tools/ToolCommands.h"

#include <cstdio>

#include "app/boot/App.h"
#include "app/boot/QuorvinIdentity.h"
#include "app/tools/AutoPlayer.h"
#include "app/tools/ContentValidator.h"
#include "app/tools/EventTimeline.h"
#include "app/tools/LevelWatcher.h"
#include "bridge/PlatformServices.h"
#include "data/GameData.h"
#include "data/StringManager.h"
#include "engine/prefs/Prefs.h"
#include "app/tools/ServiceClockDriver.h"
#include "app/tools/UnsavedCheck.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace app {

bool CheckStartLevel(const AppOptions& options, const engine::Prefs& prefs, const std::filesystem::path& dataDir,
                     std::string& error) {
    // Refuses only the combination of a start level and saved progress; either one alone is fine.
    if (!options.startLevel || !prefs.HasKey(quorvin::StringManager::GameMainData)) return true;
    error = "--level " + std::to_string(*options.startLevel) + " needs a fresh data dir, and " + dataDir.string() +
            " holds a saved progress (add --reset, or pick another --data-dir)";
    return false;
}

bool InstallTools(App& app, std::shared_ptr<services::ManualClock> serviceClock, std::string& error) {
    const AppOptions& o = app.options();
    if (o.startLevel) {
        // The store has read its records; the main scene reads the progress when it comes up.
        quorvin::GameData* data = quorvin::GameData::Instance();
        if (data == nullptr) {
            error = "--level: the game's data store did not start";
            return false;
        }
        data->SetLevelID(*o.startLevel);
    }
    // The start level is set above this line, so it also works in builds without developer tools.
    // Such builds get no observers from here, the clock driver included.
    if constexpr (!kDeveloperTools) return true;
    // First, so that the summaries after it say whether the last change was saved.
    if (o.headless) app.AddObserver(std::make_unique<UnsavedCheck>());
    if (o.watch) app.AddObserver(std::make_unique<LevelWatcher>(app.assetRoot()));
    // A null clock means that no driver is added. The pointer is moved from here, so it must not
    // be used below.
    if (serviceClock) app.AddObserver(std::make_unique<ServiceClockDriver>(std::move(serviceClock)));
    if (o.events) {
        // What the services wrote while starting is on disk before the timeline notes where it begins.
        if (const quorvin::PlatformServices* services = quorvin::PlatformServices::Of(app.world())) services->WaitIdle();
        // On failure the reason comes from Open, and the observers added so far stay with the app.
        std::unique_ptr<EventTimeline> timeline = EventTimeline::Open(*o.events, app.dataDir(), error);
        if (!timeline) return false;
        app.AddObserver(std::move(timeline));
    }
    if (o.autoplay) {
        AutoPlaySettings bot;
        bot.levels = *o.autoplay;
        bot.accuracy = o.autoplayAccuracy;
        bot.seed = o.autoplaySeed;
        bot.hints = o.autoplayHints;
        app.AddObserver(std::make_unique<AutoPlayer>(bot));
    }
    return true;
}

// Returns 0 for a clean report and 1 for faults or an asset root that cannot be resolved. Fault
// lines and the summary go to stdout, the closing complaint to stderr, so the list can be piped by
// itself.
int RunValidation(const AppOptions& options) {
    std::string error;
    const auto root = engine::Resources::ResolveRoot(options.assets, QuorvinIdentity(), QUORVIN_SOURCE_ASSETS, error);
    if (root.empty()) {
        std::fprintf(stderr, "quorvin: %s\n", error.c_str());
        return 1;
    }
    ValidationReport report;
    try {
        report = ValidateContent(root);
    } catch (const std::exception& e) {
        // The checks catch what content throws; this is the last net, still one fault line.
        report.faults.push_back(ContentFault{root.string(), "", std::string("the check stopped: ") + e.what()});
    }
    for (const ContentFault& fault : report.faults) std::printf("%s\n", fault.Line().c_str());
    std::printf("%s\n", report.Summary().c_str());
    if (!report.clean()) std::fprintf(stderr, "quorvin: the content under %s has faults\n", root.string().c_str());
    return report.clean() ? 0 : 1;
}

}  // namespace app
