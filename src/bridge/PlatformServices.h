#pragma once
// The platform services the bridge's adapters talk to (ad mediation, analytics, attribution,
// permissions), owned by the world so that they stop, and stop calling back, before the world's
// main-thread queue goes. The host installs them at start-up; the adapters find them here.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/WorldSystem.h"
#include "services/AdPresenter.h"
#include "services/AdTypes.h"
#include "services/Clock.h"
#include "services/PermissionService.h"

namespace engine {
class World;
}

namespace services {
class AdService;
class AnalyticsService;
class AttributionService;
}  // namespace services

namespace quorvin {

// How the simulated ad networks behave: the host fills it from its command line
// (--ads-fill, --ads-latency, --ads-fail, --ads-early-close, --ads-seed).
struct AdSimulationOptions {
    double fill = 1.0;        // chance that a load finds an ad
    double latency = 1.0;     // seconds from a load to its answer
    double fail = 0.0;        // chance that a shown ad fails to play
    double earlyClose = 0.0;  // chance that a headless ad is closed before its end (no reward)
    std::optional<std::uint32_t> seed;  // none: different dice every launch

    // Empty when usable; otherwise names the option and its bad value ("--ads-fill must be ...").
    [[nodiscard]] std::string Validate() const;
    [[nodiscard]] services::AdSimulation ToSimulation() const;
};

struct PlatformServicesConfig {
    std::filesystem::path dataDir;  // where the services keep their records and state
    std::string appVersion;         // the analytics channel
    // The device's screen in pixels (the window or the headless surface), for the banner's size.
    int screenWidth = 1080;
    int screenHeight = 1920;
    AdSimulationOptions ads;
    services::PermissionAnswers permissions;
    std::shared_ptr<services::AdPresenter> presenter;  // the window's ad overlay; null: headless
    std::shared_ptr<const services::Clock> clock;      // the ad service's clock; null: real time
    // Overrides `ads` entirely when set (tests that need the finer knobs).
    std::optional<services::AdSimulation> simulation;
};

class PlatformServices final : public engine::WorldSystem {
public:
    // Creates the services and adds them to the world. Null, with `error` naming the bad
    // setting, when the configuration is unusable; nothing is added then.
    [[nodiscard]] static PlatformServices* Install(engine::World& world, PlatformServicesConfig config,
                                                   std::string& error);
    // The world's services, or null (logged once per caller as a warning) when none are installed.
    [[nodiscard]] static PlatformServices* Of(const engine::World& world);

    ~PlatformServices() override;

    [[nodiscard]] services::AdService& ads() const { return *ads_; }
    [[nodiscard]] services::AnalyticsService& analytics() const { return *analytics_; }
    [[nodiscard]] services::AttributionService& attribution() const { return *attribution_; }
    [[nodiscard]] services::PermissionService& permissions() const { return *permissions_; }
    [[nodiscard]] const std::filesystem::path& dataDir() const { return dataDir_; }
    [[nodiscard]] const std::string& appVersion() const { return appVersion_; }
    [[nodiscard]] int screenWidth() const { return screenWidth_; }
    [[nodiscard]] int screenHeight() const { return screenHeight_; }

    // Until every service's worker has nothing due at its clock's present time (tests).
    void WaitIdle() const;

    PlatformServices(std::filesystem::path dataDir, std::string appVersion, int screenWidth, int screenHeight);

private:
    std::filesystem::path dataDir_;
    std::string appVersion_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    std::unique_ptr<services::AnalyticsService> analytics_;
    std::unique_ptr<services::AttributionService> attribution_;
    std::unique_ptr<services::PermissionService> permissions_;
    std::unique_ptr<services::AdService> ads_;  // last: stops first, its callbacks reach the others
};

}  // namespace quorvin
