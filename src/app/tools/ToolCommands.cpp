#include "app/tools/ToolCommands.h"

#include <cstdio>

#include "app/App.h"
#include "app/QuorvinIdentity.h"
#include "app/tools/AutoPlayer.h"
#include "app/tools/ContentValidator.h"
#include "app/tools/EventTimeline.h"
#include "bridge/PlatformServices.h"
#include "app/tools/ServiceClockDriver.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace app {

bool InstallTools(App& app, std::shared_ptr<services::ManualClock> serviceClock, std::string& error) {
    const AppOptions& o = app.options();
    if (serviceClock) app.AddObserver(std::make_unique<ServiceClockDriver>(std::move(serviceClock)));
    if (o.events) {
        // What the services wrote while starting is on disk before the timeline notes where it begins.
        if (const quorvin::PlatformServices* services = quorvin::PlatformServices::Of(app.world())) services->WaitIdle();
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

int RunValidation(const AppOptions& options) {
    std::string error;
    const auto root = engine::Resources::ResolveRoot(options.assets, QuorvinIdentity(), QUORVIN_SOURCE_ASSETS, error);
    if (root.empty()) {
        std::fprintf(stderr, "quorvin: %s\n", error.c_str());
        return 1;
    }
    const ValidationReport report = ValidateContent(root);
    for (const ContentFault& fault : report.faults) std::printf("%s\n", fault.Line().c_str());
    std::printf("%s\n", report.Summary().c_str());
    if (!report.clean()) std::fprintf(stderr, "quorvin: the content under %s has faults\n", root.string().c_str());
    return report.clean() ? 0 : 1;
}

}  // namespace app
