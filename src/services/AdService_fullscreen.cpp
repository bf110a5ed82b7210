// Rewarded videos and interstitials on screen: the show, its countdown, clicks and the close.
#include "services/AdService.h"

namespace services {

void AdService::ShowRewardedVideo(const std::string& placementId) {
    ShowFullScreen(AdFormat::RewardedVideo, placementId);
}

void AdService::ShowInterstitial(const std::string& placementId) { ShowFullScreen(AdFormat::Interstitial, placementId); }

// Runs on the caller's thread and only decides the outcome: both the start and a failure reach the
// listeners through a task posted to worker_, so the method returns before they are told.
void AdService::ShowFullScreen(AdFormat format, const std::string& placementId) {
    const std::string what = "show " + std::string(ToString(format)) + " " + placementId;
    std::unique_lock lock(mutex_);
    // Call with the lock held and return straight after, since it releases mutex_ and the guarded
    // members may no longer be touched. The message is logged before it is moved into the posted
    // error.
    const auto fail = [&](AdErrorCode code, std::string message, AdCallbackInfo info) {
        lock.unlock();
        log_.Info(what + " failed: " + message);
        worker_.Post([this, format, placementId, error = AdError{code, std::move(message)}, info = std::move(info)] {
            NotifyShowFailed(format, placementId, error, info);
        });
    };
    if (!initialised_) return fail(AdErrorCode::NotInitialised, "show before Init()", {});
    const auto it = slots_.find({format, placementId});
    // Checked before showing_, so an unloaded placement reports NotReady even while another ad is
    // on screen.
    if (it == slots_.end() || it->second.state != SlotState::Ready) {
        return fail(AdErrorCode::NotReady, "no ad is loaded for this placement", {});
    }
    // Refused while the slot is still Ready, so the loaded ad survives and can be shown once the
    // present one is over.
    if (showing_) return fail(AdErrorCode::AlreadyShowing, "another ad is on screen", {});

    // Showing uses the ad up: the next show needs a new load.
    Show show;
    show.id = nextShowId_;
    show.format = format;
    show.ad = it->second.ad;
    show.ad.showId = NextShowIdLocked();
    show.startedAt = clock_->Now();
    it->second.state = SlotState::Empty;

    // Every show casts the same dice in the same order, so a seed replays a whole session.
    const bool playFails = random_.Chance(sim_.playFailureProbability);
    show.closesEarly = random_.Chance(sim_.earlyCloseProbability);
    // The factor starts at 0.2, so even an early close leaves some viewing time: if Unit() gives
    // 0.5, a 15 s ad closes after 15 * (0.2 + 0.3) = 7.5 s.
    show.closeAfterSeconds = sim_.adLengthSeconds * (0.2 + 0.6 * random_.Unit());
    show.clicks = random_.Chance(sim_.clickProbability);
    // Unit() is drawn above even when its result is replaced here. Drawing it only for early
    // closes would shift all later dice of a seeded session.
    if (!show.closesEarly) show.closeAfterSeconds = sim_.adLengthSeconds;

    // Comes after the slot was emptied and the dice were cast: a playback failure uses up the ad
    // too, and showing_ stays unset, so another placement can show at once.
    if (playFails) return fail(AdErrorCode::PlaybackFailed, "the ad's video would not play", show.ad);
    // The id and the log text are taken out first because the next step moves `show` away.
    const std::uint64_t id = show.id;
    const std::string note = what + " (" + show.ad.showId + ")";
    showing_ = std::move(show);
    // Posted with the lock still held; BeginShow() takes mutex_ itself and so waits until it is
    // released below.
    worker_.Post([this, id] { BeginShow(id); });
    lock.unlock();
    log_.Info(note);
}

// Rewarded listeners get one callback for all codes. Interstitial ones get OnVideoFailed with the
// ad's info when playback failed, and OnShowFailed without info when the show was refused, as
// there `info` is empty.
void AdService::NotifyShowFailed(AdFormat format, const std::string& placementId, const AdError& error,
                                 const AdCallbackInfo& info) const {
    if (format == AdFormat::RewardedVideo) {
        return NotifyRewarded(
            [&](RewardedVideoListener& listener) { listener.OnPlayFailed(placementId, error, info); });
    }
    if (error.code == AdErrorCode::PlaybackFailed) {
        return NotifyInterstitial(
            [&](InterstitialListener& listener) { listener.OnVideoFailed(placementId, error, info); });
    }
    NotifyInterstitial([&](InterstitialListener& listener) { listener.OnShowFailed(placementId, error); });
}

void AdService::BeginShow(std::uint64_t showId) {
    Show show;
    std::shared_ptr<AdPresenter> presenter;
    {
        std::lock_guard lock(mutex_);
        if (!showing_ || showing_->id != showId) return;
        show = *showing_;
        presenter = presenter_;
    }
    const std::string& placementId = show.ad.placementId;
    if (show.format == AdFormat::RewardedVideo) {
        NotifyRewarded([&](RewardedVideoListener& listener) { listener.OnPlayStarted(placementId, show.ad); });
    } else {
        NotifyInterstitial([&](InterstitialListener& listener) {
            listener.OnShown(placementId, show.ad);
            listener.OnVideoStarted(placementId, show.ad);
        });
    }

    if (presenter) {
        AdPresentation presentation;
        presentation.format = show.format;
        presentation.placementId = placementId;
        presentation.lengthSeconds = sim_.adLengthSeconds;
        presentation.rewarded = show.format == AdFormat::RewardedVideo;
        presenter->Present(presentation, MakeReply(showId));
    }
    if (!SimulatedPlayerDrives(presenter.get())) return;
    // The simulated player watches, maybe taps, maybe closes early.
    if (show.clicks) {
        worker_.PostAt(show.startedAt + show.closeAfterSeconds * 0.5, [this, showId] { ClickShow(showId); });
    }
    worker_.PostAt(show.startedAt + show.closeAfterSeconds,
                   [this, showId, early = show.closesEarly] { FinishShow(showId, early); });
}

// The callbacks hold the shared gate instead of `this`, so a presenter may keep them for long:
// once gate->service is null they do nothing. They only post to the worker, which keeps listeners
// off the presenter's thread, and the bound showId makes a late answer miss any newer show.
AdPresentationReply AdService::MakeReply(std::uint64_t showId) const {
    AdPresentationReply reply;
    reply.clicked = [gate = gate_, showId] {
        std::lock_guard lock(gate->mutex);
        if (AdService* service = gate->service) service->worker_.Post([service, showId] { service->ClickShow(showId); });
    };
    reply.finished = [gate = gate_, showId](bool closedByUser) {
        std::lock_guard lock(gate->mutex);
        if (AdService* service = gate->service) {
            service->worker_.Post([service, showId, closedByUser] { service->FinishShow(showId, closedByUser); });
        }
    };
    return reply;
}

// Leaves showing_ as it is, so a presenter that reports several clicks causes one notification for
// each; a click after the finish is dropped by the id check.
void AdService::ClickShow(std::uint64_t showId) {
    Show show;
    {
        std::lock_guard lock(mutex_);
        if (!showing_ || showing_->id != showId) return;
        show = *showing_;
    }
    const std::string& placementId = show.ad.placementId;
    if (show.format == AdFormat::RewardedVideo) {
        NotifyRewarded([&](RewardedVideoListener& listener) { listener.OnClicked(placementId, show.ad); });
    } else {
        NotifyInterstitial([&](InterstitialListener& listener) { listener.OnClicked(placementId, show.ad); });
    }
}

void AdService::FinishShow(std::uint64_t showId, bool closedEarly) {
    Show show;
    {
        std::lock_guard lock(mutex_);
        // A second answer for the same show, or one for a show already over, changes nothing.
        if (!showing_ || showing_->id != showId) return;
        show = std::move(*showing_);
        showing_.reset();
    }
    const std::string& placementId = show.ad.placementId;
    log_.Info(std::string(ToString(show.format)) + " " + placementId + " (" + show.ad.showId + ") " +
              (closedEarly ? "closed early" : "watched to the end"));
    // A presenter that only displays leaves the end to the service, which takes the ad off screen.
    if (const auto presenter = Presenter(); presenter && SimulatedPlayerDrives(presenter.get())) {
        presenter->Dismiss(placementId);
    }
    if (show.format == AdFormat::Interstitial) {
        NotifyInterstitial([&](InterstitialListener& listener) {
            if (!closedEarly) listener.OnVideoEnded(placementId, show.ad);
            listener.OnClosed(placementId, show.ad);
        });
        return;
    }
    NotifyRewarded([&](RewardedVideoListener& listener) {
        if (closedEarly) return listener.OnClosed(placementId, show.ad);
        listener.OnPlayEnded(placementId, show.ad);
        if (sim_.rewardAfterClose) {
            listener.OnClosed(placementId, show.ad);
            listener.OnReward(placementId, show.ad);
        } else {
            listener.OnReward(placementId, show.ad);
            listener.OnClosed(placementId, show.ad);
        }
    });
}

}  // namespace services
