#include "data/RegisterDataComponents.h"

#include "data/AudioManager.h"
#include "data/GameData.h"
#include "engine/core/ComponentRegistry.h"

namespace quorvin {

void RegisterDataComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<GameData>("GameData");
    registry.Register<AudioManager>("AudioManager");
}

}  // namespace quorvin
