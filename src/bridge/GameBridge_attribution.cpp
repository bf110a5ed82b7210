// Install attribution: start, registration once per installation, login, ad impressions and clicks.
#include "bridge/GameBridge.h"
#include "bridge/PlatformServices.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/AttributionService.h"

namespace quorvin {

namespace {

// Looks the service up afresh on each call, so nothing here keeps a pointer to platform services
// that may go away. Returns null, after a warning naming the dropped step, when none are
// installed. The caller does not own the result.
services::AttributionService* Attribution(const engine::World& world, std::string_view what) {
    PlatformServices* platform = PlatformServices::Of(world);
    if (platform == nullptr) {
        engine::Log::Warning("GameBridge: no platform services are installed; attribution " + std::string(what) +
                             " is dropped");
        return nullptr;
    }
    return &platform->attribution();
}

}  // namespace

void GameBridge::InitReYun() {
    if (!OnMain("GameBridge.InitReYun")) return;
    if (services::AttributionService* attribution = Attribution(world(), "start")) {
        const std::optional<std::string> channel = Channel();
        // Not null here, because Attribution has just found the same platform services.
        PlatformServices* platform = PlatformServices::Of(world());
        if (const services::Status status =
                attribution->Init(BuildSettings::Get().attributionAppKey, channel.value_or(""), platform->dataDir());
            !status.IsOk()) {
            // A failed start is only logged; the registration and login sequence is started
            // regardless.
            engine::Log::Error("GameBridge: " + status.Message());
        }
    }
    // Registration and login follow after the delay, while the log switch below is set as soon as
    // this call returns.
    StartSequence(WaitRegister());
    if (services::AttributionService* attribution = Attribution(world(), "log switch")) attribution->SetPrintLog(false);
}

// On a first run the stored value is 0, so the device is registered, 1 is saved and login follows.
// Later runs read 1 and go straight to login. The flag is read before the wait, so a change made
// during those five seconds is not noticed by this run.
engine::Sequence GameBridge::WaitRegister() {
    const int registered = engine::PlayerPrefs::Get().GetInt(kReYunKey);
    co_await engine::Wait(kRegisterDelaySeconds);
    if (registered == 0) {
        RegisterReYun();
        engine::PlayerPrefs::Get().SetInt(kReYunKey, 1);
    }
    LoginReYun();
}

void GameBridge::RegisterReYun() {
    if (!OnMain("GameBridge.RegisterReYun")) return;
    if (services::AttributionService* attribution = Attribution(world(), "registration")) {
        // The service supplies its own device id, and login uses the same source, so both calls
        // name the same installation.
        attribution->Register(attribution->DeviceId());
    }
}

void GameBridge::LoginReYun() {
    if (!OnMain("GameBridge.LoginReYun")) return;
    if (services::AttributionService* attribution = Attribution(world(), "login")) {
        attribution->Login(attribution->DeviceId());
    }
}

void GameBridge::ReYunAdsShow(const std::string& network_firm_id, const std::string& network_placement_id) {
    if (!OnMain("GameBridge.ReYunAdsShow")) return;
    // The attribution service knows only the networks it has names for.
    const auto network = companyStr.find(network_firm_id);
    // With the initial table, id "15" is reported as "csj", while an id such as "7" ends here
    // silently. The test precedes the service lookup, so an unknown network does not cause a
    // warning about missing platform services either.
    if (network == companyStr.end()) return;
    if (services::AttributionService* attribution = Attribution(world(), "ad impression")) {
        attribution->AdShow(network->second, network_placement_id, true);
    }
}

void GameBridge::ReYunAdsClick(const std::string& network_firm_id, const std::string& network_placement_id) {
    if (!OnMain("GameBridge.ReYunAdsClick")) return;
    const auto network = companyStr.find(network_firm_id);
    // The same table decides for clicks, so a network is reported either for both impressions and
    // clicks or for neither, as long as companyStr is unchanged.
    if (network == companyStr.end()) return;
    if (services::AttributionService* attribution = Attribution(world(), "ad click")) {
        attribution->AdClick(network->second, network_placement_id);
    }
}

}  // namespace quorvin
