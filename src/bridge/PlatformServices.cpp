/*
 * Builds the four platform services from one configuration, hands them to the world as a single
 * system and takes them down again. Install checks the settings first and adds the system as its
 * last step, so a rejected configuration leaves the world as it was. AndroidPermissionMgr is given
 * a raw pointer to the permission service owned here, which the destructor withdraws before that
 * service goes.
 */
#include "bridge/PlatformServices.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "bridge/AndroidPermissionMgr.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "services/AdService.h"
#include "services/AnalyticsService.h"
#include "services/AttributionService.h"

namespace quorvin {

namespace {

// Streams with the default six significant digits, so 1.5 reads "1.5" where std::to_string would
// give "1.500000".
std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// The lambda captures nothing, so a service may keep its sink for any length of time without
// holding a pointer into this system.
services::LogSink EngineLogSink() {
    return [](services::LogLevel level, const std::string& message) {
        switch (level) {
            case services::LogLevel::Info: engine::Log::Info(message); break;
            case services::LogLevel::Warning: engine::Log::Warning(message); break;
            case services::LogLevel::Error: engine::Log::Error(message); break;
        }
    };
}

}  // namespace

std::string AdSimulationOptions::Validate() const {
    const struct {
        const char* option;
        double value;
    } chances[] = {{"--ads-fill", fill}, {"--ads-fail", fail}, {"--ads-early-close", earlyClose}};
    for (const auto& [option, value] : chances) {
        // The range test is negated so that NaN, for which both comparisons are false, is rejected
        // too; 0 and 1 themselves pass.
        if (!(value >= 0.0 && value <= 1.0)) {
            return std::string(option) + " must be a probability within 0..1, not " + Number(value);
        }
    }
    // Infinity passes the first test and needs the second; the negated comparison catches NaN and
    // negative values.
    if (!(latency >= 0.0) || !std::isfinite(latency)) {
        return "--ads-latency must be a finite number of seconds >= 0, not " + Number(latency);
    }
    return {};
}

// Copies without checking, so Validate has to come first, as it does in Install. Fields of
// AdSimulation that are not set here keep their defaults.
services::AdSimulation AdSimulationOptions::ToSimulation() const {
    services::AdSimulation sim;
    sim.fillProbability = fill;
    sim.latencySeconds = latency;
    sim.playFailureProbability = fail;
    sim.earlyCloseProbability = earlyClose;
    sim.seed = seed;
    return sim;
}

PlatformServices::PlatformServices(std::filesystem::path dataDir, std::string appVersion, int screenWidth,
                                   int screenHeight)
    : dataDir_(std::move(dataDir)),
      appVersion_(std::move(appVersion)),
      screenWidth_(screenWidth),
      screenHeight_(screenHeight) {}

PlatformServices* PlatformServices::Install(engine::World& world, PlatformServicesConfig config, std::string& error) {
    if (config.dataDir.empty()) {
        error = "platform services: the data dir is empty";
        return nullptr;
    }
    if (world.GetSystem<PlatformServices>() != nullptr) {
        error = "platform services: already installed in this world";
        return nullptr;
    }
    services::AdSimulation simulation;
    // The ads options are validated only when no explicit simulation replaces them.
    if (config.simulation) {
        simulation = *config.simulation;
        if (std::string problem = simulation.Validate(); !problem.empty()) {
            error = "ad simulation: " + problem;
            return nullptr;
        }
    } else {
        if (std::string problem = config.ads.Validate(); !problem.empty()) {
            error = problem;
            return nullptr;
        }
        simulation = config.ads.ToSimulation();
    }

    if (config.screenWidth <= 0 || config.screenHeight <= 0) {
        error = "platform services: the screen size must be positive, not " + std::to_string(config.screenWidth) +
                "x" + std::to_string(config.screenHeight);
        return nullptr;
    }
    // Until AddSystem takes it, this pointer owns the half-built system, so the error return below
    // also runs the destructor, with ads_ still null.
    auto system = std::make_unique<PlatformServices>(config.dataDir, config.appVersion, config.screenWidth,
                                                     config.screenHeight);
    system->analytics_ = std::make_unique<services::AnalyticsService>(EngineLogSink());
    system->attribution_ = std::make_unique<services::AttributionService>(EngineLogSink());
    system->permissions_ =
        std::make_unique<services::PermissionService>(config.dataDir, config.permissions, EngineLogSink());
    // The ad service's constructor can refuse a setting by throwing; that becomes the same
    // null-and-error result as the checks above. Other exceptions pass through to the caller.
    try {
        system->ads_ = std::make_unique<services::AdService>(simulation, config.clock, EngineLogSink());
    } catch (const std::invalid_argument& e) {
        error = e.what();
        return nullptr;
    }
    if (config.presenter) system->ads_->SetPresenter(config.presenter);
    // Done after the last error return, so a rejected configuration never registers its permission
    // service.
    AndroidPermissionMgr::Install(system->permissions_.get());
    return &world.AddSystem(std::move(system));
}

PlatformServices* PlatformServices::Of(const engine::World& world) { return world.GetSystem<PlatformServices>(); }

PlatformServices::~PlatformServices() {
    if (permissions_) AndroidPermissionMgr::Uninstall(permissions_.get());
    // The ad service goes first: its notifications lead to the others.
    ads_.reset();
}

// Takes the ad service first for the destructor's reason: its notifications can lead to work for
// the others. None of the pointers is tested, because a system that Install has added holds all
// four.
void PlatformServices::WaitIdle() const {
    ads_->WaitIdle();
    permissions_->WaitIdle();
    analytics_->WaitIdle();
    attribution_->WaitIdle();
}

}  // namespace quorvin
