/*
 * Loads the banner of one placement and shows it as soon as it arrives. loadBannerAd registers the
 * listener and asks for an ad; the listener is called on the SDK's thread and posts through the
 * relay, and on the main thread a loaded banner is shown and a failed load is tried again. Awake
 * must run first, since it finds the ad service and makes the relay and listener. OnDestroy closes
 * the relay, so work still queued cannot reach a destroyed component.
 */
#include "bridge/bannerScenes.h"

#include <algorithm>

#include "bridge/AdFormatSupport.h"
#include "bridge/PlatformServices.h"
#include "data/DebugTool.h"
#include "engine/core/World.h"
#include "services/AdService.h"

namespace quorvin {

namespace {

const std::string& Id() { return bannerScenes::mPlacementId_native_all; }

}  // namespace

// Runs on the SDK's thread: it only passes each notification over to the main thread.
class bannerScenes::Listener final : public services::BannerListener {
public:
    // The owner is a raw pointer and the ad service is handed this listener, so the pointer must
    // be followed only inside posted work, which a closed relay drops.
    Listener(bannerScenes& owner, MainThreadRelay::Poster post) : owner_(&owner), post_(std::move(post)) {}

    void OnLoaded(const std::string&) override {
        post_([o = owner_] { o->OnLoaded(); });
    }
    void OnLoadFailed(const std::string&, const services::AdError& error) override {
        // The error is captured by value because the task runs after this call, when the reference
        // may no longer be valid.
        post_([o = owner_, error] { o->OnLoadFailed(error); });
    }
    void OnImpression(const std::string&, const services::AdCallbackInfo& info) override {
        Post("Developer callback onAdImpress :", info);
    }
    void OnClicked(const std::string&, const services::AdCallbackInfo& info) override {
        Post("Developer callback onAdClick :", info);
    }
    void OnAutoRefreshed(const std::string&, const services::AdCallbackInfo& info) override {
        Post("Developer callback onAdAutoRefresh :", info);
    }
    void OnAutoRefreshFailed(const std::string&, const services::AdError& error) override {
        post_([error] {
            DebugTool::Log("Developer callback onAdAutoRefreshFail : " + Id() + "--code:" +
                           std::to_string(error.Number()) + "--msg:" + error.message);
        });
    }
    void OnCloseButtonTapped(const std::string&, const services::AdCallbackInfo& info) override {
        Post("Developer callback onAdCloseButtonTapped :", info);
    }
    void OnClosed(const std::string&) override {
        post_([] { DebugTool::Log("Developer callback onAdClose :" + Id()); });
    }

private:
    // The log switch is main-thread state, so even a log line goes over.
    void Post(const char* what, const services::AdCallbackInfo& info) {
        // The info becomes text here, so the task owns what it prints. The label is captured as a
        // bare pointer, so callers must pass string literals or text that lives as long.
        post_([what, json = info.ToJson()] { DebugTool::Log(what + Id() + "->" + json); });
    }

    bannerScenes* owner_;
    MainThreadRelay::Poster post_;
};

// A height of 1920 gives 1920 * 0.0625 = 120; 1280 gives 80, raised to 100, and 2400 gives 150,
// cut to 130. The cast drops any fraction before the clamp.
services::BannerSize bannerScenes::SizeForScreen(int screenWidthPixels, int screenHeightPixels) {
    const int height = static_cast<int>(static_cast<float>(screenHeightPixels) * 0.0625f);
    return {screenWidthPixels, std::clamp(height, 100, 130)};
}

// The ad service may be null, which is why each use of ads_ is guarded. The relay has to exist
// before the listener, which takes its poster.
void bannerScenes::Awake() {
    ads_ = AdServiceOf(world(), kTypeName);
    relay_ = std::make_unique<MainThreadRelay>(world().mainThread());
    listener_ = std::make_shared<Listener>(*this, relay_->poster());
}

void bannerScenes::Start() { FitToScreen(); }

// Afterwards the two fields hold the banner's size, not the screen's: a 1080 x 1920 screen leaves
// 1080 and 120. Without platform services they keep their old values.
void bannerScenes::FitToScreen() {
    const PlatformServices* platform = PlatformServices::Of(world());
    if (platform == nullptr) return;
    const services::BannerSize size = SizeForScreen(platform->screenWidth(), platform->screenHeight());
    screenWidth = size.width;
    screenHeight = size.height;
}

void bannerScenes::OnDestroy() { relay_->Close(); }

void bannerScenes::loadBannerAd() {
    if (ads_ == nullptr) return;
    // A load before the first frame would ask for an empty banner and fail again at every retry.
    if (screenWidth <= 0 || screenHeight <= 0) FitToScreen();
    // The listener goes in before the load, so that even a quick answer from the other thread
    // finds it.
    ads_->SetBannerListener(listener_);
    ads_->LoadBanner(Id(), services::BannerSize{screenWidth, screenHeight});
}

void bannerScenes::showBannerAd() {
    if (ads_ != nullptr) ads_->ShowBanner(Id(), services::BannerPosition::Bottom);
}

void bannerScenes::hideBannerAd() {
    if (ads_ != nullptr) ads_->HideBanner(Id());
}

void bannerScenes::reshowBannerAd() {
    if (ads_ != nullptr) ads_->ReshowBanner(Id());
}

void bannerScenes::removeBannerAd() {
    if (ads_ != nullptr) ads_->RemoveBanner(Id());
}

void bannerScenes::OnLoaded() {
    showBannerAd();
    DebugTool::Log("Developer callback onAdLoad :" + Id());
}

// Each failure starts the next load, so attempts go on until one succeeds or the component is
// destroyed; the pause between them is the time the service takes to answer.
void bannerScenes::OnLoadFailed(const services::AdError& error) {
    loadBannerAd();
    DebugTool::Log("Developer callback onAdLoadFail : : " + Id() + "--code:" + std::to_string(error.Number()) +
                   "--msg:" + error.message);
}

}  // namespace quorvin
