// The banner once loaded: on screen, hidden, refreshed, tapped and removed.
#include "services/AdService.h"

namespace services {

// Marks the banner visible at once and leaves the presenter and the impression to BannerAppeared()
// on the worker. The slot stays Ready while shown, so another LoadBanner() only reports the same
// ad as loaded again.
void AdService::ShowBanner(const std::string& placementId, BannerPosition position) {
    std::unique_lock lock(mutex_);
    const auto it = slots_.find({AdFormat::Banner, placementId});
    if (it == slots_.end() || it->second.state != SlotState::Ready) {
        lock.unlock();
        log_.Warning("banner " + placementId + " is shown before it has loaded; load it first");
        return;
    }
    Slot& slot = it->second;
    // Showing a visible banner changes nothing, not even its position; to move it, hide it first
    // and show it again.
    if (slot.visible) return;
    slot.visible = true;
    slot.everShown = true;
    slot.position = position;
    // The click and refresh timers count from this moment, not from when the worker gets to the
    // task.
    slot.shownAt = clock_->Now();
    slot.ad.showId = NextShowIdLocked();
    // Ties the tasks, timers and replies of this show to it. A first show is generation 1, a hide
    // makes it 2 and the next show 3, so a timer left from generation 1 no longer matches and does
    // nothing.
    const std::uint64_t generation = ++slot.generation;
    const bool clicks = random_.Chance(sim_.clickProbability);
    // Built while the lock is held because it reads the slot, then logged after the unlock.
    const std::string note = "show banner " + placementId + " (" + slot.ad.showId + ")";
    worker_.Post([this, placementId, generation, clicks] { BannerAppeared(placementId, generation, clicks); });
    lock.unlock();
    log_.Info(note);
}

void AdService::BannerAppeared(const std::string& placementId, std::uint64_t generation, bool clicks) {
    BannerPresentation presentation;
    AdCallbackInfo info;
    std::shared_ptr<AdPresenter> presenter;
    double shownAt = 0.0;
    {
        std::lock_guard lock(mutex_);
        const auto it = slots_.find({AdFormat::Banner, placementId});
        if (it == slots_.end() || !it->second.visible || it->second.generation != generation) return;
        presentation.placementId = placementId;
        presentation.size = it->second.size;
        presentation.position = it->second.position;
        info = it->second.ad;
        shownAt = it->second.shownAt;
        presenter = presenter_;
    }
    if (presenter) presenter->ShowBanner(presentation, MakeBannerReply(placementId, generation));
    NotifyBanner([&](BannerListener& listener) { listener.OnImpression(placementId, info); });
    if (clicks && SimulatedPlayerDrives(presenter.get())) {
        worker_.PostAt(shownAt + sim_.adLengthSeconds * 0.5,
                       [this, placementId, generation] { BannerClicked(placementId, generation); });
    }
    if (sim_.bannerRefreshSeconds > 0.0) {
        const double due = shownAt + sim_.bannerRefreshSeconds;
        worker_.PostAt(due, [this, placementId, generation, due] { RefreshBanner(placementId, generation, due); });
    }
}

// Gives the ad now on screen, or nothing if that show is over. Clicks and close taps go through
// it, so late ones are dropped and those after a refresh carry the new ad.
std::optional<AdCallbackInfo> AdService::VisibleBannerInfo(const std::string& placementId,
                                                           std::uint64_t generation) const {
    std::lock_guard lock(mutex_);
    const auto it = slots_.find({AdFormat::Banner, placementId});
    if (it == slots_.end() || !it->second.visible || it->second.generation != generation) return std::nullopt;
    return it->second.ad;
}

void AdService::BannerClicked(const std::string& placementId, std::uint64_t generation) {
    if (const auto info = VisibleBannerInfo(placementId, generation)) {
        NotifyBanner([&](BannerListener& listener) { listener.OnClicked(placementId, *info); });
    }
}

void AdService::BannerCloseTapped(const std::string& placementId, std::uint64_t generation) {
    if (const auto info = VisibleBannerInfo(placementId, generation)) {
        NotifyBanner([&](BannerListener& listener) { listener.OnCloseButtonTapped(placementId, *info); });
    }
}

// The generation is left alone, so the click timer and the presenter's replies go on working
// across refreshes. The chain ends when this check finds the banner hidden or in another
// generation.
void AdService::RefreshBanner(const std::string& placementId, std::uint64_t generation, double due) {
    bool filled = false;
    AdCallbackInfo info;
    {
        std::lock_guard lock(mutex_);
        const auto it = slots_.find({AdFormat::Banner, placementId});
        if (it == slots_.end() || !it->second.visible || it->second.generation != generation) return;
        filled = random_.Chance(sim_.fillProbability);
        const int network = PickNetworkLocked();
        if (filled) {
            // The new ad counts as a new show with its own id. On a no-fill the slot keeps the old
            // ad and the old id.
            it->second.ad = MakeInfoLocked(placementId, network);
            it->second.ad.showId = NextShowIdLocked();
            info = it->second.ad;
        }
    }
    if (filled) {
        NotifyBanner([&](BannerListener& listener) { listener.OnAutoRefreshed(placementId, info); });
    } else {
        // The old ad stays up; the next refresh tries again.
        const AdError error{AdErrorCode::NoFill, "no network had an ad for the refresh"};
        NotifyBanner([&](BannerListener& listener) { listener.OnAutoRefreshFailed(placementId, error); });
    }
    // Counted from the planned time, not from now, so delays do not add up. With a period of 20, a
    // refresh due at 120 but run at 120.3 still plans the next for 140.
    const double next = due + sim_.bannerRefreshSeconds;
    worker_.PostAt(next, [this, placementId, generation, next] { RefreshBanner(placementId, generation, next); });
}

// The replies hold the gate instead of the service, as a host may keep them longer than the
// service lives. The gate stays locked while posting, so the destructor cannot go on in between.
// Posting also keeps listeners on the worker thread, whichever thread the host answers from.
BannerReply AdService::MakeBannerReply(const std::string& placementId, std::uint64_t generation) const {
    BannerReply reply;
    reply.clicked = [gate = gate_, placementId, generation] {
        std::lock_guard lock(gate->mutex);
        if (AdService* service = gate->service) {
            service->worker_.Post(
                [service, placementId, generation] { service->BannerClicked(placementId, generation); });
        }
    };
    reply.closeTapped = [gate = gate_, placementId, generation] {
        std::lock_guard lock(gate->mutex);
        if (AdService* service = gate->service) {
            service->worker_.Post(
                [service, placementId, generation] { service->BannerCloseTapped(placementId, generation); });
        }
    };
    return reply;
}

// The slot keeps its ad and position, so the banner can be shown again without a load. Raising the
// generation retires the timers and replies of the show just ended.
void AdService::HideBanner(const std::string& placementId) {
    {
        std::lock_guard lock(mutex_);
        const auto it = slots_.find({AdFormat::Banner, placementId});
        if (it == slots_.end() || !it->second.visible) return;
        it->second.visible = false;
        ++it->second.generation;
    }
    log_.Info("hide banner " + placementId);
    worker_.Post([this, placementId] {
        if (const auto presenter = Presenter()) presenter->HideBanner(placementId);
    });
}

// Goes through ShowBanner(), so a reshow gets a new show id, a new impression and fresh timers.
void AdService::ReshowBanner(const std::string& placementId) {
    std::optional<BannerPosition> position;
    {
        std::lock_guard lock(mutex_);
        const auto it = slots_.find({AdFormat::Banner, placementId});
        if (it != slots_.end() && it->second.everShown) position = it->second.position;
    }
    if (!position) {
        log_.Warning("banner " + placementId + " is reshown before it was ever shown");
        return;
    }
    // Called after the lock's scope has closed, since ShowBanner() locks mutex_ itself.
    ShowBanner(placementId, *position);
}

// The two flags are read before the slot goes, because the task runs when there is nothing left to
// look up. A loaded but hidden banner reports OnClosed without a presenter call; one still loading
// reports nothing. The position is lost too, so ReshowBanner() only warns until the placement is
// loaded and shown again.
void AdService::RemoveBanner(const std::string& placementId) {
    bool wasVisible = false;
    bool wasLoaded = false;
    {
        std::lock_guard lock(mutex_);
        const auto it = slots_.find({AdFormat::Banner, placementId});
        if (it == slots_.end()) return;
        wasVisible = it->second.visible;
        wasLoaded = it->second.state == SlotState::Ready;
        // A load in flight finds no slot and reports nothing.
        slots_.erase(it);
    }
    log_.Info("remove banner " + placementId);
    worker_.Post([this, placementId, wasVisible, wasLoaded] {
        if (wasVisible) {
            if (const auto presenter = Presenter()) presenter->HideBanner(placementId);
        }
        if (wasLoaded) NotifyBanner([&](BannerListener& listener) { listener.OnClosed(placementId); });
    });
}

// True from the ShowBanner() call on, which can be shortly before the presenter draws anything.
bool AdService::IsBannerVisible(const std::string& placementId) const {
    std::lock_guard lock(mutex_);
    const auto it = slots_.find({AdFormat::Banner, placementId});
    return it != slots_.end() && it->second.visible;
}

}  // namespace services
