// The bridge's life, its properties and the availability answers.
#include "bridge/GameBridge.h"

#include "bridge/AdsManager.h"
#include "bridge/MainThread.h"
#include "bridge/SDK_Event.h"
#include "data/DebugTool.h"
#include "data/GameData.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace quorvin {

void GameBridge::Fields(engine::FieldList& fields) {
    fields.Add("isTest", isTest);
    fields.Add("sDK_Event", sDK_Event);
    fields.Add("homeScreen_ads", homeScreen_ads);
    fields.Add("channelList", channelList);
    fields.Add("channelIndex", channelIndex);
}

void GameBridge::Awake() {
    vedioBackType = CallBackType::None;
    // The bridge that wakes last becomes the instance. OnDestroy clears the pointer only if it
    // still refers to the dying bridge, so an older one cannot unregister a newer one.
    instance = this;
    if (!isTest) engine::SceneManager::DontDestroyOnLoad(node());
}

void GameBridge::Start() {
    // Without GameData the switches keep their defaults: advertisements on, debug off.
    if (GameData* data = Data("reading the advertisement and debug switches")) {
        isCanPlayAds = data->IsCanPlayADS();
        isDebug = data->isDebugVersion;
        DebugTool::isNeedPopLog = isDebug;
    }
    ReportChannelProblem();
    // Desktop runs simulate advertisements and never call the adapter, so a missing one matters on
    // phones only.
    if (IsMobile() && homeScreen_ads == nullptr) {
        engine::Log::Error("GameBridge: homeScreen_ads is not set; no advertisement can be shown");
    }
    InitPermission();
}

void GameBridge::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool GameBridge::OnMain(std::string_view entryPoint) const { return OnMainThread(world(), entryPoint); }

GameData* GameBridge::Data(std::string_view why) {
    GameData* data = GameData::Instance();
    if (data == nullptr) engine::Log::Error("GameBridge: no GameData in the scene while " + std::string(why));
    return data;
}

bool GameBridge::IsMobile() const {
    const engine::RuntimePlatform platform = world().platform();
    return platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhone;
}

bool GameBridge::IsAndroidOS() const {
    if (!OnMain("GameBridge.IsAndroidOS")) return false;
    return world().platform() == engine::RuntimePlatform::Android;
}

std::optional<std::string> GameBridge::Channel() const {
    // With two entries the valid indices are 0 and 1. A negative index is refused before the cast
    // to an unsigned type could make it huge.
    if (channelIndex < 0 || static_cast<std::size_t>(channelIndex) >= channelList.size()) return std::nullopt;
    return channelList[static_cast<std::size_t>(channelIndex)];
}

void GameBridge::ReportChannelProblem() const {
    if (Channel()) return;
    std::string problem = channelList.empty()
                              ? std::string("channelList is empty")
                              : "channelIndex " + std::to_string(channelIndex) + " is outside channelList (" +
                                    std::to_string(channelList.size()) + " entries)";
    engine::Log::Error("GameBridge: configuration error: " + problem +
                       "; every build needs its channel (build settings QUORVIN_CHANNEL_LIST and "
                       "QUORVIN_CHANNEL_INDEX). Going on without a channel.");
}

// Listeners receive an empty string as the second argument for every kind raised through here.
void GameBridge::Raise(CallBackType type) {
    if (CallBackEvent.HasHandlers()) CallBackEvent.Raise(type, std::string());
}

void GameBridge::SetIsCanPlayAds(std::int32_t value) {
    if (!OnMain("GameBridge.IsCanPlayAds")) return;
    // The hide must come before the assignment: OnClickHideBanner returns early once isCanPlayAds
    // is 1, so storing 1 first would skip the adapter's HideBanner.
    OnClickHideBanner();
    isCanPlayAds = value;
    // The new value already applies to this session when GameData is missing; it is just not
    // stored there.
    if (GameData* data = Data("storing the advertisement switch")) data->SetIsCanPlayADS(value);
}

std::string GameBridge::SureIsCanPlayVedio() const {
    if (!OnMain("GameBridge.SureIsCanPlayVedio")) return kFalse;
    // The same condition makes OnClickPlayVedio complete a simulated video, so "true" here always
    // leads to a result without the adapter.
    if (isDebug || isTest || !IsMobile()) return kTrue;
    if (homeScreen_ads == nullptr) return kFalse;
    return homeScreen_ads->JudgeIsCanPlayVedioAds();
}

std::string GameBridge::SureIsCanPlayInserAds() const {
    if (!OnMain("GameBridge.SureIsCanPlayInserAds")) return kFalse;
    // Debug is tested before test mode and platform, so it refuses interstitials even on desktop,
    // whereas it makes rewarded videos available.
    if (isDebug) return kFalse;
    if (isTest || !IsMobile()) return kTrue;
    GameData* data = Data("asking for an interstitial");
    if (data == nullptr) return kFalse;
    if (!data->IsCanPlayInserAds()) return kFalse;
    // A rewarded video holds interstitials back too: GrantVedio turns this flag off when a reward
    // is granted.
    if (!data->IsCanPlayRVAds()) return kFalse;
    // Any value other than 0 blocks interstitials. The level rule and the SDK's readiness are left
    // to the adapter, asked last.
    if (isCanPlayAds != 0) return kFalse;
    if (homeScreen_ads == nullptr) return kFalse;
    return homeScreen_ads->JudgeIsCanPlayInserAds();
}

}  // namespace quorvin
