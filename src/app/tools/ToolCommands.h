#pragma once
// The executable's commands that check content instead of playing it.
#include <string>

#include "app/AppOptions.h"

namespace app {

class App;

// Adds the observers the options ask for (the bot, the timeline, the start level) once the game
// is booted. False with `error` set when one cannot start.
[[nodiscard]] bool InstallTools(App& app, std::string& error);

// `--validate`: one line per fault on standard output, then the summary; 0 when clean, 1 on any fault.
[[nodiscard]] int RunValidation(const AppOptions& options);

}  // namespace app
