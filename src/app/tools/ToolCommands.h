#pragma once
// The executable's commands that check content instead of playing it.
#include <filesystem>
#include <memory>
#include <string>

#include "app/boot/AppOptions.h"
#include "services/Clock.h"

namespace engine {
class Prefs;
}

namespace app {

class App;

// `--level N` plays from progress N, which only a fresh data dir can start at: false with the reason
// when `prefs` (the data dir's store, before the game reads it) already holds a saved progress.
[[nodiscard]] bool CheckStartLevel(const AppOptions& options, const engine::Prefs& prefs,
                                   const std::filesystem::path& dataDir, std::string& error);

// Adds the observers the options ask for (the bot, the timeline, the start level) once the game
// is booted; `serviceClock`, when set, is the services' clock to drive from the game clock.
// False with `error` set when one cannot start.
[[nodiscard]] bool InstallTools(App& app, std::shared_ptr<services::ManualClock> serviceClock, std::string& error);

// `--validate`: one line per fault on standard output, then the summary; 0 when clean, 1 on any fault.
[[nodiscard]] int RunValidation(const AppOptions& options);

}  // namespace app
