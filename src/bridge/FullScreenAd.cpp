/*
 * Turns the ad service's callbacks for one placement into handler calls on the main thread. Awake
 * looks up the service, opens the relay and builds the listener; LoadAd registers that listener
 * before it loads, so ShowAd counts on an earlier LoadAd for its outcomes to arrive. OnDestroy
 * closes the relay, and work still queued is then dropped instead of reaching a destroyed
 * component.
 */
#include "bridge/FullScreenAd.h"

#include "bridge/AdFormatSupport.h"
#include "engine/core/World.h"
#include "services/AdListeners.h"
#include "services/AdService.h"

namespace quorvin {

// Runs on the SDK's thread: it only passes each notification over to the main thread. One
// listener serves both formats; the ones named alike in both interfaces are overridden once.
class FullScreenAd::Listener final : public services::RewardedVideoListener, public services::InterstitialListener {
public:
    // The raw owner pointer is followed only inside posted work, which the relay stops running
    // once the owner has closed it.
    Listener(FullScreenAd& owner, MainThreadRelay::Poster post) : owner_(&owner), post_(std::move(post)) {}

    void OnLoaded(const std::string&) override {
        post_([o = owner_] { o->OnLoaded(); });
    }
    void OnLoadFailed(const std::string&, const services::AdError& error) override {
        // The error is captured by value, since the reference need not outlive this callback while
        // the work waits in the queue.
        post_([o = owner_, error] { o->OnLoadFailed(error); });
    }
    void OnPlayStarted(const std::string&, const services::AdCallbackInfo& info) override { Shown(info); }
    void OnShown(const std::string&, const services::AdCallbackInfo& info) override { Shown(info); }
    void OnPlayFailed(const std::string&, const services::AdError& error, const services::AdCallbackInfo&) override {
        Failed(error);
    }
    void OnVideoFailed(const std::string&, const services::AdError& error, const services::AdCallbackInfo&) override {
        Failed(error);
    }
    void OnShowFailed(const std::string&, const services::AdError&) override {
        // The error ends here because OnShowFailed takes no cause.
        post_([o = owner_] { o->OnShowFailed(); });
    }
    void OnClicked(const std::string&, const services::AdCallbackInfo& info) override {
        // Needs no owner, yet goes through the relay like the rest, so a click is reported in
        // order and not after the close.
        post_([info] { ReportAdClick(info); });
    }
    void OnClosed(const std::string&, const services::AdCallbackInfo& info) override {
        post_([o = owner_, info] { o->OnClosed(info); });
    }
    void OnReward(const std::string&, const services::AdCallbackInfo&) override {
        post_([o = owner_] { o->OnReward(); });
    }

private:
    void Shown(const services::AdCallbackInfo& info) {
        post_([info] { ReportAdShow(info); });
    }
    void Failed(const services::AdError& error) {
        post_([o = owner_, error] { o->OnPlayFailed(error); });
    }

    FullScreenAd* owner_;
    MainThreadRelay::Poster post_;
};

// Only a reference to the id is kept, so passing a temporary string would leave it dangling.
FullScreenAd::FullScreenAd(services::AdFormat format, const std::string& placementId)
    : format_(format), placementId_(placementId) {}

void FullScreenAd::Awake() {
    ads_ = AdServiceOf(world(), TypeName());
    relay_ = std::make_unique<MainThreadRelay>(world().mainThread());
    listener_ = std::make_shared<Listener>(*this, relay_->poster());
}

void FullScreenAd::OnDestroy() { relay_->Close(); }

void FullScreenAd::LoadAd() {
    // Awake's lookup has already warned about a missing service, so this returns quietly.
    if (ads_ == nullptr) return;
    if (format_ == services::AdFormat::RewardedVideo) {
        // Registered before the load so that even an immediate answer finds its listener.
        ads_->SetRewardedVideoListener(listener_);
        ads_->LoadRewardedVideo(placementId_);
    } else {
        ads_->SetInterstitialListener(listener_);
        ads_->LoadInterstitial(placementId_);
    }
}

void FullScreenAd::ShowAd() {
    if (ads_ == nullptr) return;
    if (format_ == services::AdFormat::RewardedVideo) {
        ads_->ShowRewardedVideo(placementId_);
    } else {
        ads_->ShowInterstitial(placementId_);
    }
}

bool FullScreenAd::IsAdReady() const {
    if (ads_ == nullptr) return false;
    return format_ == services::AdFormat::RewardedVideo ? ads_->IsRewardedVideoReady(placementId_)
                                                        : ads_->IsInterstitialReady(placementId_);
}

}  // namespace quorvin
