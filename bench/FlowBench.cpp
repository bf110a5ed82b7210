// The game flow on the shipped scenes, headless: a frame of the main scene while a level waits for
// the player, and a whole level change (release, verdict, next level slid in and set up).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>
#include <string>

#include "AllocCounter.h"
#include "app/hosts/HeadlessHost.h"
#include "bridge/PlatformServices.h"
#include "data/DataManager.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/frame/Renderer.h"
#include "flow/GameComponents.h"
#include "flow/GameManager.h"
#include "level/LevelMake.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Both scenes booted into a fresh world, stepped until the main scene's level is in play; with
// `render`, every frame is drawn by the headless host's software renderer at `width` x `height`.
class BootedGame {
public:
    explicit BootedGame(bool render = false, int width = 540, int height = 960)
        : dataDir_(std::filesystem::temp_directory_path() / ("quorvin-bench-" + std::to_string(::getpid()))) {
        engine::Log::SetThreshold(engine::LogLevel::Error);
        std::string error;
        if (render) {
            host_ = app::HeadlessHost::Create(width, height, error);
            if (!host_) {
                error_ = error;
                return;
            }
        }
        engine::Resources::SetRoot(QUORVIN_SOURCE_ASSETS);
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        quorvin::DataManager::Reset();
        quorvin::PlatformServicesConfig config;
        config.dataDir = dataDir_;
        config.appVersion = "bench";
        ok_ = quorvin::PlatformServices::Install(world_, std::move(config), error) != nullptr &&
              quorvin::BootGame(world_, error);
        auto* scenes = world_.GetSystem<engine::SceneManager>();
        for (int i = 0; ok_ && i < 600 && scenes->activeSceneIndex() != 1; ++i) world_.Step(kDt);
        for (int i = 0; ok_ && i < 120; ++i) world_.Step(kDt);
        ok_ = ok_ && quorvin::GameManager::Instance() != nullptr && quorvin::GameManager::Instance()->currentLevelMake;
        error_ = error;
        // Drawn only once booted: the boot frames are not what is measured.
        if (host_) world_.AddSystem(std::make_unique<engine::Renderer>(host_->backend()));
    }
    ~BootedGame() {
        world_.DestroyAll();
        world_.Step(kDt);
        engine::PlayerPrefs::Reset();
        quorvin::DataManager::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] engine::World& world() { return world_; }
    [[nodiscard]] app::HeadlessHost* host() { return host_.get(); }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<app::HeadlessHost> host_;  // outlives the world, whose renderer draws on it
    engine::World world_;
    bool ok_ = false;
    std::string error_;
};

void BM_MainScene_FrameStep(benchmark::State& state) {
    BootedGame game;
    if (!game.ok()) {
        state.SkipWithError(("the game did not boot: " + game.error()).c_str());
        return;
    }
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        bench_support::AllocationScope scope;
        game.world().Step(kDt);
        allocations += scope.count();
        ++frames;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}
BENCHMARK(BM_MainScene_FrameStep);

// The same frame drawn by the software renderer (headless runs, and the renderer of last resort)
// on a `width` x `height` output.
void SoftwareFrames(benchmark::State& state, int width, int height) {
    BootedGame game(true, width, height);
    if (!game.ok()) {
        state.SkipWithError(("the game did not boot: " + game.error()).c_str());
        return;
    }
    for (auto _ : state) {
        game.world().Step(kDt);
        game.host()->Present();
    }
}

void BM_MainScene_SoftwareFrame(benchmark::State& state) { SoftwareFrames(state, 540, 960); }
BENCHMARK(BM_MainScene_SoftwareFrame)->Unit(benchmark::kMillisecond);

// An output of another shape: the game view is letterboxed, with bars of the background beside it.
void BM_MainScene_SoftwareFrame_Letterboxed(benchmark::State& state) { SoftwareFrames(state, 600, 900); }
BENCHMARK(BM_MainScene_SoftwareFrame_Letterboxed)->Unit(benchmark::kMillisecond);

// One success from the release to the end of the level change, frames included.
void BM_LevelChange_AfterSuccess(benchmark::State& state) {
    BootedGame game;
    if (!game.ok()) {
        state.SkipWithError(("the game did not boot: " + game.error()).c_str());
        return;
    }
    quorvin::GameManager& flow = *quorvin::GameManager::Instance();
    for (auto _ : state) {
        flow.OnSelectRight(true, 0.5f);
        quorvin::LevelMake& level = *flow.currentLevelMake;
        level.OnDragOver((level.transValue_right_success - level.transValue_right_min) / level.transDistance_right);
        int guard = 0;
        do {
            game.world().Step(kDt);
        } while (flow.IsOutcomeRunning() && ++guard < 1200);
    }
}
BENCHMARK(BM_LevelChange_AfterSuccess)->Unit(benchmark::kMillisecond);

}  // namespace
