#pragma once
// The game's start-up inside the app: the saved preferences and the platform services for this
// data dir, then the start-up scene. Also the character-collection mode, which needs no window.
#include <string>

#include "app/boot/AppOptions.h"

namespace engine {
class World;
}

namespace app {

class App;

// The boot function the executable uses unless --demo is given.
[[nodiscard]] bool BootQuorvin(App& app, std::string& error);

// The developer tools of a debug version (the store's isDebugVersion): the log viewer. True when
// they were installed; nothing is built otherwise.
bool InstallDebugTools(engine::World& world);

// --collect-glyphs: prints the "length:" line and the characters the texts need. The exit code.
[[nodiscard]] int RunGlyphCollection(const AppOptions& options);

}  // namespace app
