#include "animation/AnimationBehaviours.h"

#include "animation/BallPoint2Change.h"
#include "animation/BasketBallShoot.h"
#include "animation/Parabola.h"
#include "animation/ThirdController.h"
#include "engine/core/ComponentRegistry.h"

namespace quorvin {

void RegisterAnimationBehaviourComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<ThirdController>("ThirdController");
    registry.Register<BasketBallShoot>("BasketBallShoot");
    registry.Register<BallPoint2Change>("BallPoint2Change");
    registry.Register<Parabola>("Parabola");
}

}  // namespace quorvin
