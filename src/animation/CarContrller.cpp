#include "animation/CarContrller.h"

#include "animation/SpineController.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace quorvin {

void CarContrller::Fields(engine::FieldList& f) {
    f.Add("tarTrans", tarTrans);
    f.Add("sp", sp);
}

void CarContrller::Start() {
    if (tarTrans == nullptr || sp == nullptr) {
        engine::Log::Error("CarContrller on '" + node().name() + "': " + (tarTrans == nullptr ? "tarTrans" : "sp") +
                           " is not set; nothing moves");
        return;
    }
    // Read now: the walk-length duration of this outcome is already in place when the lead-in begins.
    engine::Tweens(world()).MoveLocalY(*tarTrans, kTargetHeight, sp->aniBeforeFailedAniTime_0);
}

}  // namespace quorvin
