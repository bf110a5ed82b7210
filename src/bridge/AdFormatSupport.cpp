/*
 * Looks up the ad service and the bridge for the ad components, logging a warning when one is
 * absent, and forwards ad impressions and clicks to the bridge.
 */
#include "bridge/AdFormatSupport.h"

#include "bridge/GameBridge.h"
#include "bridge/PlatformServices.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace quorvin {

services::AdService* AdServiceOf(const engine::World& world, std::string_view who) {
    PlatformServices* platform = PlatformServices::Of(world);
    if (platform == nullptr) {
        engine::Log::Warning(std::string(who) + ": no platform services are installed; no ads");
        return nullptr;
    }
    // Points into the platform services object, so the caller doesn't own it and mustn't delete
    // it.
    return &platform->ads();
}

GameBridge* BridgeFor(std::string_view what) {
    GameBridge* bridge = GameBridge::Instance();
    if (bridge == nullptr) engine::Log::Warning("no GameBridge in the scene; " + std::string(what) + " is dropped");
    return bridge;
}

void ReportAdShow(const services::AdCallbackInfo& info) {
    // Without a bridge the report is lost, not queued; BridgeFor has already logged it.
    if (GameBridge* bridge = BridgeFor("an ad impression")) {
        bridge->ReYunAdsShow(std::to_string(info.networkFirmId), info.networkPlacementId);
    }
}

void ReportAdClick(const services::AdCallbackInfo& info) {
    if (GameBridge* bridge = BridgeFor("an ad click")) {
        bridge->ReYunAdsClick(std::to_string(info.networkFirmId), info.networkPlacementId);
    }
}

}  // namespace quorvin
