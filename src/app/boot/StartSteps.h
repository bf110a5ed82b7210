#pragma once
// The start as a list of steps run in order: all at once on the desktop, one per browser task in
// the web build, where the page cannot draw or take a touch while a task runs and the GL context,
// the audio context, the store and the scenes each take tens of milliseconds.
//
//   StartSteps steps({{"host", OpenHost}, {"scenes", ReadScenes}});
//   if (!steps.RunAll(app, error)) ...           // the desktop
//   if (!steps.RunNext(app, error)) ...          // the browser: once per task until done()
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace app {

class App;

// Brings part of the game up; false with `error` set fails the run (exit 1).
using BootFunction = std::function<bool(App& app, std::string& error)>;

struct StartStep {
    std::string name;  // the browser's performance measure is "quorvin-start <name>"
    BootFunction run;
};

class StartSteps {
public:
    StartSteps() = default;
    explicit StartSteps(std::vector<StartStep> steps) : steps_(std::move(steps)) {}

    // Runs the next step. After a failure no later step runs: done() is true.
    [[nodiscard]] bool RunNext(App& app, std::string& error);
    [[nodiscard]] bool RunAll(App& app, std::string& error);
    [[nodiscard]] bool done() const { return next_ >= steps_.size(); }

private:
    std::vector<StartStep> steps_;
    std::size_t next_ = 0;
};

}  // namespace app
