/*
 * Starts the analytics service with the app id, version and data directory, then makes the device
 * id its account. Missing services or a failed start are logged and end Start early, so the
 * account is set only on a started service.
 */
#include "bridge/SDK_TalkingData.h"

#include "bridge/PlatformServices.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "services/AnalyticsService.h"

namespace quorvin {

void SDK_TalkingData::Start() {
    PlatformServices* platform = PlatformServices::Of(world());
    if (platform == nullptr) {
        engine::Log::Warning("SDK_TalkingData: no platform services are installed; analytics is not started");
        return;
    }
    services::AnalyticsService& analytics = platform->analytics();
    if (const services::Status started = analytics.Start(_talkingDataAppId, platform->appVersion(), platform->dataDir());
        !started.IsOk()) {
        engine::Log::Error("SDK_TalkingData: " + started.Message());
        return;
    }
    analytics.SetAccount(analytics.DeviceId());
}

}  // namespace quorvin
