#pragma once
// The banner format: loads the banner of its placement at a size fitted to the screen and shows
// it at the bottom once loaded; the SDK's notifications are handled on the main thread.
#include <cstdint>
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

class bannerScenes final : public engine::Component {
public:
    static constexpr const char* kTypeName = "bannerScenes";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

    static inline const std::string mPlacementId_native_all = BuildSettings::Get().bannerPlacementId;

    // The banner for a screen: its full width, and a sixteenth of its height kept within 100..130.
    [[nodiscard]] static services::BannerSize SizeForScreen(int screenWidthPixels, int screenHeightPixels);

    void loadBannerAd();
    void showBannerAd();
    void hideBannerAd();
    void reshowBannerAd();
    void removeBannerAd();

    std::int32_t screenWidth = 0;   // pixels, set when first active
    std::int32_t screenHeight = 0;  // pixels, set when first active

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    class Listener;

    void FitToScreen();

    // Main thread, in the order the SDK reported.
    void OnLoaded();
    void OnLoadFailed(const services::AdError& error);

    services::AdService* ads_ = nullptr;
    std::unique_ptr<MainThreadRelay> relay_;
    std::shared_ptr<Listener> listener_;
};

}  // namespace quorvin
