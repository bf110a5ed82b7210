/*
 * Drives an ad service through whole load-and-show cycles and compares the listener notifications,
 * recorded as short strings such as "play_failed:3003", with the exact sequence expected. The
 * fixture holds a manual clock, a log capture and two event logs; a service is built around them,
 * time is moved by hand, and the worker thread is left to go idle before anything is asserted.
 * Within a test the order is load, let the latency pass, show, let the ad length pass. The tests
 * outside the fixture build services of their own, to compare seeded sessions, to destroy one in
 * mid-show and to check that bad settings are refused.
 */
#include "services/AdService.h"

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/services/AdRecorders.h"
#include "tests/services/ServiceTestSupport.h"

namespace services {
namespace {

using testing::AdEventLog;
using testing::InterstitialRecorder;
using testing::LogCapture;
using testing::RecordingPresenter;
using testing::RewardedRecorder;
using Events = std::vector<std::string>;

// In order: app id, app key, channel, sub-channel. The last two must come back in the callback
// infos, while the first two must not turn up in the log.
const AdInitConfig kConfig{"a0123456789abc", "0123456789abcdef0123456789abcdef", "android", "desktop"};
constexpr const char* kRewarded = "r0000000000001";
constexpr const char* kInterstitial = "i0000000000001";

// The baseline that the tests tweak. A load answers after 1 s and an ad runs for 15 s, so
// Pass(1.0) completes a load and Pass(15.0) a show; the fixed seed keeps random draws repeatable.
AdSimulation Simulation() {
    AdSimulation simulation;
    simulation.latencySeconds = 1.0;
    simulation.adLengthSeconds = 15.0;
    simulation.seed = 7;
    return simulation;
}

class AdServiceTest : public ::testing::Test {
protected:
    // Attaches the listeners before Init, so that no notification goes unrecorded. A test that
    // builds a second service resets ads_ first, because the new object is constructed before the
    // assignment destroys the old one.
    void Make(const AdSimulation& simulation = Simulation(), bool init = true) {
        ads_ = std::make_unique<AdService>(simulation, clock_, logs_.Sink());
        ads_->SetRewardedVideoListener(std::make_shared<RewardedRecorder>(rewarded_));
        ads_->SetInterstitialListener(std::make_shared<InterstitialRecorder>(interstitial_));
        if (init) ads_->Init(kConfig, {});
    }
    // Advancing the clock only makes work due. The worker carries it out on its own thread, so the
    // wait has to come before a test reads the event logs.
    void Pass(double seconds) {
        clock_->Advance(seconds);
        ads_->WaitIdle();
    }

    // These stay above ads_: members are destroyed in reverse order, so the clock, the log and the
    // recorders' targets outlive the service that uses them.
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    LogCapture logs_;
    AdEventLog rewarded_;
    AdEventLog interstitial_;
    std::unique_ptr<AdService> ads_;
};

TEST_F(AdServiceTest, RewardedVideoLoadsShowsRewardsAndClosesOnTheWorkerThread) {
    Make();
    bool initialised = false;
    // Make has already initialised the service, so this is a repeated Init with the same config,
    // and its callback is still expected to report success.
    ads_->Init(kConfig, [&](bool ok, const std::string&) { initialised = ok; });
    ads_->LoadRewardedVideo(kRewarded);
    ads_->WaitIdle();
    EXPECT_TRUE(rewarded_.Events().empty()) << "a load answers only after its latency";
    EXPECT_FALSE(ads_->IsRewardedVideoReady(kRewarded));

    Pass(1.0);
    EXPECT_TRUE(initialised);
    EXPECT_EQ(rewarded_.Events(), (Events{"loaded"}));
    EXPECT_TRUE(ads_->IsRewardedVideoReady(kRewarded));

    ads_->ShowRewardedVideo(kRewarded);
    ads_->WaitIdle();
    EXPECT_EQ(rewarded_.Events(), (Events{"loaded", "play_started"}));
    EXPECT_FALSE(ads_->IsRewardedVideoReady(kRewarded)) << "a shown ad is used up";
    EXPECT_TRUE(ads_->IsShowingFullScreenAd());

    // The two steps straddle the 15 s ad length: at 14.9 s there are still two events, and the
    // last 0.1 s brings the other three together.
    Pass(14.9);
    EXPECT_EQ(rewarded_.Events().size(), 2u) << "the ad lasts its length";
    Pass(0.1);
    EXPECT_EQ(rewarded_.Events(), (Events{"loaded", "play_started", "play_ended", "reward", "closed"}));
    EXPECT_FALSE(ads_->IsShowingFullScreenAd());

    // One thread id that differs from the test's own shows that the notifications came from a
    // single worker and not from inside the Load and Show calls.
    const auto threads = rewarded_.Threads();
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());

    // There was one show, so its infos must share a showId. The simulation keeps its default firm
    // list, hence the two accepted ids.
    const auto infos = rewarded_.Infos();
    ASSERT_FALSE(infos.empty());
    for (const AdCallbackInfo& info : infos) {
        EXPECT_EQ(info.placementId, kRewarded);
        EXPECT_TRUE(info.networkFirmId == 15 || info.networkFirmId == 8) << info.networkFirmId;
        EXPECT_FALSE(info.networkPlacementId.empty());
        EXPECT_EQ(info.showId, infos.front().showId);
        EXPECT_EQ(info.channel, "android");
        EXPECT_EQ(info.subChannel, "desktop");
    }
    // The JSON must agree with the struct it came from; at throws on a missing key, so a renamed
    // key fails the test as well.
    const auto json = nlohmann::json::parse(infos.front().ToJson());
    EXPECT_EQ(json.at("network_firm_id"), infos.front().networkFirmId);
    EXPECT_EQ(json.at("network_placement_id"), infos.front().networkPlacementId);
}

// One load, then one show, under each simulated condition.
TEST_F(AdServiceTest, RewardedVideoOutcomesFollowTheSimulation) {
    struct Case {
        const char* name;
        std::function<void(AdSimulation&)> tweak;
        bool init;
        Events expected;
    };
    // Each case but the last changes one setting of the baseline, so a different sequence can be
    // put down to that setting. After a failed load the show finds no ad, which is why 3001
    // follows 2001; without Init both calls answer 1001.
    const Case cases[] = {
        {"no fill", [](AdSimulation& s) { s.fillProbability = 0.0; }, true, {"load_failed:2001", "play_failed:3001"}},
        {"play failure", [](AdSimulation& s) { s.playFailureProbability = 1.0; }, true,
         {"loaded", "play_failed:3003"}},
        {"early close", [](AdSimulation& s) { s.earlyCloseProbability = 1.0; }, true,
         {"loaded", "play_started", "closed"}},
        {"reward after close", [](AdSimulation& s) { s.rewardAfterClose = true; }, true,
         {"loaded", "play_started", "play_ended", "closed", "reward"}},
        {"click", [](AdSimulation& s) { s.clickProbability = 1.0; }, true,
         {"loaded", "play_started", "clicked", "play_ended", "reward", "closed"}},
        {"before init", [](AdSimulation&) {}, false, {"load_failed:1001", "play_failed:1001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old service goes before its log is cleared, so that a late notification from it
        // cannot land in the next case.
        ads_.reset();
        rewarded_.Clear();
        AdSimulation simulation = Simulation();
        c.tweak(simulation);
        Make(simulation, c.init);
        ads_->LoadRewardedVideo(kRewarded);
        Pass(1.0);
        ads_->ShowRewardedVideo(kRewarded);
        // The full length passes even when no ad is playing, so an extra or late event would show
        // up in the comparison.
        Pass(15.0);
        EXPECT_EQ(rewarded_.Events(), c.expected);
        EXPECT_FALSE(ads_->IsShowingFullScreenAd());
    }
}

TEST_F(AdServiceTest, InterstitialReportsShowVideoAndCloseAndRefusesASecondAdOnScreen) {
    Make();
    ads_->LoadInterstitial(kInterstitial);
    ads_->LoadRewardedVideo(kRewarded);
    Pass(1.0);
    ads_->ShowRewardedVideo(kRewarded);
    // This interstitial is loaded, but the rewarded ad holds the screen, so the refusal is 3002.
    // The 3001 further down is the answer when no ad is left to show.
    ads_->ShowInterstitial(kInterstitial);
    ads_->WaitIdle();
    EXPECT_EQ(interstitial_.Events(), (Events{"loaded", "show_failed:3002"}));
    EXPECT_FALSE(ads_->IsInterstitialReady(kInterstitial)) << "not ready while another full-screen ad is on screen";

    Pass(15.0);
    EXPECT_TRUE(ads_->IsInterstitialReady(kInterstitial)) << "a refused show keeps the ad";
    // No second load is needed after the refusal. This show uses the ad up, so the next attempt
    // fails.
    ads_->ShowInterstitial(kInterstitial);
    Pass(15.0);
    ads_->ShowInterstitial(kInterstitial);
    ads_->WaitIdle();
    EXPECT_EQ(interstitial_.Events(), (Events{"loaded", "show_failed:3002", "shown", "video_started", "video_ended",
                                              "closed", "show_failed:3001"}));

    // With a certain play failure an interstitial reports video_failed alone, with neither shown
    // nor closed around it.
    ads_.reset();
    interstitial_.Clear();
    AdSimulation failing = Simulation();
    failing.playFailureProbability = 1.0;
    Make(failing);
    ads_->LoadInterstitial(kInterstitial);
    Pass(1.0);
    ads_->ShowInterstitial(kInterstitial);
    Pass(15.0);
    EXPECT_EQ(interstitial_.Events(), (Events{"loaded", "video_failed:3003"}));
}

// The adapters reload from inside their notifications; the service must not hold its lock then.
TEST_F(AdServiceTest, ListenersMayCallBackIntoTheServiceFromANotification) {
    // Records only loads and closes, so the play and reward notifications leave no entry in the
    // expected list.
    class Reloader : public RewardedVideoListener {
    public:
        Reloader(AdService& ads, AdEventLog& log) : ads_(ads), log_(log) {}
        void OnLoaded(const std::string&) override { log_.Add("loaded"); }
        void OnClosed(const std::string& placementId, const AdCallbackInfo&) override {
            log_.Add("closed");
            ads_.LoadRewardedVideo(placementId);
            // Expecting "free" fixes an order: the service must give up the screen before it sends
            // OnClosed, or a listener could not show another ad from there.
            log_.Add(ads_.IsShowingFullScreenAd() ? "still showing" : "free");
        }

    private:
        AdService& ads_;
        AdEventLog& log_;
    };
    Make();
    // Replaces the recorder that Make attached, so rewarded_ holds only what this listener adds.
    ads_->SetRewardedVideoListener(std::make_shared<Reloader>(*ads_, rewarded_));
    // A host's log sink may ask the service things too.
    ads_->SetDebugLog(true);
    // Each log line calls back into the service, so a line written with the lock held could
    // deadlock.
    ads_->SetLogSink([this](LogLevel, const std::string&) { (void)ads_->IsShowingFullScreenAd(); });
    ads_->LoadRewardedVideo(kRewarded);
    Pass(1.0);
    ads_->ShowRewardedVideo(kRewarded);
    Pass(15.0);
    // The reload is asked for at the end of the 15 s show, so its answer needs one more latency of
    // 1 s.
    Pass(1.0);
    EXPECT_EQ(rewarded_.Events(), (Events{"loaded", "closed", "free", "loaded"}));
    EXPECT_TRUE(ads_->IsRewardedVideoReady(kRewarded));
}

// The adapters reload at once after a no-fill; the retry must not answer instantly, or the
// worker would spin (and WaitIdle never return) at latency 0.
TEST_F(AdServiceTest, ReloadingAfterNoFillIsPacedEvenAtZeroLatency) {
    // With a fill probability of 0 each retry fails and asks again, so the chain has no end of its
    // own and only the pause between answers bounds it.
    class Retrier : public RewardedVideoListener {
    public:
        Retrier(AdService& ads, AdEventLog& log) : ads_(ads), log_(log) {}
        void OnLoadFailed(const std::string& placementId, const AdError& error) override {
            log_.Add(testing::WithCode("load_failed", error));
            ads_.LoadRewardedVideo(placementId);
        }

    private:
        AdService& ads_;
        AdEventLog& log_;
    };
    AdSimulation empty = Simulation();
    empty.fillProbability = 0.0;
    empty.latencySeconds = 0.0;
    empty.retryAfterNoFillSeconds = 1.0;
    Make(empty);
    ads_->SetRewardedVideoListener(std::make_shared<Retrier>(*ads_, rewarded_));
    ads_->LoadRewardedVideo(kRewarded);
    ads_->WaitIdle();
    EXPECT_EQ(rewarded_.Events().size(), 1u);
    // The half seconds straddle the 1 s pause: one event at 0.5 s, two at 1.0 s. The request made
    // from the second failure is not due until 2.0 s, so WaitIdle can return.
    Pass(0.5);
    EXPECT_EQ(rewarded_.Events().size(), 1u);
    Pass(0.5);
    EXPECT_EQ(rewarded_.Events(), (Events{"load_failed:2001", "load_failed:2001"}));
}

// Returns the transcript of 30 rounds under one seed. It has its own clock and log, so two runs
// share no state, and its probabilities lie well inside 0 and 1, so that the outcomes depend on
// the random draws.
Events PlaySession(std::uint32_t seed) {
    AdSimulation simulation = Simulation();
    simulation.seed = seed;
    simulation.fillProbability = 0.6;
    simulation.playFailureProbability = 0.3;
    simulation.earlyCloseProbability = 0.3;
    simulation.clickProbability = 0.3;
    auto clock = std::make_shared<ManualClock>();
    AdEventLog log;
    AdService ads(simulation, clock, [](LogLevel, const std::string&) {});
    ads.SetRewardedVideoListener(std::make_shared<RewardedRecorder>(log));
    ads.Init(kConfig, {});
    for (int round = 0; round < 30; ++round) {
        ads.LoadRewardedVideo(kRewarded);
        clock->Advance(1.0);
        ads.WaitIdle();
        ads.ShowRewardedVideo(kRewarded);
        clock->Advance(15.0);
        ads.WaitIdle();
    }
    Events events = log.Events();
    // The event strings do not tell which network served an ad, so the firm ids are appended to
    // bring that choice into the comparison too.
    for (const AdCallbackInfo& info : log.Infos()) events.push_back(std::to_string(info.networkFirmId));
    return events;
}

TEST(AdServiceSeed, TheSameSeedReplaysTheSameSession) {
    const Events first = PlaySession(42);
    EXPECT_EQ(first, PlaySession(42));
    // Guards against a seed that is ignored, which the equality above would let through.
    EXPECT_NE(first, PlaySession(43));
}

TEST_F(AdServiceTest, APresenterDecidesHowTheShowEnds) {
    Make();
    auto presenter = std::make_shared<RecordingPresenter>();
    ads_->SetPresenter(presenter);
    ads_->LoadRewardedVideo(kRewarded);
    Pass(1.0);
    ads_->ShowRewardedVideo(kRewarded);
    // Far longer than the 15 s ad, so a show that still ended by the clock would have produced
    // more than two events.
    Pass(100.0);
    ASSERT_EQ(presenter->Presented().size(), 1u);
    const AdPresentation shown = presenter->Presented()[0];
    EXPECT_EQ(shown.format, AdFormat::RewardedVideo);
    EXPECT_EQ(shown.placementId, kRewarded);
    EXPECT_DOUBLE_EQ(shown.lengthSeconds, 15.0);
    EXPECT_TRUE(shown.rewarded);
    EXPECT_EQ(rewarded_.Events(), (Events{"loaded", "play_started"})) << "a presented ad waits for its presenter";

    const AdPresentationReply watched = presenter->Reply(0);
    // The argument of finished says whether the player closed early: false leads to play_ended,
    // reward and closed, true to closed alone.
    watched.clicked();
    watched.finished(false);
    watched.finished(true);  // a second answer changes nothing
    ads_->WaitIdle();
    EXPECT_EQ(rewarded_.Events(), (Events{"loaded", "play_started", "clicked", "play_ended", "reward", "closed"}));

    ads_->LoadRewardedVideo(kRewarded);
    Pass(1.0);
    ads_->ShowRewardedVideo(kRewarded);
    ads_->WaitIdle();
    presenter->Reply(1).finished(true);
    ads_->WaitIdle();
    const Events events = rewarded_.Events();
    // The watched show left six events, at indexes 0 to 5, so the slice from 6 holds only the
    // second show.
    EXPECT_EQ(Events(events.begin() + 6, events.end()), (Events{"loaded", "play_started", "closed"}))
        << "closed by the player before the end: no reward";

    // A reply that comes after the service has gone does nothing.
    ads_->LoadRewardedVideo(kRewarded);
    Pass(1.0);
    ads_->ShowRewardedVideo(kRewarded);
    ads_->WaitIdle();
    // The reply is copied out while the service is alive, so that its callbacks can still be
    // called after the reset.
    const AdPresentationReply late = presenter->Reply(2);
    const std::size_t before = rewarded_.Events().size();
    ads_.reset();
    late.clicked();
    late.finished(false);
    EXPECT_EQ(rewarded_.Events().size(), before);
}

// The ad lasts an hour, so a destructor that waited for its end would block the test; the list
// without "closed" shows that the show was dropped.
TEST(AdServiceShutdown, DestroyingDuringAShowOnTheRealClockReturnsWithoutFurtherNotifications) {
    AdSimulation simulation = Simulation();
    simulation.latencySeconds = 0.0;
    simulation.adLengthSeconds = 3600.0;
    // Lives outside the inner scope so that it can be read after the service's destructor has
    // returned.
    AdEventLog log;
    {
        AdService ads(simulation, nullptr, [](LogLevel, const std::string&) {});
        ads.SetRewardedVideoListener(std::make_shared<RewardedRecorder>(log));
        ads.Init(kConfig, {});
        ads.LoadRewardedVideo(kRewarded);
        ads.WaitIdle();
        ads.ShowRewardedVideo(kRewarded);
        // The end of the ad is still pending here, and WaitIdle must return all the same: idle
        // means that nothing is due now.
        ads.WaitIdle();
    }
    EXPECT_EQ(log.Events(), (Events{"loaded", "play_started"}));
}

TEST_F(AdServiceTest, InitFailuresNameTheMissingCredentialAndNoCredentialIsEverLogged) {
    Make({}, false);
    ads_->SetDebugLog(true);
    std::string message;
    // Starts as true, so a callback that never runs fails the check below.
    bool ok = true;
    ads_->Init({kConfig.appId, "", "android", "desktop"}, [&](bool result, const std::string& text) {
        ok = result;
        message = text;
    });
    Pass(1.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(message, "the app key is empty");
    EXPECT_FALSE(ads_->IsInitialised());

    // A failed Init must not be final: the same object accepts full credentials afterwards.
    ads_->Init(kConfig, [&](bool result, const std::string&) { ok = result; });
    ads_->LoadRewardedVideo(kRewarded);
    ads_->LoadInterstitial(kInterstitial);
    Pass(1.0);
    EXPECT_TRUE(ok);
    // Loads and shows of both formats run before the search, so the absence of the credentials is
    // checked over more than the Init lines.
    ads_->ShowRewardedVideo(kRewarded);
    ads_->ShowInterstitial(kInterstitial);
    Pass(15.0);
    ads_->ShowInterstitial(kInterstitial);
    Pass(15.0);

    // An empty log would let the two absence checks pass without proving anything.
    ASSERT_FALSE(logs_.Lines().empty()) << "the debug log was on";
    EXPECT_TRUE(logs_.AnyContains(kRewarded)) << "placement ids may appear";
    EXPECT_FALSE(logs_.AnyContains(kConfig.appKey));
    EXPECT_FALSE(logs_.AnyContains(kConfig.appId));
}

TEST(AdSimulationConfig, BadValuesAreRefusedNamingTheField) {
    struct Case {
        std::function<void(AdSimulation&)> tweak;
        const char* field;
    };
    // Each case breaks one field of a default simulation. NaN has its own case because it compares
    // false with both limits, so a test such as x < 0 || x > 1 would let it through. An ad length
    // of 0 is refused, whereas other tests rely on a latency of 0 being accepted.
    const Case cases[] = {
        {[](AdSimulation& s) { s.fillProbability = 1.5; }, "fillProbability"},
        {[](AdSimulation& s) { s.playFailureProbability = -0.1; }, "playFailureProbability"},
        {[](AdSimulation& s) { s.earlyCloseProbability = std::nan(""); }, "earlyCloseProbability"},
        {[](AdSimulation& s) { s.latencySeconds = -1.0; }, "latencySeconds"},
        {[](AdSimulation& s) { s.adLengthSeconds = 0.0; }, "adLengthSeconds"},
        {[](AdSimulation& s) { s.retryAfterNoFillSeconds = INFINITY; }, "retryAfterNoFillSeconds"},
        {[](AdSimulation& s) { s.networkFirmIds.clear(); }, "networkFirmIds"},
    };
    // An empty string means valid. If the defaults were refused themselves, the cases below could
    // fail for the wrong field.
    EXPECT_EQ(AdSimulation{}.Validate(), "");
    for (const Case& c : cases) {
        AdSimulation simulation;
        c.tweak(simulation);
        EXPECT_NE(simulation.Validate().find(c.field), std::string::npos) << simulation.Validate();
        EXPECT_THROW(AdService(simulation, nullptr, {}), std::invalid_argument) << c.field;
    }
}

}  // namespace
}  // namespace services
