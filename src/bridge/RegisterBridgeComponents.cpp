/*
 * Enters the bridge's component types in the component registry's single instance; a new bridge
 * component needs its own line here before scenes can name it. SDK_Event_Talkingdata has none
 * because it is a plain helper class, not an engine component.
 */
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
    registry.Register<GameBridge>();
    registry.Register<AdsManager>();
    registry.Register<vidoeScenes>();
    registry.Register<interstitialScenes>();
    registry.Register<bannerScenes>();
    registry.Register<SDK_Event>();
    registry.Register<SDK_TalkingData>();
}

}  // namespace quorvin
