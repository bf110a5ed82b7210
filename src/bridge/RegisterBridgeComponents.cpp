#include "bridge/RegisterBridgeComponents.h"

#include "bridge/AdsManager.h"
#include "bridge/GameBridge.h"
#include "bridge/SDK_Event.h"
#include "bridge/SDK_TalkingData.h"
#include "bridge/bannerScenes.h"
#include "bridge/interstitialScenes.h"
#include "bridge/vidoeScenes.h"
#include "engine/core/ComponentRegistry.h"

namespace quorvin {

void RegisterBridgeComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<GameBridge>(GameBridge::kTypeName);
    registry.Register<AdsManager>(AdsManager::kTypeName);
    registry.Register<vidoeScenes>(vidoeScenes::kTypeName);
    registry.Register<interstitialScenes>(interstitialScenes::kTypeName);
    registry.Register<bannerScenes>(bannerScenes::kTypeName);
    registry.Register<SDK_Event>(SDK_Event::kTypeName);
    registry.Register<SDK_TalkingData>(SDK_TalkingData::kTypeName);
}

}  // namespace quorvin
