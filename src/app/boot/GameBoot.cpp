#include "app/boot/GameBoot.h"

#include <cstdio>

#include "app/overlays/AdOverlay.h"
#include "app/boot/App.h"
#include "app/hosts/BrowserHost.h"
#include "app/hosts/Host.h"
#include "app/overlays/LogViewer.h"
#include "app/boot/QuorvinIdentity.h"
#include "app/tools/ToolCommands.h"
#include "bridge/PlatformServices.h"
#include "data/GameData.h"
#include "engine/content/Resources.h"
#include "engine/core/DirOwner.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "flow/GameComponents.h"
#include "ui/GlyphCollection.h"

namespace app {

namespace {

bool OpenStore(App& app, std::string& error) {
    // Saves go to the data dir from the first frame on; a store that cannot open is fatal, since
    // playing on would lose the player's progress silently.
    // The page lets one tab write, and copies the folder after each save: the file alone should
    // hold it all.
    const auto sharing = BrowserHost::kInBrowser ? engine::Prefs::Sharing::Sole : engine::Prefs::Sharing::Shared;
    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::Open(app.dataDir(), sharing);
    if (!prefs) {
        error = "cannot open the saved preferences in " + app.dataDir().string() + " (see the log)";
        return false;
    }
    if (!CheckStartLevel(app.options(), *prefs, app.dataDir(), error)) return false;
    // The browser copies the data dir to the page's storage after each save.
    if (auto hook = app.host().SavedDataHook()) prefs->SetCommitHook(std::move(hook));
    // A data dir removed while playing is made anew by the store: the game's lock goes with it.
    if (auto owner = app.dirOwner(); !owner.expired()) {
        prefs->SetRebuildClaim([owner](std::string& why) {
            const auto held = owner.lock();
            if (!held) {
                why = "the game no longer holds the data dir";
                return false;
            }
            return held->Reclaim(why);
        });
    }
    engine::PlayerPrefs::Install(std::move(prefs));
    return true;
}

// `gameClock` is set headless, where the services wait on the game clock.
bool InstallServices(App& app, std::shared_ptr<services::ManualClock>& gameClock, std::string& error) {
    quorvin::PlatformServicesConfig services;
    services.dataDir = app.dataDir();
    services.appVersion = QUORVIN_VERSION;
    services.screenWidth = app.options().width;
    services.screenHeight = app.options().height;
    services.ads = app.options().ads;
    // In the window the player watches an ad and may close it; headless it is drawn all the same,
    // for captures, and ends as the simulated player decides.
    services.presenter = AdOverlay::Create(app.world(), app.options().headless);
    // Headless, the services wait on the game clock and roll fixed dice, so a run repeats exactly.
    if (app.options().headless) {
        gameClock = std::make_shared<services::ManualClock>();
        services.clock = gameClock;
        if (!services.ads.seed) services.ads.seed = 1;
    }
    return quorvin::PlatformServices::Install(app.world(), std::move(services), error);
}

}  // namespace

std::vector<StartStep> QuorvinBootSteps() {
    // Made by the services' step, driven by the tools' observer.
    auto gameClock = std::make_shared<std::shared_ptr<services::ManualClock>>();
    return {
        {"store", OpenStore},
        {"services", [gameClock](App& app, std::string& error) { return InstallServices(app, *gameClock, error); }},
        {"scenes", [](App& /*app*/, std::string& error) { return quorvin::ReadGameScenes(error); }},
        {"start-up scene",
         [gameClock](App& app, std::string& error) {
             if (!quorvin::LoadStartupScene(app.world(), error)) return false;
             InstallDebugTools(app.world());
             return InstallTools(app, *gameClock, error);
         }},
    };
}

bool BootQuorvin(App& app, std::string& error) { return StartSteps(QuorvinBootSteps()).RunAll(app, error); }

bool InstallDebugTools(engine::World& world) {
    const quorvin::GameData* store = quorvin::GameData::Instance();
    if (store == nullptr || !store->isDebugVersion) return false;
    (void)LogViewer::Install(world);
    engine::Log::Info("debug version: F1 or a three-finger tap shows the log");
    return true;
}

int RunGlyphCollection(const AppOptions& options) {
    std::string error;
    const auto root = engine::Resources::ResolveRoot(options.assets, QuorvinIdentity(), QUORVIN_SOURCE_ASSETS, error);
    if (root.empty()) {
        std::fprintf(stderr, "quorvin: %s\n", error.c_str());
        return 1;
    }
    engine::Resources::SetRoot(root);
    const quorvin::GlyphList glyphs = quorvin::CollectGlyphsFromCatalogue();
    std::printf("%s\n%s\n", glyphs.LengthLine().c_str(), glyphs.characters.c_str());
    return 0;
}

}  // namespace app
