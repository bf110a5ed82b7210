/*
 * Adds the component types GameData and AudioManager to the engine's component registry through
 * its shared instance.
 */
#include "data/RegisterDataComponents.h"

#include "data/AudioManager.h"
#include "data/GameData.h"
#include "engine/core/ComponentRegistry.h"

namespace quorvin {

void RegisterDataComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<GameData>();
    registry.Register<AudioManager>();
}

}  // namespace quorvin
