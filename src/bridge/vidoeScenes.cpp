/*
 * Keeps a rewarded video loaded for one placement and passes the outcome of each play to the game
 * bridge. Notifications cross from the SDK's thread through the relay, and VedioComplete then gets
 * "0" for a reward, "1" for a close and "2" for a failed play. Reward and close are separate
 * notifications, so one video can produce both codes. Awake sets up the service pointer, relay and
 * listener that the other methods use, and OnDestroy closes the relay to drop work still queued.
 */
#include "bridge/vidoeScenes.h"

#include "bridge/AdFormatSupport.h"
#include "bridge/GameBridge.h"
#include "data/DebugTool.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "services/AdService.h"

namespace quorvin {

// Runs on the SDK's thread: it only passes each notification over to the main thread.
class vidoeScenes::Listener final : public services::RewardedVideoListener {
public:
    // The pointer does not keep the component alive; the relay's closing is what stops tasks from
    // using it too late.
    Listener(vidoeScenes& owner, MainThreadRelay::Poster post) : owner_(&owner), post_(std::move(post)) {}

    void OnLoaded(const std::string&) override {
        post_([o = owner_] { o->OnLoaded(); });
    }
    void OnLoadFailed(const std::string&, const services::AdError& error) override {
        post_([o = owner_, error] { o->OnLoadFailed(error); });
    }
    void OnPlayStarted(const std::string&, const services::AdCallbackInfo& info) override {
        post_([info] { ReportAdShow(info); });
    }
    void OnPlayFailed(const std::string&, const services::AdError& error, const services::AdCallbackInfo&) override {
        // Only the error is copied into the task; the callback info is not used for a failed play.
        post_([o = owner_, error] { o->OnPlayFailed(error); });
    }
    void OnClosed(const std::string&, const services::AdCallbackInfo&) override {
        post_([o = owner_] { o->OnClosed(); });
    }
    void OnClicked(const std::string&, const services::AdCallbackInfo& info) override {
        post_([info] { ReportAdClick(info); });
    }
    void OnReward(const std::string&, const services::AdCallbackInfo&) override {
        post_([o = owner_] { o->OnReward(); });
    }

private:
    vidoeScenes* owner_;
    MainThreadRelay::Poster post_;
};

void vidoeScenes::Awake() {
    ads_ = AdServiceOf(world(), kTypeName);
    relay_ = std::make_unique<MainThreadRelay>(world().mainThread());
    listener_ = std::make_shared<Listener>(*this, relay_->poster());
}

void vidoeScenes::OnDestroy() { relay_->Close(); }

void vidoeScenes::loadVideo() {
    // Logged before the null test, so the attempt shows in the log even when there is no ad
    // service.
    engine::Log::Info("Developer init video....placementId:" + mPlacementId_rewardvideo_all);
    if (ads_ == nullptr) return;
    ads_->SetRewardedVideoListener(listener_);
    ads_->LoadRewardedVideo(mPlacementId_rewardvideo_all);
}

void vidoeScenes::showVideo() {
    DebugTool::Log("Developer show video....");
    if (ads_ != nullptr) ads_->ShowRewardedVideo(mPlacementId_rewardvideo_all);
}

// False without an ad service, so callers need no null check of their own.
bool vidoeScenes::isReady() const { return ads_ != nullptr && ads_->IsRewardedVideoReady(mPlacementId_rewardvideo_all); }

void vidoeScenes::OnLoaded() { DebugTool::Log("Developer onRewardedVideoAdLoaded------"); }

// Asks again at once; each failed answer leads to one new load, until a video arrives or the
// component is destroyed.
void vidoeScenes::OnLoadFailed(const services::AdError& error) {
    loadVideo();
    DebugTool::Log("Developer onRewardedVideoAdLoadFail------:code" + std::to_string(error.Number()) +
                   "--message:" + error.message);
}

// The replacement is requested before the bridge hears "2", so the game's reaction cannot delay or
// prevent the load.
void vidoeScenes::OnPlayFailed(const services::AdError& error) {
    loadVideo();
    if (GameBridge* bridge = BridgeFor("a rewarded video's failure")) bridge->VedioComplete("2");
    DebugTool::Log("Developer onRewardedVideoAdPlayFail------code:" + std::to_string(error.Number()) +
                   "---message:" + error.message);
}

// Says nothing about the reward: a video closed before its end gives "1" alone, while a rewarded
// one also gives "0" through OnReward. Code that grants the reward must therefore wait for "0".
void vidoeScenes::OnClosed() {
    loadVideo();
    if (GameBridge* bridge = BridgeFor("a rewarded video's close")) bridge->VedioComplete("1");
}

// Starts no load, because that is left to the close or the failure; a second request here would
// only double it.
void vidoeScenes::OnReward() {
    if (GameBridge* bridge = BridgeFor("a rewarded video's reward")) bridge->VedioComplete("0");
}

}  // namespace quorvin
