#pragma once
// The interstitial format: loads, shows and checks the interstitial of its placement, and turns
// the SDK's notifications into the bridge's result codes.
#include <string>

#include "bridge/BuildSettings.h"
#include "bridge/FullScreenAd.h"

namespace quorvin {

class interstitialScenes final : public FullScreenAd {
public:
    static constexpr const char* kTypeName = "interstitialScenes";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

    static inline const std::string mPlacementId_interstitial_all = BuildSettings::Get().interstitialPlacementId;

    interstitialScenes() : FullScreenAd(services::AdFormat::Interstitial, mPlacementId_interstitial_all) {}

    void loadInterstitialAd() { LoadAd(); }
    void showInterstitialAd() { ShowAd(); }
    [[nodiscard]] bool isReady() const { return IsAdReady(); }

private:
    void OnLoaded() override;
    void OnLoadFailed(const services::AdError& error) override;
    void OnPlayFailed(const services::AdError& error) override;
    void OnClosed(const services::AdCallbackInfo& info) override;
    void OnShowFailed() override;
};

}  // namespace quorvin
