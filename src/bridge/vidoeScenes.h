#pragma once
// The rewarded-video format: loads, shows and checks the rewarded video of its placement, and
// turns the SDK's notifications into the bridge's result codes.
#include <string>

#include "bridge/BuildSettings.h"
#include "bridge/FullScreenAd.h"

namespace quorvin {

class vidoeScenes final : public FullScreenAd {
public:
    static constexpr const char* kTypeName = "vidoeScenes";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

    static inline const std::string mPlacementId_rewardvideo_all = BuildSettings::Get().rewardedPlacementId;

    vidoeScenes() : FullScreenAd(services::AdFormat::RewardedVideo, mPlacementId_rewardvideo_all) {}

    void loadVideo();
    void showVideo();
    [[nodiscard]] bool isReady() const { return IsAdReady(); }

private:
    void OnLoaded() override;
    void OnLoadFailed(const services::AdError& error) override;
    void OnPlayFailed(const services::AdError& error) override;
    void OnClosed(const services::AdCallbackInfo& info) override;
    void OnReward() override;
};

}  // namespace quorvin
