#include "animation/AnimationBehaviours.h"

#include "animation/ThirdController.h"
#include "engine/core/ComponentRegistry.h"

namespace quorvin {

void RegisterAnimationBehaviourComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<ThirdController>("ThirdController");
}

}  // namespace quorvin
