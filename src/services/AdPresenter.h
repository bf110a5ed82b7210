#pragma once
// How a host (the game window) puts the simulated ads on screen. Without a presenter, or with one
// that only displays, the ad service plays the simulated player: a full-screen ad completes by
// itself after its length (or closes early), and a banner's clicks are simulated too.
#include <functional>
#include <string>

#include "services/AdTypes.h"

namespace services {

struct AdPresentation {
    AdFormat format = AdFormat::Interstitial;
    std::string placementId;
    double lengthSeconds = 0.0;  // the countdown
    bool rewarded = false;       // closing before the countdown ends forfeits the reward
};

// The presenter's answers. Safe to call from any thread, more than once (only the first
// finish counts), and after the service is gone (then they do nothing).
struct AdPresentationReply {
    std::function<void()> clicked;
    // closedByUser: the close button was pressed before the countdown ran out.
    std::function<void(bool closedByUser)> finished;
};

struct BannerPresentation {
    std::string placementId;
    BannerSize size;
    BannerPosition position = BannerPosition::Bottom;
};

struct BannerReply {
    std::function<void()> clicked;
    std::function<void()> closeTapped;
};

class AdPresenter {
public:
    virtual ~AdPresenter() = default;

    // All three are called on the service's worker thread and must return at once: the host
    // passes them to its own thread and answers through the reply later.
    // An overlay with the countdown and a close button.
    virtual void Present(const AdPresentation& ad, AdPresentationReply reply) = 0;
    virtual void ShowBanner(const BannerPresentation& banner, BannerReply reply) = 0;
    virtual void HideBanner(const std::string& placementId) = 0;

    // A presenter that only shows (a headless run's captures): the simulated player still decides
    // when a full-screen ad ends, clicks and closes, on the service's clock, and the service takes
    // the ad off screen with Dismiss. Its replies still count if they come first.
    [[nodiscard]] virtual bool displayOnly() const { return false; }
    // The full-screen ad of this placement is over (called on the service's worker thread).
    virtual void Dismiss(const std::string& /*placementId*/) {}
};

}  // namespace services
