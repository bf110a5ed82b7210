#pragma once
// What the two full-screen formats (rewarded video, interstitial) share: the ad service, the
// listener that passes the SDK's notifications over to the main thread, load, show and the ready
// check of one placement, and the impression and click reports. A format says what each outcome
// means for the bridge by overriding the handlers, which run on the main thread in the order the
// SDK reported.
#include <memory>
#include <string>

#include "bridge/MainThread.h"
#include "engine/core/Component.h"
#include "services/AdTypes.h"

namespace services {
class AdService;
}

namespace quorvin {

class FullScreenAd : public engine::Component {
protected:
    // `placementId` must outlive the component (the formats pass their static ids).
    FullScreenAd(services::AdFormat format, const std::string& placementId);

    void Awake() override;
    void OnDestroy() override;

    void LoadAd();
    void ShowAd();
    // The SDK's answer for the placement.
    [[nodiscard]] bool IsAdReady() const;

    virtual void OnLoaded() = 0;
    virtual void OnLoadFailed(const services::AdError& error) = 0;
    // The loaded ad would not play (or there was none to play, for a rewarded video).
    virtual void OnPlayFailed(const services::AdError& error) = 0;
    virtual void OnClosed(const services::AdCallbackInfo& info) = 0;
    // An interstitial with no ad to show; a rewarded video reports that as a play failure.
    virtual void OnShowFailed() {}
    // Rewarded videos only: watched to the end.
    virtual void OnReward() {}

private:
    class Listener;

    const services::AdFormat format_;
    const std::string& placementId_;
    services::AdService* ads_ = nullptr;
    std::unique_ptr<MainThreadRelay> relay_;
    std::shared_ptr<Listener> listener_;
};

}  // namespace quorvin
