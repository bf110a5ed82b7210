// The window when nobody can see it: no display at all refuses to open with what to do instead;
// hidden, it pauses without spinning and comes back without a jump in the game clock.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/boot/FrameClock.h"
#include "app/hosts/WindowHost.h"
#include "engine/frame/Renderer.h"
#include "tests/support/RunQuorvin.h"
#include "tests/support/TestWorld.h"

namespace {

// User and system time of the whole process, with microseconds turned into seconds. Only the
// difference of two readings matters, and time spent asleep adds nothing to it.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

TEST(FrameClock, MeasuresCapsAndStartsAfreshAfterAPause) {
    app::FrameClock clock;
    EXPECT_FLOAT_EQ(clock.Next(100.0, 1.0f / 60.0f), 1.0f / 60.0f) << "the first frame is a nominal one";
    EXPECT_NEAR(clock.Next(100.02, 1.0f / 60.0f), 0.02f, 1e-5f);
    EXPECT_FLOAT_EQ(clock.Next(105.0, 1.0f / 60.0f), app::FrameClock::kMaxDt) << "a stall is capped";
    // Restart forgets the last time given. Without it the 795 seconds from 105 to 900 would come
    // back as a capped stall, kMaxDt, instead of the nominal 1/60.
    clock.Restart();
    EXPECT_FLOAT_EQ(clock.Next(900.0, 1.0f / 60.0f), 1.0f / 60.0f) << "a pause is not play time";
}

TEST(NoDisplay, TheWindowRefusesWithTheWayOut) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir '" + (dir.path() / "data").string() + "'";
    // Two ways to have no display: no variable set at all, and a DISPLAY that names a server which
    // does not answer.
    for (const std::string env : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                  "env -u SDL_VIDEODRIVER DISPLAY=:99999 WAYLAND_DISPLAY="}) {
        SCOPED_TRACE(env);
        const testing_support::RunResult r =
            testing_support::RunCommand(env + " SDL_AUDIODRIVER=dummy '" + QUORVIN_EXECUTABLE + "'" + data, dir.path());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(testing_support::CountLines(r.stderrText), 1) << r.stderrText;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // starts-with check.
        EXPECT_EQ(r.stderrText.rfind("quorvin: no usable display: ", 0), 0u) << r.stderrText;
        EXPECT_NE(r.stderrText.find("--headless"), std::string::npos) << r.stderrText;
        EXPECT_NE(r.stderrText.find("scripts/web --serve"), std::string::npos) << r.stderrText;
        EXPECT_EQ(r.stdoutText.find("Esc quits"), std::string::npos) << "no controls for a window that never opens";
    }
}

// The script is found beside the assets folder, and the missing word "building" on its output
// shows that it gave up before that step.
TEST(NoDisplay, ScriptsPlaySaysSoBeforeItBuilds) {
    testing_support::TempDir dir;
    const std::filesystem::path play = std::filesystem::path(QUORVIN_SOURCE_ASSETS).parent_path() / "scripts" / "play";
    const testing_support::RunResult r = testing_support::RunCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER bash '" + play.string() + "' --level 2", dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.stderrText.find("--headless"), std::string::npos) << r.stderrText;
    EXPECT_NE(r.stderrText.find("scripts/web --serve"), std::string::npos) << r.stderrText;
    EXPECT_EQ(r.stdoutText.find("building"), std::string::npos) << r.stdoutText;
}

// Needs a display: scripts/test runs these under Xvfb.
class VisibleWindow : public testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running, so the tests can use
    // host_ without a null check. An empty DISPLAY counts as none.
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display (scripts/test runs this under Xvfb)";
        std::string error;
        host_ = app::WindowHost::Create(270, 480, error);
        ASSERT_NE(host_, nullptr) << error;
    }
    std::unique_ptr<app::WindowHost> host_;
};

TEST_F(VisibleWindow, HiddenItPausesWithoutSpinningAndShownItPlaysOn) {
    EXPECT_FALSE(host_->paused());
    SDL_HideWindow(host_->sdlWindow());
    ASSERT_TRUE(host_->paused());
    // A second of waiting while hidden: each wait sleeps on the event queue instead of spinning.
    const double cpuBefore = ProcessCpuSeconds();
    const Uint64 start = SDL_GetTicks64();
    int waits = 0;
    while (SDL_GetTicks64() - start < 1000) {
        EXPECT_FALSE(host_->WaitWhilePaused().quit);
        ++waits;
    }
    // At most 39 waits in a second means each lasts over 25 ms on average. The CPU limit below
    // covers the other way to spin, a wait that is long but busy inside.
    EXPECT_LT(waits, 40);
    EXPECT_LT(ProcessCpuSeconds() - cpuBefore, 0.2);

    SDL_ShowWindow(host_->sdlWindow());
    EXPECT_FALSE(host_->paused());
}

// The quit is already queued when the wait starts, so the wait has to hand it back in its events
// rather than drop it with the input meant for a hidden game.
TEST_F(VisibleWindow, AQuitWhileHiddenStillQuits) {
    SDL_HideWindow(host_->sdlWindow());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(host_->WaitWhilePaused().quit);
}

// A press that was down when the window went away ends once it is back: lifted while hidden, the
// pointer would otherwise stay down in the game for good.
TEST_F(VisibleWindow, AButtonLiftedWhileHiddenIsReleasedOnceShown) {
    engine::Renderer renderer(host_->backend());
    std::vector<engine::PointerPhase> phases;
    const app::Host::PointerSink sink = [&](const engine::RawPointerEvent& e) { phases.push_back(e.phase); };
    // The event starts zeroed, so fields not set here hold no garbage. SDL copies it into its
    // queue, so the local may go out of scope.
    const auto push = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 100;
        e.button.y = 200;
        SDL_PushEvent(&e);
    };
    // The press is polled while the window still shows, so the game has a pointer down before the
    // window hides.
    push(SDL_MOUSEBUTTONDOWN);
    (void)host_->Poll(renderer, sink);
    ASSERT_EQ(phases, std::vector<engine::PointerPhase>{engine::PointerPhase::Down});

    SDL_HideWindow(host_->sdlWindow());
    ASSERT_TRUE(host_->paused());
    push(SDL_MOUSEBUTTONUP);
    (void)host_->WaitWhilePaused();
    EXPECT_EQ(phases.size(), 1u) << "nothing reaches the game while hidden";

    SDL_ShowWindow(host_->sdlWindow());
    ASSERT_FALSE(host_->paused());
    (void)host_->WaitWhilePaused();
    (void)host_->Poll(renderer, sink);
    // No second release is pushed after the window shows, so this Up can only stem from the lift
    // made while hidden. It must arrive exactly once, after the Down.
    EXPECT_EQ(phases, (std::vector<engine::PointerPhase>{engine::PointerPhase::Down, engine::PointerPhase::Up}));
}

}  // namespace
