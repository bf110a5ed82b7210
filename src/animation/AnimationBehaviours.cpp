/*
 * Enters the component types included here in the shared component registry, each under a string
 * spelled like its class. It has to run before content that names these types is parsed.
 */
#include "animation/AnimationBehaviours.h"

#include "animation/AniTool.h"
#include "animation/BallPoint2Change.h"
#include "animation/BasketBallShoot.h"
#include "animation/CarContrller.h"
#include "animation/CollisonCheck.h"
#include "animation/HelpActive.h"
#include "animation/LevelHelp.h"
#include "animation/Parabola.h"
#include "animation/Rotate.h"
#include "animation/ThirdController.h"
#include "engine/core/ComponentRegistry.h"

namespace quorvin {

void RegisterAnimationBehaviourComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<ThirdController>("ThirdController");
    registry.Register<BasketBallShoot>("BasketBallShoot");
    registry.Register<BallPoint2Change>("BallPoint2Change");
    registry.Register<Parabola>("Parabola");
    registry.Register<LevelHelp>("LevelHelp");
    registry.Register<HelpActive>("HelpActive");
    // This string and CollisonCheck below match the kTypeName of their classes letter for letter,
    // so a respelling has to change both places together.
    registry.Register<CarContrller>("CarContrller");
    registry.Register<CollisonCheck>("CollisonCheck");
    registry.Register<AniTool>("AniTool");
    registry.Register<Rotate>("Rotate");
}

}  // namespace quorvin
