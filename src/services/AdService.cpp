/*
 * Simulates an ad service: it keeps one slot per format and placement, and answers loads,
 * initialisation and consent through a worker. Load marks the slot as loading, draws the outcome
 * and schedules FinishLoad, which settles the slot and then tells that format's listener. Loads
 * fail until Init has succeeded. The mutex guards slots, listeners, presenter, consent and the
 * random draws; it is released before listeners are called or anything is logged, because either
 * may call back into the service.
 */
#include "services/AdService.h"

#include <random>
#include <stdexcept>

namespace services {

namespace {

// Runs while the members are being initialised, so invalid settings make the constructor throw and
// no service comes into being.
AdSimulation Validated(AdSimulation simulation) {
    if (const std::string problem = simulation.Validate(); !problem.empty()) {
        throw std::invalid_argument("ad simulation: " + problem);
    }
    return simulation;
}

// A given seed makes the draws repeatable from run to run; without one, each service takes its
// seed from the system's entropy.
std::uint32_t SeedOf(const AdSimulation& simulation) {
    if (simulation.seed) return *simulation.seed;
    std::random_device entropy;
    return entropy();
}

}  // namespace

// random_ reads sim_ and worker_ takes clock_, so those two must be declared earlier in the class:
// members are initialised in declaration order, not in the order of this list. A null clock is
// replaced by a SteadyClock.
AdService::AdService(AdSimulation simulation, std::shared_ptr<const Clock> clock, LogSink sink)
    : sim_(Validated(std::move(simulation))),
      log_("ads", std::move(sink)),
      clock_(clock ? std::move(clock) : std::make_shared<SteadyClock>()),
      random_(SeedOf(sim_)),
      worker_(clock_, Worker::AtStop::Drop, [this](const std::string& message) { log_.Error(message); }) {
    std::lock_guard lock(gate_->mutex);
    gate_->service = this;
}

AdService::~AdService() {
    {
        // Waits for a reply in progress; later ones find the gate closed.
        std::lock_guard lock(gate_->mutex);
        gate_->service = nullptr;
    }
    // Stopped in the body, while the members still exist, because the worker's tasks capture
    // `this` and use them.
    worker_.Stop();
}

// A failed Init stores nothing, so it can be tried again. The id is checked first, so when both
// strings are empty only the id is reported.
void AdService::Init(const AdInitConfig& config, InitCallback done) {
    std::string problem;
    bool again = false;
    {
        std::lock_guard lock(mutex_);
        if (initialised_) {
            // A second Init keeps the first configuration and succeeds, as the real SDK does.
            again = true;
        } else if (config.appId.empty()) {
            problem = "the app id is empty";
        } else if (config.appKey.empty()) {
            problem = "the app key is empty";
        } else {
            initialised_ = true;
            appId_ = Secret(config.appId);
            appKey_ = Secret(config.appKey);
            channel_ = config.channel;
            subChannel_ = config.subChannel;
        }
    }
    // Logged outside the lock: a sink may well call back in.
    if (again) {
        log_.Info("init: already initialised; the first configuration stands");
    } else if (problem.empty()) {
        // Reads the config argument instead of channel_ and subChannel_, which would need the lock
        // again. Neither id nor key is logged.
        log_.Info("init: channel \"" + config.channel + "\", sub-channel \"" + config.subChannel + "\"");
    } else {
        log_.Warning("init failed: " + problem);
    }
    // An empty problem means success, which also covers a repeated Init. The callback comes after
    // the simulated latency in every case, and an empty one is skipped.
    worker_.PostAfter(sim_.latencySeconds, [done = std::move(done), problem] {
        if (done) done(problem.empty(), problem);
    });
}

bool AdService::IsInitialised() const {
    std::lock_guard lock(mutex_);
    return initialised_;
}

void AdService::SetPresenter(std::shared_ptr<AdPresenter> presenter) {
    std::lock_guard lock(mutex_);
    presenter_ = std::move(presenter);
}

// Returns a shared copy, so a caller can go on using the presenter without the lock even if
// SetPresenter replaces it meanwhile.
std::shared_ptr<AdPresenter> AdService::Presenter() const {
    std::lock_guard lock(mutex_);
    return presenter_;
}

bool AdService::SimulatedPlayerDrives(const AdPresenter* presenter) {
    return presenter == nullptr || presenter->displayOnly();
}

// The listener is looked up when a notification is delivered, so a replacement also receives
// answers to loads begun earlier, and null silences the format.
void AdService::SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener> listener) {
    std::lock_guard lock(mutex_);
    rewardedListener_ = std::move(listener);
}

void AdService::SetInterstitialListener(std::shared_ptr<InterstitialListener> listener) {
    std::lock_guard lock(mutex_);
    interstitialListener_ = std::move(listener);
}

void AdService::SetBannerListener(std::shared_ptr<BannerListener> listener) {
    std::lock_guard lock(mutex_);
    bannerListener_ = std::move(listener);
}

void AdService::LoadRewardedVideo(const std::string& placementId) {
    Load(AdFormat::RewardedVideo, placementId, {});
}

void AdService::LoadInterstitial(const std::string& placementId) { Load(AdFormat::Interstitial, placementId, {}); }

void AdService::LoadBanner(const std::string& placementId, BannerSize size) {
    // Rejected before any slot is touched, and ahead of the check for Init. A size of 0x50 is
    // reported through the listener from the worker, like other load failures.
    if (size.width <= 0 || size.height <= 0) {
        const AdError error{AdErrorCode::InvalidRequest, "banner size must be positive, not " +
                                                             std::to_string(size.width) + "x" +
                                                             std::to_string(size.height)};
        worker_.Post([this, placementId, error] { NotifyLoadFailed(AdFormat::Banner, placementId, error); });
        return;
    }
    Load(AdFormat::Banner, placementId, size);
}

bool AdService::IsRewardedVideoReady(const std::string& placementId) const {
    return IsReady(AdFormat::RewardedVideo, placementId);
}

bool AdService::IsInterstitialReady(const std::string& placementId) const {
    return IsReady(AdFormat::Interstitial, placementId);
}

bool AdService::IsBannerReady(const std::string& placementId) const { return IsReady(AdFormat::Banner, placementId); }

bool AdService::IsReady(AdFormat format, const std::string& placementId) const {
    std::lock_guard lock(mutex_);
    // One full-screen ad at a time: while one is on screen a show of another would fail, so none
    // reports ready (a banner shows beside it).
    if (showing_ && format != AdFormat::Banner) return false;
    // Uses find, not operator[], so that asking about an unknown placement creates no slot.
    const auto it = slots_.find({format, placementId});
    return it != slots_.end() && it->second.state == SlotState::Ready;
}

// The outcome reaches the caller through the listener. A repeat while the slot is loading gets no
// answer of its own: the pending one serves both.
void AdService::Load(AdFormat format, const std::string& placementId, BannerSize size) {
    // Posts the failure because it is called with mutex_ held, and the notify functions lock
    // mutex_ themselves. The task captures copies, since it may run after Load has returned.
    const auto fail = [&](AdErrorCode code, std::string message) {
        worker_.Post([this, format, placementId, error = AdError{code, std::move(message)}] {
            NotifyLoadFailed(format, placementId, error);
        });
    };
    const std::string what = "load " + std::string(ToString(format)) + " " + placementId;
    std::unique_lock lock(mutex_);
    if (!initialised_) return fail(AdErrorCode::NotInitialised, "load before Init()");
    if (placementId.empty()) return fail(AdErrorCode::InvalidRequest, "the placement id is empty");

    // The first request creates the slot. The format is part of the key, so one placement id can
    // be used in two formats without clashing.
    Slot& slot = slots_[{format, placementId}];
    if (slot.state == SlotState::Loading) {
        lock.unlock();
        log_.Info(what + ": already loading");
        return;
    }
    if (slot.state == SlotState::Ready) {
        // Still holding an ad: say so again rather than leave the caller waiting.
        worker_.Post([this, format, placementId] { NotifyLoaded(format, placementId); });
        return;
    }
    slot.state = SlotState::Loading;
    slot.size = size;
    // Fill and network are both drawn here, under the lock, rather than in FinishLoad. With a
    // fixed seed the results therefore follow the order of the Load calls, not the timing of the
    // worker.
    const bool filled = random_.Chance(sim_.fillProbability);
    const int network = PickNetworkLocked();
    // After a no-fill the longer of the two times applies: with latency 1, a retry time of 5 waits
    // 5 seconds, and one of 0.5 still waits 1.
    const double delay =
        slot.lastLoadFailed && sim_.retryAfterNoFillSeconds > sim_.latencySeconds ? sim_.retryAfterNoFillSeconds
                                                                                  : sim_.latencySeconds;
    worker_.PostAfter(delay, [this, format, placementId, filled, network] {
        FinishLoad(format, placementId, filled, network);
    });
    lock.unlock();
    log_.Info(what);
}

// Settles the slot before notifying, so a listener that asks whether the ad is ready, or loads
// again at once, meets the new state.
void AdService::FinishLoad(AdFormat format, const std::string& placementId, bool filled, int networkFirmId) {
    {
        std::lock_guard lock(mutex_);
        const auto it = slots_.find({format, placementId});
        // Removed while loading (a banner): the answer has no one to go to.
        if (it == slots_.end() || it->second.state != SlotState::Loading) return;
        // Read by the next Load to choose its delay; a fill clears it.
        it->second.lastLoadFailed = !filled;
        if (filled) {
            it->second.state = SlotState::Ready;
            it->second.ad = MakeInfoLocked(placementId, networkFirmId);
        } else {
            it->second.state = SlotState::Empty;
        }
    }
    if (filled) {
        log_.Info(std::string(ToString(format)) + " " + placementId + " loaded from network " +
                  std::to_string(networkFirmId));
        NotifyLoaded(format, placementId);
    } else {
        log_.Info(std::string(ToString(format)) + " " + placementId + ": no fill");
        NotifyLoadFailed(format, placementId, AdError{AdErrorCode::NoFill, "no network had an ad for this request"});
    }
}

void AdService::NotifyLoaded(AdFormat format, const std::string& placementId) const {
    switch (format) {
        case AdFormat::RewardedVideo:
            return NotifyRewarded([&](RewardedVideoListener& listener) { listener.OnLoaded(placementId); });
        case AdFormat::Interstitial:
            return NotifyInterstitial([&](InterstitialListener& listener) { listener.OnLoaded(placementId); });
        case AdFormat::Banner:
            return NotifyBanner([&](BannerListener& listener) { listener.OnLoaded(placementId); });
    }
}

void AdService::NotifyLoadFailed(AdFormat format, const std::string& placementId, const AdError& error) const {
    switch (format) {
        case AdFormat::RewardedVideo:
            return NotifyRewarded([&](RewardedVideoListener& listener) { listener.OnLoadFailed(placementId, error); });
        case AdFormat::Interstitial:
            return NotifyInterstitial([&](InterstitialListener& listener) { listener.OnLoadFailed(placementId, error); });
        case AdFormat::Banner:
            return NotifyBanner([&](BannerListener& listener) { listener.OnLoadFailed(placementId, error); });
    }
}

// Call with mutex_ held, as it reads the channels. Network 7 and placement "p1" give the network
// placement id "7-p1".
AdCallbackInfo AdService::MakeInfoLocked(const std::string& placementId, int networkFirmId) const {
    AdCallbackInfo info;
    info.placementId = placementId;
    info.networkFirmId = networkFirmId;
    info.networkPlacementId = std::to_string(networkFirmId) + "-" + placementId;
    info.channel = channel_;
    info.subChannel = subChannel_;
    return info;
}

// Needs mutex_ held, since random_ is shared, and at least one network id to pick from.
int AdService::PickNetworkLocked() { return sim_.networkFirmIds[random_.Index(sim_.networkFirmIds.size())]; }

// Needs mutex_ held so that no two shows get the same number: a counter at 1 yields "show-1" and
// moves on to 2.
std::string AdService::NextShowIdLocked() { return "show-" + std::to_string(nextShowId_++); }

// The local shared pointer keeps the listener alive through the call, even if it is replaced from
// inside its own callback.
void AdService::NotifyRewarded(const std::function<void(RewardedVideoListener&)>& call) const {
    std::shared_ptr<RewardedVideoListener> listener;
    {
        std::lock_guard lock(mutex_);
        listener = rewardedListener_;
    }
    // Outside the lock: listeners call straight back in (a reload on close).
    if (listener) call(*listener);
}

void AdService::NotifyInterstitial(const std::function<void(InterstitialListener&)>& call) const {
    std::shared_ptr<InterstitialListener> listener;
    {
        std::lock_guard lock(mutex_);
        listener = interstitialListener_;
    }
    if (listener) call(*listener);
}

void AdService::NotifyBanner(const std::function<void(BannerListener&)>& call) const {
    std::shared_ptr<BannerListener> listener;
    {
        std::lock_guard lock(mutex_);
        listener = bannerListener_;
    }
    if (listener) call(*listener);
}

// The first call takes the answer from the simulation and stores it; later calls return it with
// asked = false. The test is on the stored status, so an answer of Unknown would be asked for
// again.
void AdService::ShowConsentDialog(ConsentCallback done) {
    ConsentStatus status = ConsentStatus::Unknown;
    bool asked = false;
    {
        std::lock_guard lock(mutex_);
        if (consent_ == ConsentStatus::Unknown) {
            asked = true;
            consent_ = sim_.consentAnswer;
        }
        status = consent_;
    }
    log_.Info(std::string("consent: ") + (asked ? "asked, " : "already answered, ") + ToString(status));
    // Carries the status read under the lock, so the callback reports the answer as it stood at
    // this call.
    worker_.Post([done = std::move(done), status, asked] {
        if (done) done(status, asked);
    });
}

ConsentStatus AdService::Consent() const {
    std::lock_guard lock(mutex_);
    return consent_;
}

// While this is true, IsReady reports false for both full-screen formats.
bool AdService::IsShowingFullScreenAd() const {
    std::lock_guard lock(mutex_);
    return showing_.has_value();
}

}  // namespace services
