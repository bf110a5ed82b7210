/*
 * Handles the outcomes of loading and showing an interstitial. A failed load, a close and both
 * kinds of show failure request the next ad; all but the failed load also give the bridge a
 * result, 1 for a close and 2 for a failure.
 */
#include "bridge/interstitialScenes.h"

#include "bridge/AdFormatSupport.h"
#include "bridge/GameBridge.h"
#include "data/DebugTool.h"
#include "engine/core/Log.h"

namespace quorvin {

void interstitialScenes::OnLoaded() {
    DebugTool::Log("Developer callback onInterstitialAdLoad :" + mPlacementId_interstitial_all);
}

void interstitialScenes::OnLoadFailed(const services::AdError& error) {
    loadInterstitialAd();
    // Goes straight to the engine log, so DebugTool's switch does not govern this message.
    engine::Log::Info("Developer callback onInterstitialAdLoadFail :" + mPlacementId_interstitial_all +
                      "--code:" + std::to_string(error.Number()) + "--msg:" + error.message);
}

void interstitialScenes::OnClosed(const services::AdCallbackInfo& info) {
    // The next ad is already requested when InserComplete runs; without a bridge only the result
    // is dropped.
    loadInterstitialAd();
    if (GameBridge* bridge = BridgeFor("an interstitial's close")) bridge->InserComplete("1");
    DebugTool::Log("Developer callback onInterstitialAdClose :" + mPlacementId_interstitial_all + "->" +
                   info.ToJson());
}

void interstitialScenes::OnPlayFailed(const services::AdError& error) {
    loadInterstitialAd();
    if (GameBridge* bridge = BridgeFor("an interstitial's failure")) bridge->InserComplete("2");
    DebugTool::Log("Developer callback onInterstitialAdFailedToPlayVideo :" + mPlacementId_interstitial_all +
                   "--code:" + std::to_string(error.Number()) + "--msg:" + error.message);
}

void interstitialScenes::OnShowFailed() {
    loadInterstitialAd();
    // The same code as a failed playback, so the bridge cannot tell the two apart.
    if (GameBridge* bridge = BridgeFor("an interstitial's failure")) bridge->InserComplete("2");
    DebugTool::Log("Developer callback onInterstitialAdFailedToShow :" + mPlacementId_interstitial_all);
}

}  // namespace quorvin
