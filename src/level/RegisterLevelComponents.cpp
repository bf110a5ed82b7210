/*
 * Adds the level's three component types to the shared registry, which must happen before content
 * that names them is loaded.
 */
#include "level/RegisterLevelComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "level/DragCheck.h"
#include "level/LevelMake.h"
#include "level/ShadowControl.h"

namespace quorvin {

void RegisterLevelComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<LevelMake>();
    registry.Register<ShadowControl>();
    registry.Register<DragCheck>();
}

}  // namespace quorvin
