#pragma once
// The whole game from the shipped content, in process and headless, started at a chosen progress:
// boots through the loading screen into the main scene and plays through the UI's pointer routing,
// as a finger does. Optionally draws frames into a small headless surface for looking at a level.
//
//   testing_support::ShippedGame game(3);          // progress LevelID 3
//   ASSERT_TRUE(game.Boot());
//   game.Tap("HUD/StartBtn");
//   game.Seconds(1.0f);
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/input/InputScript.h"
#include "bridge/PlatformServices.h"
#include "data/GameData.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/InputRouter.h"
#include "flow/GameComponents.h"
#include "flow/GameManager.h"
#include "flow/ProcessState.h"
#include "level/DragCheck.h"
#include "level/LevelMake.h"
#include "tests/support/AnalyticsEvents.h"
#include "tests/support/HeadlessFrames.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

class ShippedGame {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    // `levelId` is the saved progress the game starts from (first-run diamonds, no bonus state);
    // none starts a fresh install. Saves go to a temporary dir, or to `dataDir` when given (a test
    // that reads them after the game is gone). Content comes from `assetsRoot` (a copy to edit).
    explicit ShippedGame(std::optional<int> levelId, std::filesystem::path dataDir = {},
                         const std::filesystem::path& assetsRoot = QUORVIN_SOURCE_ASSETS)
        : dataPath_(dataDir.empty() ? ownDataDir_.emplace().path() : std::move(dataDir)), assetRoot_(assetsRoot) {
        quorvin::ResetProcessState();
        engine::PlayerPrefs::Install(engine::Prefs::Open(dataPath_));
        if (levelId) engine::PlayerPrefs::Get().SetString("GameMainData", std::to_string(*levelId) + "/50/0/29/0");
        quorvin::PlatformServicesConfig config;
        config.dataDir = dataPath_;
        config.appVersion = "content";
        std::string error;
        services_ = quorvin::PlatformServices::Install(world_, std::move(config), error);
        if (services_ == nullptr) throw std::runtime_error("platform services: " + error);
        (void)engine::InputRouter::For(world_);
    }
    ~ShippedGame() {
        world_.DestroyAll();
        world_.Step(kDt);
        quorvin::ResetProcessState();
    }
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    // Through the loading screen into the main scene, then until the level has been shown a moment.
    [[nodiscard]] bool Boot(std::string& error) {
        if (!quorvin::BootGame(world_, error)) return false;
        auto* scenes = world_.GetSystem<engine::SceneManager>();
        if (!StepUntil([&] { return scenes->activeSceneIndex() == 1; }, 4.0f)) {
            error = "the loading screen never switched to the main scene";
            return false;
        }
        Seconds(1.2f);
        return true;
    }

    void Seconds(float s) {
        const double start = world_.time();
        while (world_.time() - start < s - 1e-6) world_.Step(kDt);
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        const double start = world_.time();
        while (world_.time() - start < seconds) {
            if (done()) return true;
            world_.Step(kDt);
        }
        return done();
    }

    [[nodiscard]] engine::Node& Find(const std::string& path) {
        const std::size_t slash = path.find('/');
        engine::Node* root = world_.FindRoot(path.substr(0, slash));
        engine::Node* node = root != nullptr && slash != std::string::npos ? root->Find(path.substr(slash + 1)) : root;
        if (node == nullptr) throw std::runtime_error("no node " + path);
        return *node;
    }

    // The centre of a UI node's rectangle, in canvas units, found as a scripted tap finds it.
    [[nodiscard]] engine::Vec2 ScreenPoint(const std::string& path) {
        const std::optional<engine::Vec2> centre = app::InputScript::CanvasCentre(Find(path));
        if (!centre) throw std::runtime_error("node " + path + " is under no canvas");
        return *centre;
    }
    void Push(engine::PointerPhase phase, engine::Vec2 at) {
        engine::InputRouter::For(world_).Push({phase, 0, at});
        world_.Step(kDt);
    }
    void Tap(const std::string& path) {
        const engine::Vec2 at = ScreenPoint(path);
        Push(engine::PointerPhase::Down, at);
        Push(engine::PointerPhase::Up, at);
    }
    // Presses the bar's handle, drags it to bar value `target` in small steps, and lets go.
    void DragBarTo(float target) {
        auto* bar = Find("HUD/DragBar/BarHandle").GetComponent<quorvin::DragCheck>();
        DragBarBy((target - bar->GetProgress()) * bar->barLength);
    }
    // The same, by `dx` canvas units.
    void DragBarBy(float dx) {
        engine::Vec2 at = ScreenPoint("HUD/DragBar/BarHandle");
        Push(engine::PointerPhase::Down, at);
        const int steps = 10;
        for (int i = 0; i < steps; ++i) {
            at.x += dx / steps;
            Push(engine::PointerPhase::Drag, at);
        }
        Push(engine::PointerPhase::Up, at);
    }

    // From now on every frame is drawn into a `width` x `height` surface; returns false with the reason.
    [[nodiscard]] bool StartDrawing(int width, int height, std::string& error) {
        return frames_.Attach(world_, width, height, error);
    }
    // The last frame drawn (call StartDrawing first).
    [[nodiscard]] bool ReadFrame(engine::PixelImage& image, std::string& error) { return frames_.Read(image, error); }

    // The analytics events sent so far, as (name, level) pairs.
    [[nodiscard]] AnalyticsEventList Events() const { return AnalyticsEvents(*services_, dataPath_); }
    // Fails the test once for each error logged since construction, with its message.
    void ExpectNoErrors() const {
        for (const engine::LogRecord& r : logs_.Records()) {
            if (r.level == engine::LogLevel::Error) ADD_FAILURE() << r.message;
        }
    }

    // Every record logged since construction (stderr is muted meanwhile).
    [[nodiscard]] engine::ScopedLogCapture& logs() { return logs_; }
    [[nodiscard]] engine::World& world() { return world_; }
    [[nodiscard]] const std::filesystem::path& dataDir() const { return dataPath_; }
    [[nodiscard]] quorvin::PlatformServices& services() { return *services_; }
    [[nodiscard]] quorvin::GameManager& flow() { return *quorvin::GameManager::Instance(); }
    [[nodiscard]] quorvin::GameData& data() { return *quorvin::GameData::Instance(); }
    [[nodiscard]] quorvin::LevelMake& level() { return *flow().currentLevelMake; }

private:
    engine::ScopedLogCapture logs_;  // first in, last out: teardown messages are captured too
    // Only without a given dataDir: a forked child that never runs its destructor leaves nothing.
    std::optional<TempDir> ownDataDir_;
    std::filesystem::path dataPath_;
    HeadlessFrames frames_;  // outlives the world's renderer, which draws through it
    ScopedResourceRoot assetRoot_;
    engine::World world_;
    quorvin::PlatformServices* services_ = nullptr;
};

}  // namespace testing_support
