#pragma once
// The game's start-up inside the app: the saved preferences and the platform services for this
// data dir, then the start-up scene. Also the character-collection mode, which needs no window.
#include <string>

#include "app/AppOptions.h"

namespace app {

class App;

// The boot function the executable uses unless --demo is given.
[[nodiscard]] bool BootQuorvin(App& app, std::string& error);

// --collect-glyphs: prints the "length:" line and the characters the texts need. The exit code.
[[nodiscard]] int RunGlyphCollection(const AppOptions& options);

}  // namespace app
