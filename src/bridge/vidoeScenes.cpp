/*
 * Handles a rewarded video's load, show and result notifications. A failed load, a failed playback
 * and a close each request the next video, while the bridge hears 0 for a reward, 1 for a close
 * and 2 for a failed playback.
 */
#include "bridge/vidoeScenes.h"

#include "bridge/AdFormatSupport.h"
#include "bridge/GameBridge.h"
#include "data/DebugTool.h"
#include "engine/core/Log.h"

namespace quorvin {

void vidoeScenes::loadVideo() {
    engine::Log::Info("Developer init video....placementId:" + mPlacementId_rewardvideo_all);
    LoadAd();
}

void vidoeScenes::showVideo() {
    DebugTool::Log("Developer show video....");
    ShowAd();
}

void vidoeScenes::OnLoaded() { DebugTool::Log("Developer onRewardedVideoAdLoaded------"); }

void vidoeScenes::OnLoadFailed(const services::AdError& error) {
    // Uses loadVideo rather than LoadAd, so the retry logs its placement too.
    loadVideo();
    DebugTool::Log("Developer onRewardedVideoAdLoadFail------:code" + std::to_string(error.Number()) +
                   "--message:" + error.message);
}

void vidoeScenes::OnPlayFailed(const services::AdError& error) {
    loadVideo();
    if (GameBridge* bridge = BridgeFor("a rewarded video's failure")) bridge->VedioComplete("2");
    DebugTool::Log("Developer onRewardedVideoAdPlayFail------code:" + std::to_string(error.Number()) +
                   "---message:" + error.message);
}

void vidoeScenes::OnClosed(const services::AdCallbackInfo& /*info*/) {
    loadVideo();
    if (GameBridge* bridge = BridgeFor("a rewarded video's close")) bridge->VedioComplete("1");
}

// Requests no new video: that is left to the close or the playback failure. A rewarded view that
// then closes reports both 0 and 1.
void vidoeScenes::OnReward() {
    if (GameBridge* bridge = BridgeFor("a rewarded video's reward")) bridge->VedioComplete("0");
}

}  // namespace quorvin
