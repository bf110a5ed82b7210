#pragma once
// The window's simulated ads: a full-screen overlay (the ad's kind and placement, a countdown and a
// close button) and banner strips. The ad service calls it on its worker thread; each call only
// posts to the world's main-thread queue, where the overlay is built and the player answers it.
//
//   services.presenter = app::AdOverlay::Create(app.world());
//
// The world's teardown detaches it: after that, calls from a late worker do nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "services/AdPresenter.h"

namespace engine {
class World;
}

namespace app {

class AdOverlay final : public services::AdPresenter {
public:
    // Node names, for scripted taps (--input {"tap": "AdClose"}) and tests.
    static constexpr const char* kScreenName = "AdOverlay";
    static constexpr const char* kPanelName = "AdPanel";
    static constexpr const char* kCountdownName = "AdCountdown";
    static constexpr const char* kCloseName = "AdClose";
    static constexpr const char* kBannerRootName = "AdBannerLayer";
    static constexpr const char* kBannerName = "AdBanner";
    static constexpr const char* kBannerCloseName = "AdBannerClose";

    // Above every canvas the game authors, so that an ad covers the HUD and takes every press;
    // a banner sits above the game too, under a full-screen ad.
    static constexpr std::int32_t kSortingOrder = 30000;
    static constexpr std::int32_t kBannerSortingOrder = 29000;

    // `displayOnly` (headless runs): the ads are drawn, but the service's simulated player decides
    // how each ends, and the service takes it away.
    [[nodiscard]] static std::shared_ptr<AdOverlay> Create(engine::World& world, bool displayOnly = false);

    void Present(const services::AdPresentation& ad, services::AdPresentationReply reply) override;
    void ShowBanner(const services::BannerPresentation& banner, services::BannerReply reply) override;
    void HideBanner(const std::string& placementId) override;
    [[nodiscard]] bool displayOnly() const override { return displayOnly_; }
    void Dismiss(const std::string& placementId) override;

    // Nothing is posted to the world any more. Safe from any thread, more than once.
    void Detach();
    [[nodiscard]] bool attached() const;

private:
    struct Key {};

public:
    AdOverlay(Key, engine::World& world, bool displayOnly) : world_(&world), displayOnly_(displayOnly) {}

private:
    // Runs `build` on the main thread at the next frame, if the world is still there.
    void Post(std::function<void(engine::World&)> build);

    mutable std::mutex mutex_;
    engine::World* world_ = nullptr;  // null once detached
    bool displayOnly_ = false;
};

}  // namespace app
