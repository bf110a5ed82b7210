#pragma once
// The ad adapter: starts the ad mediation SDK and drives it through the three ad-format
// components, answering the bridge's ready checks.
#include <cstdint>
#include <memory>
#include <string>

#include "bridge/BuildSettings.h"
#include "bridge/MainThread.h"
#include "engine/core/Component.h"

namespace services {
class AdService;
}

namespace quorvin {

class bannerScenes;
class interstitialScenes;
class vidoeScenes;

class AdsManager final : public engine::Component {
public:
    static constexpr const char* kTypeName = "AdsManager";
    // What the SDK is told it runs on.
    static constexpr const char* kSdkChannel = "android";

    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    // Editor references.
    bannerScenes* banner = nullptr;
    vidoeScenes* video = nullptr;
    interstitialScenes* intersAds = nullptr;
    // An interstitial is offered when LevelID - 1 is a multiple of it; at least 1.
    std::int32_t inserLevelNum = 1;

    void initSDK();
    void InitAllKindsOfAds();

    void ShowRewardedAd();
    void ShowInterstitial();
    [[nodiscard]] std::string JudgeIsCanPlayVedioAds() const;
    [[nodiscard]] std::string JudgeIsCanPlayInserAds() const;
    void ToggleBannerVisibility();
    // The banner, once shown, stays.
    void HideBanner();
    void showGDPRAuth();

protected:
    void Awake() override;
    void Start() override;
    void OnFieldsLoaded() override;
    void OnDestroy() override;

private:
    // Credentials: handed to the SDK, never logged.
    std::string appid = BuildSettings::Get().adAppId;
    std::string appKey = BuildSettings::Get().adAppKey;

    services::AdService* ads_ = nullptr;
    std::unique_ptr<MainThreadRelay> relay_;
};

}  // namespace quorvin
