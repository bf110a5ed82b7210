/*
 * Prepares the game's component types and scenes, then starts the first scene. ReadGameScenes
 * registers the types and test-reads each scene; LoadStartupScene then gives the world's scene
 * manager the build list and loads index 0. BootGame chains the two, and a host may call them one
 * by one in that order.
 */
#include "flow/GameComponents.h"

#include <memory>

#include "animation/RegisterAnimationComponents.h"
#include "bridge/RegisterBridgeComponents.h"
#include "data/RegisterDataComponents.h"
#include "engine/builtin/RegisterEngineComponents.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/content/Template.h"
#include "engine/core/World.h"
#include "flow/RegisterFlowComponents.h"
#include "level/RegisterLevelComponents.h"
#include "ui/RegisterUiComponents.h"

namespace quorvin {

std::vector<std::string> GameSceneBuildList() { return {kStartupScene, kMainScene}; }

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    RegisterDataComponents();
    RegisterLevelComponents();
    RegisterAnimationComponents();
    RegisterBridgeComponents();
    RegisterUiComponents();
    RegisterFlowComponents();
}

bool BootGame(engine::World& world, std::string& error) {
    // The && skips the loading when a read fails, so `error` keeps the first failure's message.
    return ReadGameScenes(error) && LoadStartupScene(world, error);
}

bool ReadGameScenes(std::string& error) {
    RegisterGameComponents();
    // Both scenes are read first, so that broken content fails the start with the loader's message
    // instead of at the switch two seconds in.
    for (const std::string& scene : GameSceneBuildList()) {
        if (!engine::Resources::Load<engine::Template>(scene, error)) return false;
    }
    return true;
}

bool LoadStartupScene(engine::World& world, std::string& error) {
    auto* scenes = world.GetSystem<engine::SceneManager>();
    // A manager already in the world is kept and only its list is replaced.
    if (scenes == nullptr) {
        scenes = &world.AddSystem(std::make_unique<engine::SceneManager>(world, GameSceneBuildList()));
    } else {
        scenes->SetBuildList(GameSceneBuildList());
    }
    // Index 0 is kStartupScene, the first entry of GameSceneBuildList.
    if (!scenes->LoadScene(0)) {
        error = std::string(kStartupScene) + ": the start-up scene did not load (see the log)";
        return false;
    }
    return true;
}

}  // namespace quorvin
