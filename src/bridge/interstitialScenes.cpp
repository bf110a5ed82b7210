/*
 * Keeps an interstitial loaded for one placement and tells the game bridge how each show ended.
 * The listener moves the SDK's notifications through the relay to the main thread, where
 * InserComplete gets "1" for a close and "2" for a failure to show or play. Each of these
 * outcomes, like a failed load, also asks for the next ad, so the game has to start the first load
 * only. Awake must run before the rest, and OnDestroy closes the relay so that queued work cannot
 * reach a destroyed component.
 */
#include "bridge/interstitialScenes.h"

#include "bridge/AdFormatSupport.h"
#include "bridge/GameBridge.h"
#include "data/DebugTool.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "services/AdService.h"

namespace quorvin {

// Runs on the SDK's thread: it only passes each notification over to the main thread.
class interstitialScenes::Listener final : public services::InterstitialListener {
public:
    // The owner is held without ownership; it is used only in posted tasks, which stop running
    // once the relay is closed.
    Listener(interstitialScenes& owner, MainThreadRelay::Poster post) : owner_(&owner), post_(std::move(post)) {}

    void OnLoaded(const std::string&) override {
        post_([o = owner_] { o->OnLoaded(); });
    }
    void OnLoadFailed(const std::string&, const services::AdError& error) override {
        post_([o = owner_, error] { o->OnLoadFailed(error); });
    }
    void OnShown(const std::string&, const services::AdCallbackInfo& info) override {
        // Needs no owner, only a copy of the info, but still goes through the relay: the report
        // runs on the main thread and is dropped after Close.
        post_([info] { ReportAdShow(info); });
    }
    void OnShowFailed(const std::string&, const services::AdError&) override {
        // The error is not carried over, so the log line for a failed show has no code or message,
        // unlike the one for a failed video.
        post_([o = owner_] { o->OnShowFailed(); });
    }
    void OnVideoFailed(const std::string&, const services::AdError& error, const services::AdCallbackInfo&) override {
        post_([o = owner_, error] { o->OnVideoFailed(error); });
    }
    void OnClicked(const std::string&, const services::AdCallbackInfo& info) override {
        post_([info] { ReportAdClick(info); });
    }
    void OnClosed(const std::string&, const services::AdCallbackInfo& info) override {
        post_([o = owner_, info] { o->OnClosed(info); });
    }

private:
    interstitialScenes* owner_;
    MainThreadRelay::Poster post_;
};

void interstitialScenes::Awake() {
    ads_ = AdServiceOf(world(), kTypeName);
    relay_ = std::make_unique<MainThreadRelay>(world().mainThread());
    listener_ = std::make_shared<Listener>(*this, relay_->poster());
}

void interstitialScenes::OnDestroy() { relay_->Close(); }

void interstitialScenes::loadInterstitialAd() {
    if (ads_ == nullptr) return;
    // Registered again at every load, and before it, so the answer has a listener to go to.
    ads_->SetInterstitialListener(listener_);
    ads_->LoadInterstitial(mPlacementId_interstitial_all);
}

// Does not ask isReady itself; that check is left to the caller.
void interstitialScenes::showInterstitialAd() {
    if (ads_ != nullptr) ads_->ShowInterstitial(mPlacementId_interstitial_all);
}

// Loaded is not enough: with another full-screen ad on screen (a rewarded video) the show would
// fail, after the level change had already recorded "Interstitial_begin", and no end would follow.
bool interstitialScenes::isReady() const {
    return ads_ != nullptr && ads_->IsInterstitialReady(mPlacementId_interstitial_all) && !ads_->IsShowingFullScreenAd();
}

void interstitialScenes::OnLoaded() {
    DebugTool::Log("Developer callback onInterstitialAdLoad :" + mPlacementId_interstitial_all);
}

// Retries straight away, so one failed load does not leave the placement empty until the game asks
// again.
void interstitialScenes::OnLoadFailed(const services::AdError& error) {
    loadInterstitialAd();
    engine::Log::Info("Developer callback onInterstitialAdLoadFail :" + mPlacementId_interstitial_all +
                      "--code:" + std::to_string(error.Number()) + "--msg:" + error.message);
}

// The next load is requested before the bridge is told, so whatever the game does on "1" finds it
// already asked for. Without a bridge the result is dropped, but the load still happens.
void interstitialScenes::OnClosed(const services::AdCallbackInfo& info) {
    loadInterstitialAd();
    if (GameBridge* bridge = BridgeFor("an interstitial's close")) bridge->InserComplete("1");
    DebugTool::Log("Developer callback onInterstitialAdClose :" + mPlacementId_interstitial_all + "->" +
                   info.ToJson());
}

// Shares the code "2" with OnShowFailed, so the bridge cannot tell the two failures apart; only
// the log lines differ.
void interstitialScenes::OnVideoFailed(const services::AdError& error) {
    loadInterstitialAd();
    if (GameBridge* bridge = BridgeFor("an interstitial's failure")) bridge->InserComplete("2");
    DebugTool::Log("Developer callback onInterstitialAdFailedToPlayVideo :" + mPlacementId_interstitial_all +
                   "--code:" + std::to_string(error.Number()) + "--msg:" + error.message);
}

// Reports an end although the ad never appeared, so a game waiting on InserComplete gets its
// answer here too.
void interstitialScenes::OnShowFailed() {
    loadInterstitialAd();
    if (GameBridge* bridge = BridgeFor("an interstitial's failure")) bridge->InserComplete("2");
    DebugTool::Log("Developer callback onInterstitialAdFailedToShow :" + mPlacementId_interstitial_all);
}

}  // namespace quorvin
