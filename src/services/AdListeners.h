#pragma once
// What the ad service tells its listeners, one interface per format. Every notification arrives
// on the service's worker thread, never on the caller's, as with a real SDK: a listener that
// touches the game must pass the notification over to the main thread. The defaults do nothing,
// so a listener overrides only what it acts on.
#include <string>

#include "services/AdTypes.h"

namespace services {

class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;

    virtual void OnLoaded(const std::string& /*placementId*/) {}
    virtual void OnLoadFailed(const std::string& /*placementId*/, const AdError& /*error*/) {}
    // The impression.
    virtual void OnPlayStarted(const std::string& /*placementId*/, const AdCallbackInfo& /*info*/) {}
    // Played to its end; the reward and the close follow.
    virtual void OnPlayEnded(const std::string& /*placementId*/, const AdCallbackInfo& /*info*/) {}
    // Not shown, or stopped: no close follows. `info` is empty when no ad was loaded.
    virtual void OnPlayFailed(const std::string& /*placementId*/, const AdError& /*error*/,
                              const AdCallbackInfo& /*info*/) {}
    virtual void OnClosed(const std::string& /*placementId*/, const AdCallbackInfo& /*info*/) {}
    virtual void OnClicked(const std::string& /*placementId*/, const AdCallbackInfo& /*info*/) {}
    // Only for a video watched to its end; before or after the close (AdSimulation::rewardAfterClose).
    virtual void OnReward(const std::string& /*placementId*/, const AdCallbackInfo& /*info*/) {}
};

class InterstitialListener {
public:
    virtual ~InterstitialListener() = default;

    virtual void OnLoaded(const std::string& /*placementId*/) {}
    virtual void OnLoadFailed(const std::string& /*placementId*/, const AdError& /*error*/) {}
    // The impression.
    virtual void OnShown(const std::string& /*placementId*/, const AdCallbackInfo& /*info*/) {}
    // There was no ad to show (not loaded, another on screen): nothing else follows.
    virtual void OnShowFailed(const std::string& /*placementId*/, const AdError& /*error*/) {}
    virtual void OnVideoStarted(const std::string& /*placementId*/, const AdCallbackInfo& /*info*/) {}
    virtual void OnVideoEnded(const std::string& /*placementId*/, const AdCallbackInfo& /*info*/) {}
    // The loaded ad would not play: nothing else follows.
    virtual void OnVideoFailed(const std::string& /*placementId*/, const AdError& /*error*/,
                               const AdCallbackInfo& /*info*/) {}
    virtual void OnClicked(const std::string& /*placementId*/, const AdCallbackInfo& /*info*/) {}
    virtual void OnClosed(const std::string& /*placementId*/, const AdCallbackInfo& /*info*/) {}
};

class BannerListener {
public:
    virtual ~BannerListener() = default;

    virtual void OnLoaded(const std::string& /*placementId*/) {}
    virtual void OnLoadFailed(const std::string& /*placementId*/, const AdError& /*error*/) {}
    virtual void OnImpression(const std::string& /*placementId*/, const AdCallbackInfo& /*info*/) {}
    virtual void OnClicked(const std::string& /*placementId*/, const AdCallbackInfo& /*info*/) {}
    // A shown banner swapped in a new ad (AdSimulation::bannerRefreshSeconds).
    virtual void OnAutoRefreshed(const std::string& /*placementId*/, const AdCallbackInfo& /*info*/) {}
    virtual void OnAutoRefreshFailed(const std::string& /*placementId*/, const AdError& /*error*/) {}
    // The player tapped the banner's close button; the banner stays until the game removes it.
    virtual void OnCloseButtonTapped(const std::string& /*placementId*/, const AdCallbackInfo& /*info*/) {}
    // RemoveBanner() took a loaded banner away.
    virtual void OnClosed(const std::string& /*placementId*/) {}
};

}  // namespace services
