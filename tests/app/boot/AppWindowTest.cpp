// The whole program in a real window (scripts/test runs these under Xvfb): F12 says where the
// screenshot went, and a hidden window runs no frames until it is closed or shown.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/boot/App.h"
#include "app/hosts/WindowHost.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace {

// Runs `action` before the step of frame `frame`.
class AtFrame : public app::FrameObserver {
public:
    AtFrame(std::uint64_t frame, std::function<void(engine::World&)> action) : frame_(frame), action_(std::move(action)) {}
    bool BeforeStep(engine::World& world, double /*frameTime*/, std::string& /*error*/) override {
        // The count still excludes the frame about to run, hence the 1: for frame 4 the action
        // runs when the count is 3. Testing for equality makes it run once as the count climbs.
        if (world.frameCount() + 1 == frame_) action_(world);
        return true;
    }

private:
    std::uint64_t frame_;
    std::function<void(engine::World&)> action_;
};

class VisibleWindowApp : public testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        // A skip raised in SetUp also keeps the test body from running, so no window is opened
        // without a display.
        if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display (scripts/test runs this under Xvfb)";
        options_.width = 270;
        options_.height = 480;
        options_.demo = true;
        options_.dataDir = dir_.path() / "data";
    }
    testing_support::TempDir dir_;
    app::AppOptions options_;
};

TEST_F(VisibleWindowApp, F12SaysWhereTheScreenshotWent) {
    // The key arrives before frame 4, which leaves frames in the run for the event to be handled
    // and the picture saved.
    options_.frames = 12;
    app::App app(options_);
    // The key goes through SDL's event queue, so the test covers the program's own event handling
    // and not just the saving.
    app.AddObserver(std::make_unique<AtFrame>(4, [](engine::World&) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F12;
        SDL_PushEvent(&key);
    }));
    testing::internal::CaptureStdout();
    const int exitCode = app.Run();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(exitCode, 0);
    const std::filesystem::path folder = *options_.dataDir / "screenshots";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    const std::filesystem::path shot = std::filesystem::directory_iterator(folder)->path();
    EXPECT_NE(out.find("quorvin: screenshot saved to " + shot.string() + "\n"), std::string::npos) << out;
}

TEST_F(VisibleWindowApp, HiddenItRunsNoFramesAndStillQuitsOnAClose) {
    // The time limit lies far beyond the close sent after 0.8 s, so a run that ends promptly was
    // ended by the close.
    options_.seconds = 30.0;
    app::App app(options_);
    double hiddenAt = -1.0;
    app.AddObserver(std::make_unique<AtFrame>(5, [&](engine::World& world) {
        // The game clock is noted just before the hide. The 0.8 s of real time that follows must
        // add less than 0.2 s to it.
        hiddenAt = world.time();
        SDL_HideWindow(dynamic_cast<app::WindowHost&>(app.host()).sdlWindow());
    }));
    // The close comes from outside, as a window manager's would, while nothing runs.
    std::thread closer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    const int exitCode = app.Run();
    // The thread must be joined before it goes out of scope, as destroying a joinable std::thread
    // ends the process.
    closer.join();
    EXPECT_EQ(exitCode, 0);
    // The window is hidden before the step of frame 5, so that step may still finish; the bound of
    // 6 leaves room for one more.
    EXPECT_LE(app.world().frameCount(), 6u) << "frames ran while the window was hidden";
    EXPECT_LT(app.world().time() - hiddenAt, 0.2) << "the game clock went on while hidden";
}

}  // namespace
