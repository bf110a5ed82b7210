#pragma once
// The desktop stand-in of the ad mediation SDK: rewarded videos, interstitials and banners by
// placement id, filled by simulated networks after a latency, and a consent dialog. Every
// notification arrives on the service's worker thread. Thread-safe; after the destructor returns
// no listener, callback or presenter is called again.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "services/AdListeners.h"
#include "services/AdPresenter.h"
#include "services/AdTypes.h"
#include "services/Clock.h"
#include "services/SeededRandom.h"
#include "services/Secret.h"
#include "services/ServiceLog.h"
#include "services/Worker.h"

namespace services {

class AdService {
public:
    using InitCallback = std::function<void(bool ok, const std::string& message)>;
    // askedNow: the dialog was shown for this request; false when an earlier answer stood.
    using ConsentCallback = std::function<void(ConsentStatus status, bool askedNow)>;

    // Throws std::invalid_argument when simulation.Validate() fails; values that come from the
    // user should be validated first. A null clock means the real one.
    explicit AdService(AdSimulation simulation = {}, std::shared_ptr<const Clock> clock = nullptr, LogSink sink = {});
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // Answers after the latency. Loads and shows are accepted from the call on.
    void Init(const AdInitConfig& config, InitCallback done);
    [[nodiscard]] bool IsInitialised() const;
    void SetDebugLog(bool on) { log_.SetVerbose(on); }
    void SetLogSink(LogSink sink) { log_.SetSink(std::move(sink)); }
    // Null (the default): headless.
    void SetPresenter(std::shared_ptr<AdPresenter> presenter);

    void SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener> listener);
    void LoadRewardedVideo(const std::string& placementId);
    // The full-screen ready checks answer false while any full-screen ad is on screen.
    [[nodiscard]] bool IsRewardedVideoReady(const std::string& placementId) const;
    void ShowRewardedVideo(const std::string& placementId);

    void SetInterstitialListener(std::shared_ptr<InterstitialListener> listener);
    void LoadInterstitial(const std::string& placementId);
    [[nodiscard]] bool IsInterstitialReady(const std::string& placementId) const;
    void ShowInterstitial(const std::string& placementId);

    void SetBannerListener(std::shared_ptr<BannerListener> listener);
    void LoadBanner(const std::string& placementId, BannerSize size);
    [[nodiscard]] bool IsBannerReady(const std::string& placementId) const;
    // A banner that has not loaded is not shown (logged as a warning).
    void ShowBanner(const std::string& placementId, BannerPosition position);
    void HideBanner(const std::string& placementId);
    // Shows a hidden banner again where it was.
    void ReshowBanner(const std::string& placementId);
    // Takes the banner away, loaded or loading; a loaded one reports OnClosed.
    void RemoveBanner(const std::string& placementId);
    [[nodiscard]] bool IsBannerVisible(const std::string& placementId) const;

    // Asks once per service; later requests answer what was chosen.
    void ShowConsentDialog(ConsentCallback done);
    [[nodiscard]] ConsentStatus Consent() const;

    [[nodiscard]] bool IsShowingFullScreenAd() const;

    // For tests: until nothing is due at the clock's present time (see Worker::WaitIdle).
    void WaitIdle() { worker_.WaitIdle(); }

private:
    enum class SlotState { Empty, Loading, Ready };
    struct Slot {
        SlotState state = SlotState::Empty;
        AdCallbackInfo ad;  // the filled ad, once ready
        BannerSize size;
        bool lastLoadFailed = false;
        BannerPosition position = BannerPosition::Bottom;
        bool visible = false;
        bool everShown = false;
        double shownAt = 0.0;
        std::uint64_t generation = 0;  // banners: a hide or a new show ends the old timers
    };
    using SlotKey = std::pair<AdFormat, std::string>;

    // The full-screen ad on screen, with the dice already cast for it.
    struct Show {
        std::uint64_t id = 0;
        AdFormat format = AdFormat::Interstitial;
        AdCallbackInfo ad;
        double startedAt = 0.0;  // the clock when Show was called: the countdown runs from here
        bool closesEarly = false;
        double closeAfterSeconds = 0.0;
        bool clicks = false;
    };

    // Handed to presenter replies; cut by the destructor so a late reply does nothing.
    struct ReplyGate {
        std::mutex mutex;
        AdService* service = nullptr;
    };

    // AdService.cpp
    void Load(AdFormat format, const std::string& placementId, BannerSize size);
    void FinishLoad(AdFormat format, const std::string& placementId, bool filled, int networkFirmId);
    void NotifyLoaded(AdFormat format, const std::string& placementId) const;
    void NotifyLoadFailed(AdFormat format, const std::string& placementId, const AdError& error) const;
    [[nodiscard]] bool IsReady(AdFormat format, const std::string& placementId) const;
    [[nodiscard]] AdCallbackInfo MakeInfoLocked(const std::string& placementId, int networkFirmId) const;
    [[nodiscard]] int PickNetworkLocked();
    [[nodiscard]] std::string NextShowIdLocked();
    [[nodiscard]] std::shared_ptr<AdPresenter> Presenter() const;
    // Without a presenter, or with one that only displays, the simulated player ends, clicks and
    // closes the ads on the service's clock.
    [[nodiscard]] static bool SimulatedPlayerDrives(const AdPresenter* presenter);
    void NotifyRewarded(const std::function<void(RewardedVideoListener&)>& call) const;
    void NotifyInterstitial(const std::function<void(InterstitialListener&)>& call) const;
    void NotifyBanner(const std::function<void(BannerListener&)>& call) const;

    // AdService_fullscreen.cpp
    void ShowFullScreen(AdFormat format, const std::string& placementId);
    void NotifyShowFailed(AdFormat format, const std::string& placementId, const AdError& error,
                          const AdCallbackInfo& info) const;
    void BeginShow(std::uint64_t showId);
    void ClickShow(std::uint64_t showId);
    void FinishShow(std::uint64_t showId, bool closedEarly);
    [[nodiscard]] AdPresentationReply MakeReply(std::uint64_t showId) const;

    // AdService_banner.cpp
    void BannerAppeared(const std::string& placementId, std::uint64_t generation, bool clicks);
    void BannerClicked(const std::string& placementId, std::uint64_t generation);
    void BannerCloseTapped(const std::string& placementId, std::uint64_t generation);
    void RefreshBanner(const std::string& placementId, std::uint64_t generation, double due);
    [[nodiscard]] std::optional<AdCallbackInfo> VisibleBannerInfo(const std::string& placementId,
                                                                  std::uint64_t generation) const;
    [[nodiscard]] BannerReply MakeBannerReply(const std::string& placementId, std::uint64_t generation) const;

    const AdSimulation sim_;
    ServiceLog log_;
    std::shared_ptr<const Clock> clock_;
    std::shared_ptr<ReplyGate> gate_ = std::make_shared<ReplyGate>();
    mutable std::mutex mutex_;
    SeededRandom random_;
    bool initialised_ = false;
    Secret appId_;
    Secret appKey_;
    std::string channel_;
    std::string subChannel_;
    std::shared_ptr<RewardedVideoListener> rewardedListener_;
    std::shared_ptr<InterstitialListener> interstitialListener_;
    std::shared_ptr<BannerListener> bannerListener_;
    std::shared_ptr<AdPresenter> presenter_;
    std::map<SlotKey, Slot> slots_;
    std::optional<Show> showing_;
    ConsentStatus consent_ = ConsentStatus::Unknown;
    std::uint64_t nextShowId_ = 1;
    Worker worker_;  // last: it stops before anything it may touch goes
};

}  // namespace services
