#pragma once
// Brings the game up in a world: every game component type known to content, the scene build
// list (0 start-up, 1 main) and the start-up scene loaded through the engine's scene manager.
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace quorvin {

// The scenes of the build list, by index.
inline constexpr const char* kStartupScene = "Scenes/Startup";
inline constexpr const char* kMainScene = "Scenes/Main";
[[nodiscard]] std::vector<std::string> GameSceneBuildList();

// The engine's components and every game system's. Safe to call more than once.
void RegisterGameComponents();

// Registers the components, adds the scene manager with the game's build list (or sets it on the
// world's own) and loads the start-up scene. The host installs the preferences store and the
// platform services first, as it knows the data dir. False with `error` set when a scene does not load.
[[nodiscard]] bool BootGame(engine::World& world, std::string& error);

// BootGame in its two halves, for a host that starts in steps: the components registered and
// both scenes read (so that broken content fails the start), then the start-up scene loaded.
[[nodiscard]] bool ReadGameScenes(std::string& error);
[[nodiscard]] bool LoadStartupScene(engine::World& world, std::string& error);

}  // namespace quorvin
