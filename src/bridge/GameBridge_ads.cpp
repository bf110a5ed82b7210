// Rewarded videos, interstitials and the banner: showing them and turning results into callbacks.
#include "bridge/AdsManager.h"
#include "bridge/GameBridge.h"
#include "bridge/SDK_Event.h"
#include "data/GameData.h"
#include "data/Saturating.h"
#include "engine/core/Log.h"

namespace quorvin {

void GameBridge::OnClickPlayVedio() {
    if (!OnMain("GameBridge.OnClickPlayVedio")) return;
    // Clears what an earlier video left. One closed without a reward leaves 1, and the next
    // video's first report would then reach 2 and grant too early.
    vedioJudgeNum = 0;
    if (isDebug || isTest || !IsMobile()) {
        // Simulates a fully watched video: the reward makes the count 1, the close makes it 2, and
        // the grant follows within this call.
        VedioComplete("0");
        VedioComplete("1");
        return;
    }
    Raise(CallBackType::ShowADS);
    if (homeScreen_ads == nullptr) {
        engine::Log::Error("GameBridge: homeScreen_ads is not set; the rewarded video is not shown");
        return;
    }
    homeScreen_ads->ShowRewardedAd();
}

void GameBridge::VedioComplete(const std::string& vedioInfo) {
    if (!OnMain("GameBridge.VedioComplete")) return;
    // Without a listener nobody could use the reward, so nothing is counted or cooled down.
    if (!CallBackEvent.HasHandlers()) return;
    // Reward and close may come in either order, and whichever brings the count to 2 grants. With
    // "1" first, the close makes 1 and the later "0" makes 2. Testing for exactly 2 keeps a third
    // report, which makes 3, from granting again.
    if (vedioInfo == "0") {
        ++vedioJudgeNum;
        if (vedioJudgeNum == 2) GrantVedio();
    } else if (vedioInfo == "1") {
        Raise(CallBackType::ClothADS);
        ++vedioJudgeNum;
        Raise(CallBackType::VedioClosed);
        if (vedioJudgeNum == 2) GrantVedio();
    } else if (vedioInfo == "2") {
        // A failure leaves the count alone and starts no cool-down.
        Raise(CallBackType::ClothADS);
        Raise(CallBackType::VedioNoLoaded);
    }
}

// Both the reward and the close have been reported.
void GameBridge::GrantVedio() {
    // Missing game data costs only the cool-down; the reward callback is still raised.
    if (GameData* data = Data("starting the rewarded-video cool-down")) data->SetIsCanPlayRVAds(false);
    Raise(vedioBackType);
}

void GameBridge::OnClickPlayInserAd() {
    if (!OnMain("GameBridge.OnClickPlayInserAd")) return;
    if (!isDebug && !isTest) {
        if (IsMobile()) {
            Raise(CallBackType::ShowADS);
            if (homeScreen_ads == nullptr) {
                engine::Log::Error("GameBridge: homeScreen_ads is not set; the interstitial is not shown");
                return;
            }
            homeScreen_ads->ShowInterstitial();
            // On a phone the outcome comes later as a separate InserComplete call; falling through
            // would report a close at once.
            return;
        }
        engine::Log::Info("play Inser");
    }
    InserComplete("1");
}

void GameBridge::InserComplete(const std::string& inserInfo) {
    if (!OnMain("GameBridge.InserComplete")) return;
    if (!CallBackEvent.HasHandlers() || inserInfo == "0") return;
    if (inserInfo == "1") {
        GameData* data = Data("starting the interstitial cool-down");
        // The cool-down starts before the callbacks, so handlers already find interstitials
        // switched off.
        if (data != nullptr) data->SetIsCanPlayInserAds(false);
        Raise(inserType);
        Raise(CallBackType::ClothADS);
        if (sDK_Event == nullptr) {
            engine::Log::Error("GameBridge: sDK_Event is not set; \"Interstitial_end\" is not sent");
        } else if (data != nullptr) {
            // LevelID is read after the handlers ran, so a level change they make counts: 8 by now
            // is sent as 7. The saturating add keeps the lowest integer from overflowing.
            sDK_Event->Mission_Custom(AnalyticsEvent::InterstitialEnd, SaturatingAdd(data->LevelID(), -1), -1);
        }
    } else if (inserInfo == "2") {
        // No cool-down: the next level change may try again.
        Raise(inserType);
    }
}

void GameBridge::OnClickShowBanner() {
    if (!OnMain("GameBridge.OnClickShowBanner")) return;
    if (isTest || isCanPlayAds == 1) return;
    if (!IsMobile()) {
        engine::Log::Info("show banner");
        return;
    }
    if (homeScreen_ads == nullptr) {
        engine::Log::Error("GameBridge: homeScreen_ads is not set; the banner is not shown");
        return;
    }
    homeScreen_ads->ToggleBannerVisibility();
}

void GameBridge::OnClickHideBanner() {
    if (!OnMain("GameBridge.OnClickHideBanner")) return;
    // Once the switch is 1 a hide request is turned away, so whoever sets it must hide the banner
    // beforehand.
    if (isCanPlayAds == 1) return;
    if (!IsMobile()) {
        engine::Log::Info("hide bannaer");
        return;
    }
    if (homeScreen_ads != nullptr) homeScreen_ads->HideBanner();
}

}  // namespace quorvin
