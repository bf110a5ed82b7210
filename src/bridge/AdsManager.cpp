/*
 * Starts the ad SDK once the scene runs and passes the bridge's show requests and ready checks to
 * the video, interstitial and banner components. Awake fetches the service and creates the relay,
 * which initSDK needs because it takes a poster from it. Start then initialises the SDK and asks
 * for the first video and interstitial without waiting for the SDK's answer. Ready checks return
 * the bridge's "true" or "false" strings, and a component that is not set counts as not ready.
 */
#include "bridge/AdsManager.h"

#include "bridge/AdFormatSupport.h"
#include "bridge/GameBridge.h"
#include "bridge/MainThread.h"
#include "bridge/bannerScenes.h"
#include "bridge/interstitialScenes.h"
#include "bridge/vidoeScenes.h"
#include "data/DebugTool.h"
#include "data/GameData.h"
#include "data/Saturating.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "services/AdService.h"

namespace quorvin {

void AdsManager::Fields(engine::FieldList& fields) {
    fields.Add("banner", banner);
    fields.Add("video", video);
    fields.Add("intersAds", intersAds);
    fields.Add("inserLevelNum", inserLevelNum);
}

void AdsManager::OnFieldsLoaded() {
    // The value is a divisor in JudgeIsCanPlayInserAds, where 0 would be a division by zero. A
    // loaded 0 or -3 becomes 1, which lets the level rule pass at every level.
    if (inserLevelNum < 1) {
        engine::Log::Error("AdsManager.inserLevelNum must be at least 1, not " + std::to_string(inserLevelNum) +
                           "; 1 is used");
        inserLevelNum = 1;
    }
}

void AdsManager::Awake() {
    ads_ = AdServiceOf(world(), kTypeName);
    relay_ = std::make_unique<MainThreadRelay>(world().mainThread());
}

void AdsManager::Start() {
    initSDK();
    InitAllKindsOfAds();
}

// SDK results still queued or arriving after this are dropped when their turn comes on the main
// thread.
void AdsManager::OnDestroy() { relay_->Close(); }

void AdsManager::initSDK() {
    DebugTool::Log("Developer init sdk");
    if (ads_ == nullptr) return;
    services::AdInitConfig config;
    config.appId = appid;
    config.appKey = appKey;
    config.channel = kSdkChannel;
    // A missing channel is the bridge's to report; the SDK goes on without a sub-channel.
    if (const GameBridge* bridge = GameBridge::Instance()) config.subChannel = bridge->Channel().value_or("");
    ads_->SetDebugLog(false);
    // The callback holds a poster rather than this component, so it may arrive after the component
    // is gone. The inner lambda copies message because the reference may not outlive the callback.
    ads_->Init(config, [post = relay_->poster()](bool ok, const std::string& message) {
        post([ok, message] {
            if (ok) {
                DebugTool::Log("Developer Develop callback SDK initSuccess");
            } else {
                DebugTool::Log("Developer callback SDK initFail:" + message);
            }
        });
    });
}

void AdsManager::InitAllKindsOfAds() {
    // The banner is not preloaded here; its load starts in ToggleBannerVisibility.
    if (video != nullptr) video->loadVideo();
    if (intersAds != nullptr) intersAds->loadInterstitialAd();
}

void AdsManager::ShowRewardedAd() {
    if (!OnMainThread(world(), "AdsManager.ShowRewardedAd")) return;
    if (video == nullptr) {
        engine::Log::Error("AdsManager: video is not set; the rewarded video is not shown");
        return;
    }
    video->showVideo();
}

void AdsManager::ShowInterstitial() {
    if (!OnMainThread(world(), "AdsManager.ShowInterstitial")) return;
    if (intersAds == nullptr) {
        engine::Log::Error("AdsManager: intersAds is not set; the interstitial is not shown");
        return;
    }
    intersAds->showInterstitialAd();
}

std::string AdsManager::JudgeIsCanPlayVedioAds() const {
    return video != nullptr && video->isReady() ? GameBridge::kTrue : GameBridge::kFalse;
}

std::string AdsManager::JudgeIsCanPlayInserAds() const {
    const GameData* data = GameData::Instance();
    if (data == nullptr) return GameBridge::kFalse;
    // Checked again because the field is public and can change after loading. With 3, LevelID 7
    // passes (6 % 3 is 0) and LevelID 8 does not (7 % 3 is 1). LevelID 1 passes for every setting,
    // since 0 is a multiple of any number.
    const std::int32_t every = inserLevelNum < 1 ? 1 : inserLevelNum;
    // The level rule comes first: the SDK is not asked when it fails.
    if (SaturatingAdd(data->LevelID(), -1) % every != 0) return GameBridge::kFalse;
    return intersAds != nullptr && intersAds->isReady() ? GameBridge::kTrue : GameBridge::kFalse;
}

void AdsManager::ToggleBannerVisibility() {
    if (!OnMainThread(world(), "AdsManager.ToggleBannerVisibility")) return;
    if (banner == nullptr) {
        engine::Log::Error("AdsManager: banner is not set; the banner is not shown");
        return;
    }
    banner->loadBannerAd();
}

void AdsManager::HideBanner() {}

void AdsManager::showGDPRAuth() {
    engine::Log::Info("Developer showGDPRAuth");
    // The user's answer is discarded here; the empty callback only fills the parameter.
    if (ads_ != nullptr) ads_->ShowConsentDialog([](services::ConsentStatus, bool) {});
}

}  // namespace quorvin
