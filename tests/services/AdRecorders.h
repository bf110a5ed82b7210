/*
 * Turns ad callbacks into short strings in arrival order, so that a test can compare a whole
 * sequence at once. The three listeners write to an AdEventLog that the test owns and that must
 * outlive them, because they hold it by reference. The presenter shows nothing: it stores each
 * request with its reply object, and the test fires the reply when it wants the ad to act. Every
 * access takes a mutex and readers get copies, so callbacks may arrive on another thread while the
 * test reads.
 */
#pragma once
// Listeners and a presenter that write down what the ad service told them, and on which thread.
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "services/AdListeners.h"
#include "services/AdPresenter.h"

namespace services::testing {

// The events and infos do not share indexes, because an event without an info adds nothing to the
// second list. For example "loaded", "impression", "refreshed" gives three events and two infos,
// with the impression at infos index 0.
class AdEventLog {
public:
    // A null info means the callback carried none. Otherwise it is copied before the call returns,
    // so the caller's object need not live on. The thread is that of the caller, and the set keeps
    // each one once.
    void Add(std::string event, const AdCallbackInfo* info = nullptr) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        threads_.insert(std::this_thread::get_id());
        if (info) infos_.push_back(*info);
    }
    // Empties all three records under one lock, so indexes and threads seen afterwards belong to
    // the next phase of the test alone.
    void Clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
        threads_.clear();
        infos_.clear();
    }
    // Returns a copy, since a reference would be read after the lock is released. To see a
    // complete sequence the test must first let the service finish its work.
    [[nodiscard]] std::vector<std::string> Events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    [[nodiscard]] std::set<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    [[nodiscard]] std::vector<AdCallbackInfo> Infos() const {
        std::lock_guard lock(mutex_);
        return infos_;
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    std::set<std::thread::id> threads_;
    std::vector<AdCallbackInfo> infos_;
};

// Puts the error number into the event text, so a sequence check covers the cause too:
// "load_failed" with number 1002 becomes "load_failed:1002".
inline std::string WithCode(const char* event, const AdError& error) {
    return std::string(event) + ":" + std::to_string(error.Number());
}

// The placement id is dropped in every callback, so a test with several placements on one log
// cannot tell their events apart.
class RewardedRecorder : public RewardedVideoListener {
public:
    explicit RewardedRecorder(AdEventLog& log) : log_(log) {}
    void OnLoaded(const std::string&) override { log_.Add("loaded"); }
    void OnLoadFailed(const std::string&, const AdError& e) override { log_.Add(WithCode("load_failed", e)); }
    void OnPlayStarted(const std::string&, const AdCallbackInfo& i) override { log_.Add("play_started", &i); }
    void OnPlayEnded(const std::string&, const AdCallbackInfo& i) override { log_.Add("play_ended", &i); }
    // The info that comes with a failure is not recorded, so Infos holds entries from the other
    // play callbacks only.
    void OnPlayFailed(const std::string&, const AdError& e, const AdCallbackInfo&) override {
        log_.Add(WithCode("play_failed", e));
    }
    void OnClosed(const std::string&, const AdCallbackInfo& i) override { log_.Add("closed", &i); }
    void OnClicked(const std::string&, const AdCallbackInfo& i) override { log_.Add("clicked", &i); }
    void OnReward(const std::string&, const AdCallbackInfo& i) override { log_.Add("reward", &i); }

private:
    AdEventLog& log_;
};

// Works like the rewarded recorder but with its own event names, "shown" and "video_started" where
// that one has "play_started".
class InterstitialRecorder : public InterstitialListener {
public:
    explicit InterstitialRecorder(AdEventLog& log) : log_(log) {}
    void OnLoaded(const std::string&) override { log_.Add("loaded"); }
    void OnLoadFailed(const std::string&, const AdError& e) override { log_.Add(WithCode("load_failed", e)); }
    void OnShown(const std::string&, const AdCallbackInfo& i) override { log_.Add("shown", &i); }
    void OnShowFailed(const std::string&, const AdError& e) override { log_.Add(WithCode("show_failed", e)); }
    void OnVideoStarted(const std::string&, const AdCallbackInfo& i) override { log_.Add("video_started", &i); }
    void OnVideoEnded(const std::string&, const AdCallbackInfo& i) override { log_.Add("video_ended", &i); }
    // As with a failed rewarded play, the error number is kept and the info is left out.
    void OnVideoFailed(const std::string&, const AdError& e, const AdCallbackInfo&) override {
        log_.Add(WithCode("video_failed", e));
    }
    void OnClicked(const std::string&, const AdCallbackInfo& i) override { log_.Add("clicked", &i); }
    void OnClosed(const std::string&, const AdCallbackInfo& i) override { log_.Add("closed", &i); }

private:
    AdEventLog& log_;
};

// Automatic refreshes get names of their own, so a test can tell a refreshed ad from a first
// impression.
class BannerRecorder : public BannerListener {
public:
    explicit BannerRecorder(AdEventLog& log) : log_(log) {}
    void OnLoaded(const std::string&) override { log_.Add("loaded"); }
    void OnLoadFailed(const std::string&, const AdError& e) override { log_.Add(WithCode("load_failed", e)); }
    void OnImpression(const std::string&, const AdCallbackInfo& i) override { log_.Add("impression", &i); }
    void OnClicked(const std::string&, const AdCallbackInfo& i) override { log_.Add("clicked", &i); }
    void OnAutoRefreshed(const std::string&, const AdCallbackInfo& i) override { log_.Add("refreshed", &i); }
    void OnAutoRefreshFailed(const std::string&, const AdError& e) override {
        log_.Add(WithCode("refresh_failed", e));
    }
    void OnCloseButtonTapped(const std::string&, const AdCallbackInfo& i) override { log_.Add("close_tapped", &i); }
    // This callback has no info, so "closed" adds an event but no entry to Infos.
    void OnClosed(const std::string&) override { log_.Add("closed"); }

private:
    AdEventLog& log_;
};

// Keeps what it was asked to present, and the replies, for the test to answer.
class RecordingPresenter : public AdPresenter {
public:
    // The request and its reply are added under one lock, which keeps the same index in both lists
    // for Presented and Reply.
    void Present(const AdPresentation& ad, AdPresentationReply reply) override {
        std::lock_guard lock(mutex_);
        presented_.push_back(ad);
        replies_.push_back(std::move(reply));
    }
    void ShowBanner(const BannerPresentation& banner, BannerReply reply) override {
        std::lock_guard lock(mutex_);
        banners_.push_back(banner);
        bannerReplies_.push_back(std::move(reply));
    }
    // Each call is kept, repeats included, so the size of the list counts the hide requests.
    void HideBanner(const std::string& placementId) override {
        std::lock_guard lock(mutex_);
        hidden_.push_back(placementId);
    }

    [[nodiscard]] std::vector<AdPresentation> Presented() const {
        std::lock_guard lock(mutex_);
        return presented_;
    }
    // Throws std::out_of_range when nothing was presented at that index. The reply is returned by
    // value and runs after the lock is released; run under the lock, a reply that led back into
    // the presenter would lock the same mutex twice.
    [[nodiscard]] AdPresentationReply Reply(std::size_t index) const {
        std::lock_guard lock(mutex_);
        return replies_.at(index);
    }
    [[nodiscard]] std::vector<BannerPresentation> Banners() const {
        std::lock_guard lock(mutex_);
        return banners_;
    }
    // At least one banner must have been shown, because back() on an empty vector is undefined.
    // Hiding a banner does not remove its reply, so a test can still fire it afterwards.
    [[nodiscard]] BannerReply LastBannerReply() const {
        std::lock_guard lock(mutex_);
        return bannerReplies_.back();
    }
    [[nodiscard]] std::vector<std::string> Hidden() const {
        std::lock_guard lock(mutex_);
        return hidden_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<AdPresentation> presented_;
    std::vector<AdPresentationReply> replies_;
    std::vector<BannerPresentation> banners_;
    std::vector<BannerReply> bannerReplies_;
    std::vector<std::string> hidden_;
};

}  // namespace services::testing
