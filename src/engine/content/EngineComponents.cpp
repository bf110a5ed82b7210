#include "engine/content/EngineComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterEngineComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // One line per engine component type; owners add theirs here.
    registry.Register<SpriteRenderer>("SpriteRenderer");
}

}  // namespace engine
