#pragma once
// The rewarded-video format: loads, shows and checks the rewarded video of its placement, and
// turns the SDK's notifications into the bridge's result codes on the main thread.
#include <memory>
#include <string>

#include "bridge/BuildSettings.h"
#include "bridge/MainThread.h"
#include "engine/core/Component.h"
#include "services/AdTypes.h"

namespace services {
class AdService;
}

namespace quorvin {

class vidoeScenes final : public engine::Component {
public:
    static constexpr const char* kTypeName = "vidoeScenes";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

    static inline const std::string mPlacementId_rewardvideo_all = BuildSettings::Get().rewardedPlacementId;

    void loadVideo();
    void showVideo();
    [[nodiscard]] bool isReady() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    class Listener;

    // Main thread, in the order the SDK reported.
    void OnLoaded();
    void OnLoadFailed(const services::AdError& error);
    void OnPlayFailed(const services::AdError& error);
    void OnClosed();
    void OnReward();

    services::AdService* ads_ = nullptr;
    std::unique_ptr<MainThreadRelay> relay_;
    std::shared_ptr<Listener> listener_;
};

}  // namespace quorvin
