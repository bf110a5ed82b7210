#include "app/boot/App.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/eventloop.h>
#endif

#include "app/boot/DataReset.h"
#include "app/hosts/BrowserHost.h"
#include "app/hosts/BrowserProbe.h"
#include "app/hosts/BrowserUpdate.h"
#include "app/demo/DemoComponents.h"
#include "app/hosts/HeadlessHost.h"
#include "app/input/InputRecorder.h"
#include "app/input/InputScript.h"
#include "app/overlays/LogViewer.h"
#include "app/boot/QuorvinIdentity.h"
#include "app/hosts/WindowHost.h"
#include "engine/audio/AudioDevice.h"
#include "engine/builtin/RegisterEngineComponents.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/content/Template.h"
#include "engine/core/DirOwner.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "engine/render/RenderBackend.h"
#include "engine/frame/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/InputRouter.h"

namespace app {

namespace {

// Frame clocks are sums of float steps; compare them with decimal times given on the command line.
constexpr double kTimeEpsilon = 1e-6;

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {
    if constexpr (kDeveloperTools) boot_ = {{"boot", BootDemo}};
}

App::~App() {
    // The world first: its renderer draws on the host's backend.
    world_.reset();
    host_.reset();
    if (logSink_ >= 0) engine::Log::RemoveSink(logSink_);
}

std::vector<StartStep> App::Steps() const {
    std::vector<StartStep> steps = {
        {"folders", [](App& app, std::string& error) { return app.ClaimFolders(error); }},
        {"host", [](App& app, std::string& error) { return app.OpenHost(error); }},
        // In the browser the audio context is a task of its own, as long as the GL context's.
        {"sound",
         [](App& app, std::string& /*error*/) {
             app.host_->OpenSound();
             return true;
         }},
        {"world", [](App& app, std::string& error) { return app.MakeWorld(error); }},
    };
    steps.insert(steps.end(), boot_.begin(), boot_.end());
    return steps;
}

bool App::ClaimFolders(std::string& error) {
    // Every record reaches the log file; the terminal shows what --log-level asks for.
    engine::Log::SetThreshold(engine::LogLevel::Info);
    engine::Log::SetStderrThreshold(options_.logLevel);
    assetRoot_ = engine::Resources::ResolveRoot(options_.assets, QuorvinIdentity(), QUORVIN_SOURCE_ASSETS, error);
    if (assetRoot_.empty()) return false;
    engine::Resources::SetRoot(assetRoot_);

    dataDir_ = engine::platform::ResolveDataDir(options_.dataDir, QuorvinIdentity(), error);
    if (dataDir_.empty()) return false;
    // One game per data dir, before anything in it is read or written: a second one would save
    // its stale progress over the first one's wins.
    if (!BrowserHost::kInBrowser) {
        dirOwner_ = engine::platform::DirOwner::Claim(dataDir_, error);
        if (!dirOwner_) return false;
    }
    if (options_.reset) {
        std::vector<std::string> removed;
        if (!ResetSavedData(dataDir_, removed, error)) return false;
        engine::Log::Info("--reset: removed " + std::to_string(removed.size()) + " saved file(s) from " + dataDir_.string());
    }

    if (!BrowserHost::kInBrowser) {
        // The details go to a file, for players who start the game without a terminal and for
        // anyone looking into a run after it.
        auto file = std::make_shared<std::ofstream>(dataDir_ / "quorvin.log", std::ios::app);
        if (*file) {
            logSink_ = engine::Log::AddSink([file](const engine::LogRecord& r) {
                *file << engine::Log::LevelName(r.level) << ": " << r.message << '\n';
                file->flush();
            });
        }
    }
    return true;
}

bool App::OpenHost(std::string& error) {
    if constexpr (BrowserHost::kInBrowser) {
        // The page's console keeps the log, all of it; a file in the data dir would grow in its storage.
        engine::Log::SetStderrThreshold(engine::LogLevel::Info);
        host_ = BrowserHost::Create(options_.width, options_.height, error);
    } else if (options_.headless) {
        host_ = HeadlessHost::Create(options_.width, options_.height, error);
    } else {
        host_ = WindowHost::Create(options_.width, options_.height, error);
    }
    return host_ != nullptr;
}

bool App::MakeWorld(std::string& error) {
    if (!options_.headless && !BrowserHost::kInBrowser) {
        std::printf("quorvin: Esc quits, F12 writes a screenshot to %s; the log is %s\n",
                    (dataDir_ / "screenshots").string().c_str(), (dataDir_ / "quorvin.log").string().c_str());
        std::fflush(stdout);
    }
    if constexpr (kDeveloperTools) {
        if (!StartReplayAndRecording(error)) return false;
    }

    world_ = std::make_unique<engine::World>();
    world_->settings().platform = options_.platform;
    world_->settings().debugVersion = options_.debugVersion;
    renderer_ = &world_->AddSystem(std::make_unique<engine::Renderer>(host_->backend()));
    // Nobody sees a headless frame that is not written: drawing it would only cost the rasteriser's time.
    renderer_->SetDrawing(!options_.headless);
    (void)engine::InputRouter::For(*world_);
    engine::RegisterEngineComponents();
    return true;
}

bool App::StartReplayAndRecording(std::string& error) {
    if (options_.input) {
        script_ = std::make_unique<InputScript>();
        if (!InputScript::Load(*options_.input, *script_, error)) return false;
    }
    if (options_.record) {
        recorder_ = InputRecorder::Open(*options_.record, error);
        if (!recorder_) return false;
    }
    if (options_.captureDir) {
        std::error_code ec;
        std::filesystem::create_directories(*options_.captureDir, ec);
        if (ec) {
            error = options_.captureDir->string() + ": cannot create the capture directory: " + ec.message();
            return false;
        }
    }
    return true;
}

bool App::WritePng(const std::filesystem::path& file, std::string& error) {
    // Headless frames are drawn only when written.
    renderer_->DrawSkippedFrame(*world_);
    engine::PixelImage image;
    if (!host_->backend().ReadPixels(image, error)) return false;
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    return engine::SavePng(image, file.string(), error);
}

float App::NextDt() {
    if (options_.headless || options_.dt) return options_.FixedDt();
    const int fps = world_->settings().targetFrameRate;
    return frameClock_.Next(WallSeconds(), fps > 0 ? 1.0f / static_cast<float>(fps) : AppOptions::kDefaultDt);
}

bool App::AfterFrame(bool lastFrame, std::string& error) {
    if constexpr (!kDeveloperTools) return true;  // no captures, no screenshots (the browser owns F12)
    const std::uint64_t frame = world_->frameCount();
    if (options_.captureDir && (frame - 1) % static_cast<std::uint64_t>(options_.captureEvery) == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(frame));
        if (!WritePng(*options_.captureDir / name, error)) return false;
    }
    if (options_.screenshot && !screenshotTaken_) {
        const bool due = options_.screenshotAt ? world_->time() + kTimeEpsilon >= *options_.screenshotAt : lastFrame;
        if (due) {
            if (!WritePng(*options_.screenshot, error)) return false;
            screenshotTaken_ = true;
            engine::Log::Info("screenshot of frame " + std::to_string(frame) + " written to " + options_.screenshot->string());
        }
    }
    if (screenshotRequested_) {
        screenshotRequested_ = false;
        const std::filesystem::path file = dataDir_ / "screenshots" / ("quorvin-" + Stamp() + "-" + std::to_string(frame) + ".png");
        std::string why;
        if (WritePng(file, why)) {
            // The player pressed a key and wants to know where the picture went, whatever the log level.
            engine::Log::Info("The screenshot was written to " + file.string() + ".");
            std::printf("quorvin: screenshot saved to %s\n", file.string().c_str());
            std::fflush(stdout);
        } else {
            engine::Log::Error("The screenshot could not be written: " + why);  // a failed snapshot must not end the game
        }
    }
    return true;
}

bool App::RunFrame(bool& last, std::string& error) {
    last = false;
    engine::AudioDevice& audio = engine::AudioDevice::Instance();
    if (host_->paused()) {
        // Nobody sees the game: the clock stops, the sound holds still and the process sleeps
        // until the host shows it again.
        audio.Suspend();
        frameClock_.Restart();
        last = host_->WaitWhilePaused().quit || quitRequested_;
        return true;
    }
    audio.Unsuspend();
    engine::InputRouter& router = engine::InputRouter::For(*world_);
    const float dt = NextDt();
    const double frameTime = world_->time() + static_cast<double>(dt);

    const HostEvents events = host_->Poll(*renderer_, [&](const engine::RawPointerEvent& e) {
        router.Push(e);
        if (kDeveloperTools && recorder_ && !recorder_->Write(frameTime, e) && !recordFailed_) {
            recordFailed_ = true;
            engine::Log::Error(options_.record->string() + ": writing the record failed; the rest is not recorded");
        }
    });
    if (events.screenshot) screenshotRequested_ = true;
    if (events.logViewer) LogViewer::Toggle(*world_);
    const bool quitting = events.quit || quitRequested_;
    // Nothing more is shown after a quit: leave at once, unless the run still owes its screenshot.
    if (quitting && !(options_.screenshot && !screenshotTaken_)) {
        last = true;
        return true;
    }
    if (kDeveloperTools && script_ && !script_->Feed(*world_, frameTime, error)) return false;
    for (const auto& observer : observers_) {
        if (!observer->BeforeStep(*world_, frameTime, error)) return false;
    }

    world_->Step(dt);
    for (const auto& observer : observers_) {
        if (!observer->AfterStep(*world_, error)) return false;
    }

    const std::uint64_t frame = world_->frameCount();
    last = quitting;
    if (options_.frames && frame >= static_cast<std::uint64_t>(*options_.frames)) last = true;
    if (options_.seconds && world_->time() + kTimeEpsilon >= *options_.seconds) last = true;
    for (const auto& observer : observers_) {
        if (observer->Done()) last = true;
    }
    if (!AfterFrame(last, error)) return false;
    // Headless with only --at: the screenshot was the point of the run.
    if (options_.headless && !options_.frames && !options_.seconds && screenshotTaken_) last = true;
    host_->Present();
    return true;
}

bool App::Finish(std::string& error) {
    if (options_.screenshot && !screenshotTaken_) {
        char at[64];
        std::snprintf(at, sizeof at, "the run ended at %.3f s, before --at %.3f s", world_->time(),
                      options_.screenshotAt.value_or(0.0));
        error = std::string("no screenshot written: ") + at;
        return false;
    }
    return true;
}

bool App::Loop(std::string& error) {
    const double frameBudget =
        world_->settings().targetFrameRate > 0 ? 1.0 / world_->settings().targetFrameRate : 0.0;
    for (bool last = false; !last;) {
        const double frameStart = WallSeconds();
        if (!RunFrame(last, error)) return false;
        if (!last && frameBudget > 0.0) {
            const double spent = WallSeconds() - frameStart;
            if (spent < frameBudget) host_->Idle(frameBudget - spent);
        }
    }
    return Finish(error);
}

bool App::FinishObservers(std::string& error) {
    bool ok = true;
    for (const auto& observer : observers_) {
        std::string why;
        if (!observer->Finish(*world_, why) && ok) {
            ok = false;
            error = why;
        }
    }
    return ok;
}

bool App::BrowserStartStep(std::string& error) {
#ifdef __EMSCRIPTEN__
    if (!start_.RunNext(*this, error)) return false;
    // Set after every step: SDL's renderer sets the animation frames' pace for its vsync.
    if (!start_.done()) {
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
        return true;
    }
    AttachBrowserProbe(this);
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
#else
    (void)error;
#endif
    return true;
}

void App::BrowserFrame(void* self) {
#ifdef __EMSCRIPTEN__
    App& app = *static_cast<App*>(self);
    std::string error;
    if (!app.start_.done()) {
        if (!app.BrowserStartStep(error)) {
            emscripten_cancel_main_loop();
            std::fprintf(stderr, "quorvin: %s\n", error.c_str());
        }
        return;
    }
    bool last = false;
    bool ok = app.RunFrame(last, error) && (!last || app.Finish(error));
    if (ok && !last) app.update_.Offer(app.world());
    if (!ok || last) {
        std::string finishError;
        if (!app.FinishObservers(finishError) && ok) {
            ok = false;
            error = finishError;
        }
        emscripten_cancel_main_loop();
    }
    if (!ok) std::fprintf(stderr, "quorvin: %s\n", error.c_str());
#else
    (void)self;
#endif
}

int App::Run() {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: the start's steps and then the frames come from it, one per task,
    // and this call does not return (the App stays alive on the stack that main() never leaves).
    // The steps follow each other as soon as the page has had its turn; the frames come with its
    // animation frames once the start is done.
    // A rate (any) makes the first step a timeout right after main(), not an animation frame away.
    start_ = StartSteps(Steps());
    emscripten_set_main_loop_arg(&App::BrowserFrame, this, 1000, 0);
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    emscripten_unwind_to_js_event_loop();
#else
    std::string error;
    StartSteps start(Steps());
    const bool ran = start.RunAll(*this, error) && Loop(error);
    // Observers close their files and print their summaries however the run ended.
    std::string finishError;
    const bool finished = world_ == nullptr || FinishObservers(finishError);
    if (ran && !finished) error = finishError;
    if (!ran || !finished) {
        std::fprintf(stderr, "quorvin: %s\n", error.c_str());
        return 1;
    }
    return 0;
#endif
}

bool BootDemo(App& app, std::string& error) {
    RegisterDemoComponents();
    const std::string scene = "Scenes/Demo";
    // Read it here first so that a broken scene fails the run with the loader's own message.
    if (!engine::Resources::Load<engine::Template>(scene, error)) return false;
    auto& scenes = app.world().AddSystem(std::make_unique<engine::SceneManager>(app.world(), std::vector<std::string>{scene}));
    if (!scenes.LoadScene(0)) {
        error = scene + ": the scene did not load (see the log)";
        return false;
    }
    return true;
}

}  // namespace app
