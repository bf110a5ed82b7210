/*
 * Runs the ad service against a hand-driven clock and checks the banner life cycle and the consent
 * dialog. Requests are carried out asynchronously, so a test calls WaitIdle before it looks at
 * state, events or the presenter. Time passes only through Pass, which lets loads and refreshes
 * fall due at exact moments. The recorders collect what the service reports, and most tests end by
 * comparing the full event sequence.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/AdService.h"
#include "tests/services/AdRecorders.h"
#include "tests/services/ServiceTestSupport.h"

namespace services {
namespace {

using testing::AdEventLog;
using testing::BannerRecorder;
using testing::LogCapture;
using testing::RecordingPresenter;
using Events = std::vector<std::string>;

const AdInitConfig kConfig{"a0123456789abc", "0123456789abcdef0123456789abcdef", "android", "desktop"};
constexpr const char* kBanner = "b0000000000001";

class AdBannerTest : public ::testing::Test {
protected:
    // Overwrites latency, ad length and seed in its own copy, so a caller can set only other
    // fields, such as the refresh interval. The latency of 1 s is why tests call Pass(1.0) after a
    // load.
    void Make(AdSimulation simulation = {}) {
        simulation.latencySeconds = 1.0;
        simulation.adLengthSeconds = 10.0;
        simulation.seed = 3;
        ads_ = std::make_unique<AdService>(simulation, clock_, logs_.Sink());
        ads_->SetBannerListener(std::make_shared<BannerRecorder>(events_));
        ads_->Init(kConfig, {});
    }
    // The clock moves first, so that the wait covers the work that has just fallen due.
    void Pass(double seconds) {
        clock_->Advance(seconds);
        ads_->WaitIdle();
    }

    // Members are destroyed in reverse order, so the service goes first, while the log and the
    // event recorder it reports to still exist.
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    LogCapture logs_;
    AdEventLog events_;
    std::unique_ptr<AdService> ads_;
};

TEST_F(AdBannerTest, LoadedBannerShowsAtItsSizeHidesReshowsAndIsRemoved) {
    Make();
    auto presenter = std::make_shared<RecordingPresenter>();
    ads_->SetPresenter(presenter);

    // Showing before any load must only log a warning, and it leaves no event in the final
    // sequence.
    ads_->ShowBanner(kBanner, BannerPosition::Bottom);
    ads_->WaitIdle();
    EXPECT_TRUE(logs_.Contains(LogLevel::Warning, "before it has loaded"));
    EXPECT_FALSE(ads_->IsBannerVisible(kBanner));

    ads_->LoadBanner(kBanner, {1080, 130});
    Pass(1.0);
    ASSERT_TRUE(ads_->IsBannerReady(kBanner));
    ads_->ShowBanner(kBanner, BannerPosition::Bottom);
    ads_->WaitIdle();
    EXPECT_TRUE(ads_->IsBannerVisible(kBanner));
    ASSERT_EQ(presenter->Banners().size(), 1u);
    EXPECT_EQ(presenter->Banners()[0].size.width, 1080);
    EXPECT_EQ(presenter->Banners()[0].size.height, 130);
    EXPECT_EQ(presenter->Banners()[0].position, BannerPosition::Bottom);

    // The test plays the user here by firing the stored reply.
    presenter->LastBannerReply().clicked();
    presenter->LastBannerReply().closeTapped();
    ads_->WaitIdle();
    EXPECT_TRUE(ads_->IsBannerVisible(kBanner)) << "the close button only reports; the game decides";

    ads_->HideBanner(kBanner);
    ads_->WaitIdle();
    EXPECT_FALSE(ads_->IsBannerVisible(kBanner));
    EXPECT_EQ(presenter->Hidden(), (Events{kBanner}));
    // Must leave no trace: the final sequence holds a single "clicked", the one from before the
    // hide.
    presenter->LastBannerReply().clicked();  // a hidden banner cannot be tapped
    ads_->ReshowBanner(kBanner);
    ads_->WaitIdle();
    EXPECT_TRUE(ads_->IsBannerVisible(kBanner));
    EXPECT_EQ(presenter->Banners().size(), 2u);

    // The banner is visible again at this point, so removing it also asks the presenter to hide
    // it, for the second time.
    ads_->RemoveBanner(kBanner);
    ads_->WaitIdle();
    EXPECT_FALSE(ads_->IsBannerReady(kBanner));
    EXPECT_EQ(presenter->Hidden().size(), 2u);
    // The second "impression" comes from the reshow, which needs no new load. "closed" comes from
    // the removal, as hiding reports nothing.
    EXPECT_EQ(events_.Events(), (Events{"loaded", "impression", "clicked", "close_tapped", "impression", "closed"}));
}

// Two intervals of 30 s give two refreshes, and the 60 s after the hide must give none.
TEST_F(AdBannerTest, ShownBannerRefreshesUntilHiddenAndBadRequestsFailToLoad) {
    AdSimulation refreshing;
    refreshing.bannerRefreshSeconds = 30.0;
    Make(refreshing);
    ads_->LoadBanner(kBanner, {720, 100});
    Pass(1.0);
    ads_->ShowBanner(kBanner, BannerPosition::Bottom);
    ads_->WaitIdle();
    Pass(30.0);
    Pass(30.0);
    ads_->HideBanner(kBanner);
    Pass(60.0);
    const Events events = events_.Events();
    EXPECT_EQ(events, (Events{"loaded", "impression", "refreshed", "refreshed"}));
    const auto infos = events_.Infos();
    // The infos belong to the impression and the two refreshes, since "loaded" carries none;
    // indexes 1 and 2 are therefore the refreshes.
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_NE(infos[1].showId, infos[2].showId) << "a refresh is a new ad";

    events_.Clear();
    // A width of 0 and an empty placement id each fail with 1002. The clock does not move, so the
    // failures must arrive without the load latency.
    ads_->LoadBanner(kBanner + std::string("x"), {0, 100});
    ads_->LoadBanner("", {720, 100});
    ads_->WaitIdle();
    EXPECT_EQ(events_.Events(), (Events{"load_failed:1002", "load_failed:1002"}));
}

// The removal comes before the 1 s latency has passed, so neither "loaded" nor "closed" may be
// reported.
TEST_F(AdBannerTest, RemovingALoadingBannerCancelsItsAnswer) {
    Make();
    ads_->LoadBanner(kBanner, {720, 100});
    ads_->RemoveBanner(kBanner);
    Pass(1.0);
    EXPECT_TRUE(events_.Events().empty());
    EXPECT_FALSE(ads_->IsBannerReady(kBanner));
}

// The flag passed to the callback tells whether the dialog was really put up: true for the first
// call, false for the second, which gets the stored answer.
TEST(AdConsent, TheDialogAsksOnceAndAnswersWithTheConfiguredChoice) {
    AdSimulation simulation;
    simulation.consentAnswer = ConsentStatus::NonPersonalized;
    AdService ads(simulation, std::make_shared<ManualClock>(), [](LogLevel, const std::string&) {});
    std::vector<std::pair<ConsentStatus, bool>> answers;
    // Guards the answers, because the callback may run on a thread of the service.
    std::mutex mutex;
    const auto record = [&](ConsentStatus status, bool asked) {
        std::lock_guard lock(mutex);
        answers.emplace_back(status, asked);
    };
    EXPECT_EQ(ads.Consent(), ConsentStatus::Unknown);
    ads.ShowConsentDialog(record);
    ads.ShowConsentDialog(record);
    ads.WaitIdle();
    // Locked only after WaitIdle; held during the wait, it could block the callback that the wait
    // depends on.
    std::lock_guard lock(mutex);
    EXPECT_EQ(answers, (std::vector<std::pair<ConsentStatus, bool>>{{ConsentStatus::NonPersonalized, true},
                                                                    {ConsentStatus::NonPersonalized, false}}));
    EXPECT_EQ(ads.Consent(), ConsentStatus::NonPersonalized);
}

}  // namespace
}  // namespace services
