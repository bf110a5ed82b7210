/*
 * Puts the animation component classes into the engine's one ComponentRegistry, a Register call
 * per class with the type as its template argument. It keeps no state of its own, so a new
 * component needs both its include and its Register line here.
 */
#include "animation/RegisterAnimationComponents.h"

#include "animation/AniTool.h"
#include "animation/BallPoint2Change.h"
#include "animation/BasketBallShoot.h"
#include "animation/CarContrller.h"
#include "animation/CollisonCheck.h"
#include "animation/EffectController.h"
#include "animation/HelpActive.h"
#include "animation/LevelHelp.h"
#include "animation/OverlongJam.h"
#include "animation/Parabola.h"
#include "animation/Rotate.h"
#include "animation/SpineController.h"
#include "animation/ThirdController.h"
#include "engine/core/ComponentRegistry.h"

namespace quorvin {

void RegisterAnimationComponents() {
    // Bound by reference so that the registrations land in the shared registry and not in a local
    // copy.
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<ThirdController>();
    registry.Register<BasketBallShoot>();
    registry.Register<BallPoint2Change>();
    registry.Register<Parabola>();
    registry.Register<LevelHelp>();
    registry.Register<HelpActive>();
    registry.Register<CarContrller>();
    registry.Register<CollisonCheck>();
    registry.Register<AniTool>();
    registry.Register<Rotate>();
    registry.Register<SpineController>();
    registry.Register<EffectController>();
    registry.Register<OverlongJam>();
}

}  // namespace quorvin
