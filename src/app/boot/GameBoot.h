#pragma once
// The game's start-up inside the app: the saved preferences and the platform services for this
// data dir, then the start-up scene. Also the character-collection mode, which needs no window.
#include <string>
#include <vector>

#include "app/boot/AppOptions.h"
#include "app/boot/StartSteps.h"

namespace engine {
class World;
}

namespace app {

// The start-up steps the executable uses unless --demo is given: the saved preferences, the
// platform services, both scenes read, the start-up scene loaded with the developer tools.
[[nodiscard]] std::vector<StartStep> QuorvinBootSteps();
// All of them at once.
[[nodiscard]] bool BootQuorvin(App& app, std::string& error);

// The developer tools of a debug version (the store's isDebugVersion): the log viewer. True when
// they were installed; nothing is built otherwise.
bool InstallDebugTools(engine::World& world);

// --collect-glyphs: prints the "length:" line and the characters the texts need. The exit code.
[[nodiscard]] int RunGlyphCollection(const AppOptions& options);

}  // namespace app
