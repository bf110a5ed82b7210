#pragma once
// The `quorvin` program: resolves the asset root and data dir, opens the window or the offscreen
// host and its sound, builds the world with its renderer and input router, boots the content, then
// runs frames until told to stop, feeding scripted input, recording the player and writing
// screenshots. The start is a list of steps (StartSteps.h): the browser runs one per task.
//
//   app::App app(options);
//   app.SetBoot(app::BootDemo);   // the game replaces this with its own start-up steps
//   return app.Run();
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/boot/AppOptions.h"
#include "app/boot/FrameClock.h"
#include "app/boot/StartSteps.h"
#include "app/hosts/BrowserUpdate.h"
#include "app/hosts/FrameObserver.h"

namespace engine {
class Renderer;
class World;
namespace platform {
class DirOwner;
}
}  // namespace engine

namespace app {

class Host;
class InputRecorder;
class InputScript;

class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // What brings the content up once the world exists, after the App's own steps.
    void SetBoot(BootFunction boot) { boot_ = {{"boot", std::move(boot)}}; }
    void SetBoot(std::vector<StartStep> steps) { boot_ = std::move(steps); }
    // The exit code: 0 done, 1 failure (its one-line reason on standard error).
    [[nodiscard]] int Run();

    [[nodiscard]] const AppOptions& options() const { return options_; }
    [[nodiscard]] engine::World& world() { return *world_; }
    [[nodiscard]] engine::Renderer& renderer() { return *renderer_; }
    [[nodiscard]] const std::filesystem::path& dataDir() const { return dataDir_; }
    // The data dir's lock (null in the browser, whose page guards its saves itself).
    [[nodiscard]] std::weak_ptr<engine::platform::DirOwner> dirOwner() const { return dirOwner_; }
    [[nodiscard]] const std::filesystem::path& assetRoot() const { return assetRoot_; }
    [[nodiscard]] Host& host() { return *host_; }
    // Ends the run after the current frame (a quit button, the game's own exit).
    void RequestQuit() { quitRequested_ = true; }
    // Runs `observer` around every frame from now on, in the order added.
    void AddObserver(std::unique_ptr<FrameObserver> observer) { observers_.push_back(std::move(observer)); }

private:
    // The App's own steps (folders, host, sound, world), then the boot's.
    [[nodiscard]] std::vector<StartStep> Steps() const;
    [[nodiscard]] bool ClaimFolders(std::string& error);
    [[nodiscard]] bool OpenHost(std::string& error);
    [[nodiscard]] bool MakeWorld(std::string& error);
    [[nodiscard]] bool Loop(std::string& error);
    // One pass of the loop; `last` is set when the run ends with this frame.
    [[nodiscard]] bool RunFrame(bool& last, std::string& error);
    // What must hold once the last frame ran (a screenshot that was asked for).
    [[nodiscard]] bool Finish(std::string& error);
    // The browser calls this once per task while the start lasts, then once per animation frame
    // instead of the loop.
    static void BrowserFrame(void* self);
    // --input, --record and --capture: their files opened before the first frame.
    [[nodiscard]] bool StartReplayAndRecording(std::string& error);
    // One step of the start in the browser; the frames' pace once it is done.
    [[nodiscard]] bool BrowserStartStep(std::string& error);
    [[nodiscard]] bool WritePng(const std::filesystem::path& file, std::string& error);
    [[nodiscard]] bool AfterFrame(bool lastFrame, std::string& error);
    [[nodiscard]] float NextDt();
    [[nodiscard]] bool FinishObservers(std::string& error);

    AppOptions options_;
    std::vector<StartStep> boot_;
    StartSteps start_;  // the browser's start, one step per task
    std::filesystem::path assetRoot_;
    std::filesystem::path dataDir_;
    // Held until the App is gone, after everything that writes to the data dir.
    std::shared_ptr<engine::platform::DirOwner> dirOwner_;
    int logSink_ = -1;
    // Destroyed in reverse: the world (and its renderer) before the host whose backend it draws on.
    std::unique_ptr<Host> host_;
    std::unique_ptr<engine::World> world_;
    engine::Renderer* renderer_ = nullptr;
    std::unique_ptr<InputScript> script_;
    std::unique_ptr<InputRecorder> recorder_;
    std::vector<std::unique_ptr<FrameObserver>> observers_;
    BrowserUpdate update_;  // the browser build's new builds wait for a level change
    bool quitRequested_ = false;
    bool screenshotTaken_ = false;
    bool screenshotRequested_ = false;  // F12
    bool recordFailed_ = false;
    FrameClock frameClock_;
};

// Shows the engine's demo scene, Scenes/Demo, until the game's own boot replaces it.
[[nodiscard]] bool BootDemo(App& app, std::string& error);

}  // namespace app
