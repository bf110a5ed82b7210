// The window's ad overlay: built on the main thread from a worker's call, on top of the game and
// taking every press; its countdown finishes the ad by itself, its close button ends it early, a
// tap on the ad is a click; banners show as strips and go on hide; a gone world is never touched.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/overlays/AdOverlay.h"
#include "app/input/InputScript.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "services/AdService.h"
#include "tests/services/AdRecorders.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using Events = std::vector<std::string>;
using engine::Vec2;

// The game's HUD under the ads: one button over the whole view, on a canvas sorted above the default.
constexpr const char* kHud = R"({"name": "HUD", "components": [{"type": "Canvas", "sortingOrder": 100}], "children": [
  {"name": "TipBtn", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Image"}, {"type": "Button"}]}]})";

// What the overlay answered, from whichever thread.
class Answers {
public:
    // Both callbacks hold a pointer to this recorder, so it must outlive whatever overlay or world
    // still keeps the reply. The flag becomes one of two strings, so a test can tell an early
    // close from a countdown that ran out.
    services::AdPresentationReply Reply() {
        return {[this] { Add("clicked"); },
                [this](bool closedByUser) { Add(closedByUser ? "closed by user" : "ran out"); }};
    }
    // Banner events go into the same list as ad events, so one comparison checks both what
    // happened and in which order.
    services::BannerReply BannerReply() {
        return {[this] { Add("banner clicked"); }, [this] { Add("close tapped"); }};
    }
    // Returns a copy made under the lock, so a test compares a fixed snapshot even if another
    // thread adds to the list meanwhile.
    [[nodiscard]] Events Get() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    void Add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    mutable std::mutex mutex_;
    Events events_;
};

// The ad service calls its presenter on its own worker thread.
template <typename Fn>
void FromWorker(Fn&& fn) {
    // Joining before returning means the overlay call has finished when the test goes on: its work
    // is already queued for the next step, and the locals the callable captured by reference were
    // alive throughout.
    std::thread worker(std::forward<Fn>(fn));
    worker.join();
}

services::AdPresentation Ad(services::AdFormat format, double length) {
    // The last field is true only for a rewarded video. The placement is fixed, and the tests rely
    // on it when they read the label or dismiss by id.
    return {format, "p-0001", length, format == services::AdFormat::RewardedVideo};
}

// Each test gets a fresh world holding only the HUD, plus an overlay attached to it. Calls made
// through FromWorker take effect at the next tw.Step(), so a test steps before it looks at the
// screen.
class AdOverlayTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(tw.Build(kHud), nullptr); }

    [[nodiscard]] engine::Node* Screen() const { return tw.world().FindRoot(app::AdOverlay::kScreenName); }
    [[nodiscard]] engine::Node* Find(const char* name) { return app::InputScript::FindByName(tw.world(), name); }

    // The name of the node a press at `point` goes to, with the overlay root's name when it is under it.
    [[nodiscard]] std::string PressedAt(Vec2 point) {
        // HitTest gives the topmost node that takes the press, which may be deep inside the ad.
        // The walk up to the root lets any part of an ad answer with the ad's root name, while a
        // hit under the HUD keeps its own name, such as "TipBtn".
        engine::Node* hit = engine::InputRouter::HitTest(tw.world(), point);
        if (hit == nullptr) return "nothing";
        for (engine::Node* n = hit; n != nullptr; n = n->parent()) {
            if (n->parent() == nullptr) return n->name() == "HUD" ? hit->name() : n->name();
        }
        return hit->name();
    }

    // Down and up are both queued before the single step, so a test can check the tap's answer
    // straight after this returns.
    void TapAt(Vec2 point) {
        auto& router = engine::InputRouter::For(tw.world());
        router.Push({engine::PointerPhase::Down, 0, point});
        router.Push({engine::PointerPhase::Up, 0, point});
        tw.Step();
    }
    // A failed ASSERT here leaves only this helper, not the calling test, so the calling test's
    // own checks still run. The tap lands at the node's centre, wherever the layout put it.
    void Tap(const char* name) {
        engine::Node* node = Find(name);
        ASSERT_NE(node, nullptr) << name;
        const auto centre = app::InputScript::CanvasCentre(*node);
        ASSERT_TRUE(centre.has_value()) << name;
        TapAt(*centre);
    }

    // The node's rectangle in canvas units: {left, top, right, bottom}.
    [[nodiscard]] engine::Vec4 CanvasRect(const char* name) {
        engine::Node* node = Find(name);
        // A missing node gives -1 on every side, which fails the edge comparisons instead of
        // crashing on a null pointer.
        if (node == nullptr) return engine::Vec4(-1.0f);
        engine::Vec3 corners[4];
        node->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        const engine::Mat4 toCanvas = engine::Canvas::Of(*node)->WorldToCanvas();
        // Corners 0 and 2 are diagonally opposite, so two points fix the whole rectangle. The
        // fourth component of 1 makes the matrix's translation apply to them.
        const engine::Vec4 a = toCanvas * engine::Vec4(corners[0], 1.0f);
        const engine::Vec4 b = toCanvas * engine::Vec4(corners[2], 1.0f);
        return {a.x, a.y, b.x, b.y};
    }

    [[nodiscard]] std::string Countdown() {
        engine::Node* node = Find(app::AdOverlay::kCountdownName);
        return node != nullptr ? node->GetComponent<engine::Text>()->text() : "(none)";
    }

    Answers answers;  // before the world: an ad still up when the world goes answers into it
    testing_support::TestWorld tw;
    // Built from tw.world(), so it has to be declared after tw. Members go in reverse order: this
    // pointer first, then the world, then the answers that the world's end may still write to.
    std::shared_ptr<app::AdOverlay> overlay = app::AdOverlay::Create(tw.world());
};

// Points near the four corners, at the centre and low in the middle of a 1080 by 1920 view, so a
// cover that leaves an edge open is noticed.
const Vec2 kSpread[] = {{4, 4}, {1076, 4}, {540, 960}, {4, 1916}, {1076, 1916}, {540, 1500}};

TEST_F(AdOverlayTest, AnAdCoversTheGameAndFinishesByItselfWhenItsCountdownRunsOut) {
    for (const Vec2 p : kSpread) ASSERT_EQ(PressedAt(p), "TipBtn");

    FromWorker([&] { overlay->Present(Ad(services::AdFormat::Interstitial, 3.0), answers.Reply()); });
    EXPECT_EQ(Screen(), nullptr) << "nothing is built off the main thread";
    // Exactly one task waits for the main thread: the call was handed over, neither dropped nor
    // run on the worker.
    EXPECT_EQ(tw.world().mainThread().Pending(), 1u);

    // A quarter second has an exact binary form, so adding it up brings no rounding: twelve frames
    // make exactly 3.0 s, and the last-frame checks below can be strict.
    constexpr float kDt = 0.25f;
    // This step runs the queued call and builds the screen. The countdown starts from here, so the
    // times below do not include this frame.
    tw.Step(1, kDt);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(engine::CanvasesInDrawOrder(tw.world()).back()->node().name(), app::AdOverlay::kScreenName)
        << "drawn after the HUD";
    for (const Vec2 p : kSpread) EXPECT_EQ(PressedAt(p), app::AdOverlay::kScreenName) << p.x << "," << p.y;
    EXPECT_EQ(Find("AdKind")->GetComponent<engine::Text>()->text(), "插屏广告");
    EXPECT_EQ(Find("AdPlacement")->GetComponent<engine::Text>()->text(), "p-0001");

    struct Tick {
        int frames;  // more frames of kDt
        const char* shown;
    };
    // The label is the time left rounded up: at 1.25 s there are 1.75 s left and it reads 2, at
    // 2.5 s there is 0.5 s left and it reads 1.
    const Tick ticks[] = {{0, "3"}, {2, "3"}, {3, "2"}, {2, "2"}, {3, "1"}};  // at 0, 0.5, 1.25, 1.75, 2.5 s
    for (const Tick& t : ticks) {
        tw.Step(t.frames, kDt);
        EXPECT_EQ(Countdown(), t.shown) << "at " << tw.world().time();
    }
    tw.Step(1, kDt);  // 2.75 s
    // One frame before the end, with 0.25 s left, the ad must still be up and unanswered.
    EXPECT_TRUE(answers.Get().empty());
    ASSERT_NE(Screen(), nullptr);

    tw.Step(1, kDt);  // 3.0 s: the length
    EXPECT_EQ(answers.Get(), (Events{"ran out"}));
    EXPECT_EQ(Screen(), nullptr);
    for (const Vec2 p : kSpread) EXPECT_EQ(PressedAt(p), "TipBtn") << "the game gets its presses back";
    // Five more seconds of frames show that a finished countdown does not answer a second time.
    tw.Step(20, kDt);
    EXPECT_EQ(answers.Get(), (Events{"ran out"}));
}

TEST_F(AdOverlayTest, ATapOnTheAdIsAClickAndTheCloseButtonEndsItEarly) {
    FromWorker([&] { overlay->Present(Ad(services::AdFormat::RewardedVideo, 15.0), answers.Reply()); });
    tw.Step();
    EXPECT_EQ(Find("AdHint")->GetComponent<engine::Text>()->text(), "看完视频即可领取奖励");

    // A point on the ad well away from the close button, so only the click may be answered.
    TapAt({540, 1500});
    EXPECT_EQ(answers.Get(), (Events{"clicked"}));
    ASSERT_NE(Screen(), nullptr) << "a click leaves the ad up";

    Tap(app::AdOverlay::kCloseName);
    EXPECT_EQ(answers.Get(), (Events{"clicked", "closed by user"}));
    EXPECT_EQ(Screen(), nullptr);

    // 1200 frames against a 15 s ad: a countdown that survived the close would add "ran out" here.
    tw.Step(20 * 60);  // well past the length
    EXPECT_EQ(answers.Get(), (Events{"clicked", "closed by user"})) << "one finish only";
}

TEST_F(AdOverlayTest, ABannerIsAStripAtItsEdgeThatAnswersTapsAndGoesOnHide) {
    struct Case {
        services::BannerSize size;
        services::BannerPosition position;
        float top, bottom;  // canvas units
    };
    // The strip fills the 1080 width and its height scales along. A 720 by 100 banner grows by 1.5
    // to 150, so it spans 0 to 150 at the top; a 1080 by 130 one keeps its size and spans 1790 to
    // 1920 at the bottom.
    const Case cases[] = {
        {{1080, 130}, services::BannerPosition::Bottom, 1790.0f, 1920.0f},
        {{720, 100}, services::BannerPosition::Top, 0.0f, 150.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width);
        // These recorders live for one pass of the loop, so the banner that answers into them has
        // to be hidden before the pass ends.
        Answers stale;
        Answers banner;
        const services::BannerPresentation shown{"b-0001", c.size, c.position};
        // Shown twice, as a reshow does: one strip, answering through the newer reply.
        FromWorker([&] { overlay->ShowBanner(shown, stale.BannerReply()); });
        FromWorker([&] { overlay->ShowBanner(shown, banner.BannerReply()); });
        tw.Step();
        int layers = 0;
        // Counts the roots by name, because FindRoot would not reveal a second strip.
        for (const auto& root : tw.world().roots()) layers += root->name() == app::AdOverlay::kBannerRootName;
        EXPECT_EQ(layers, 1);

        const engine::Vec4 rect = CanvasRect(app::AdOverlay::kBannerName);
        EXPECT_NEAR(rect.x, 0.0f, 0.01f);
        EXPECT_NEAR(rect.z, 1080.0f, 0.01f);
        EXPECT_NEAR(rect.y, c.top, 0.01f);
        EXPECT_NEAR(rect.w, c.bottom, 0.01f);
        EXPECT_EQ(PressedAt({540, 960}), "TipBtn") << "the rest of the view stays the game's";

        // Mid-height of the strip, at y 1855 or 75, and left of centre, away from the close
        // button.
        TapAt({300, (c.top + c.bottom) / 2});
        Tap(app::AdOverlay::kBannerCloseName);
        EXPECT_EQ(banner.Get(), (Events{"banner clicked", "close tapped"}));
        EXPECT_NE(Find(app::AdOverlay::kBannerName), nullptr) << "the game removes the banner, not its close button";

        // Hiding is posted like showing, so the strip is gone only after the step. The next case
        // then starts with a bare HUD in the same world.
        FromWorker([&] { overlay->HideBanner("b-0001"); });
        tw.Step();
        EXPECT_EQ(tw.world().FindRoot(app::AdOverlay::kBannerRootName), nullptr);
    }
}

TEST_F(AdOverlayTest, ANewAdOverOneStillShowingClosesTheOld) {
    // A recorder of its own, so the old ad's answer cannot be taken for one from the new ad.
    Answers first;
    FromWorker([&] { overlay->Present(Ad(services::AdFormat::RewardedVideo, 15.0), first.Reply()); });
    tw.Step();
    FromWorker([&] { overlay->Present(Ad(services::AdFormat::Interstitial, 15.0), answers.Reply()); });
    tw.Step();
    EXPECT_EQ(first.Get(), (Events{"closed by user"}));
    int screens = 0;
    for (const auto& root : tw.world().roots()) screens += root->name() == app::AdOverlay::kScreenName;
    EXPECT_EQ(screens, 1);
    // The interstitial's label proves that the one screen left is the new ad, not the rewarded
    // video it replaced.
    EXPECT_EQ(Find("AdKind")->GetComponent<engine::Text>()->text(), "插屏广告");
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Warning, "still on screen"));
}

TEST(AdOverlayLifetime, AnAdTakenAwayWithItsWorldIsAnsweredAndLaterCallsDoNothing) {
    Answers answers;
    auto world = std::make_unique<engine::World>();
    // The test's own pointer keeps the overlay object alive after the world is gone, so the late
    // calls below reach a live object that merely has no world.
    const std::shared_ptr<app::AdOverlay> overlay = app::AdOverlay::Create(*world);
    overlay->Present(Ad(services::AdFormat::RewardedVideo, 15.0), answers.Reply());
    world->Step(1.0f / 60.0f);
    ASSERT_NE(world->FindRoot(app::AdOverlay::kScreenName), nullptr);

    world.reset();
    EXPECT_EQ(answers.Get(), (Events{"closed by user"})) << "the service is not left waiting; no reward";
    EXPECT_FALSE(overlay->attached());
    // A late worker: under the address sanitizer any touch of the gone world fails here.
    overlay->Present(Ad(services::AdFormat::Interstitial, 1.0), answers.Reply());
    overlay->ShowBanner({"b-0001", {1080, 130}, services::BannerPosition::Bottom}, answers.BannerReply());
    overlay->HideBanner("b-0001");
    EXPECT_EQ(answers.Get(), (Events{"closed by user"}));
}

TEST_F(AdOverlayTest, ADetachedOverlayPostsNothing) {
    // Here the world is still alive, unlike in the lifetime test, so the empty queue shows that
    // the call is dropped at once rather than posted and ignored later.
    overlay->Detach();
    FromWorker([&] { overlay->Present(Ad(services::AdFormat::Interstitial, 1.0), answers.Reply()); });
    EXPECT_EQ(tw.world().mainThread().Pending(), 0u);
    tw.Step();
    EXPECT_EQ(Screen(), nullptr);
}

// The real ad service drives it from its worker: closing a rewarded video early earns nothing,
// watching it to the end earns the reward.
TEST_F(AdOverlayTest, TheAdServiceRewardsOnlyAVideoWatchedToItsEnd) {
    // The log and the event list are declared before the service that writes to them, so they are
    // destroyed after it.
    services::testing::LogCapture serviceLogs;
    services::testing::AdEventLog events;
    services::AdSimulation simulation;
    simulation.latencySeconds = 0.0;
    simulation.adLengthSeconds = 2.0;
    simulation.seed = 3;
    // The manual clock is never advanced in this test, so the ad's end has to come from the
    // world's steps through the overlay.
    services::AdService ads(simulation, std::make_shared<services::ManualClock>(), serviceLogs.Sink());
    ads.SetRewardedVideoListener(std::make_shared<services::testing::RewardedRecorder>(events));
    ads.SetPresenter(overlay);
    ads.Init({"app-id", "app-key", "android", "desktop"}, {});
    // The first wait lets the load finish before the show is asked for. The second lets the
    // service's worker call the overlay, so the step has a queued ad to build.
    const auto show = [&] {
        ads.LoadRewardedVideo("r-0001");
        ads.WaitIdle();
        ads.ShowRewardedVideo("r-0001");
        ads.WaitIdle();
        tw.Step();
        ASSERT_NE(Screen(), nullptr);
    };

    show();
    Tap(app::AdOverlay::kCloseName);
    // The tap is answered on the main thread but the service handles it on its worker, so the
    // events are complete only after this wait.
    ads.WaitIdle();
    EXPECT_EQ(events.Events(), (Events{"loaded", "play_started", "closed"}));

    events.Clear();
    show();
    tw.Step(2 * 60);
    ads.WaitIdle();
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(events.Events(), (Events{"loaded", "play_started", "play_ended", "reward", "closed"}));
}

}  // namespace

namespace {

// Headless runs draw the ads for their captures, but the simulated player ends them.
TEST_F(AdOverlayTest, ADisplayOnlyOverlayLeavesTheEndToTheServiceAndGoesOnDismiss) {
    // A second overlay on the same world, with the display-only flag set. The fixture's own
    // overlay stays idle, so any screen found is this one's.
    const auto shown = app::AdOverlay::Create(tw.world(), true);
    EXPECT_TRUE(shown->displayOnly());
    FromWorker([&] { shown->Present(Ad(services::AdFormat::RewardedVideo, 1.0), answers.Reply()); });
    tw.Step(1, 0.25f);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(PressedAt({540, 1500}), app::AdOverlay::kScreenName) << "it covers the game as on a phone";
    // Eight frames of 0.25 s make 2 s, twice the ad's length.
    tw.Step(8, 0.25f);
    ASSERT_NE(Screen(), nullptr) << "its countdown ran out, but the service decides";
    EXPECT_TRUE(answers.Get().empty());

    FromWorker([&] { shown->Dismiss("p-0001"); });
    tw.Step();
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_TRUE(answers.Get().empty()) << "the service's own end is not answered back";
}

}  // namespace
