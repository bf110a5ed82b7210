/*
 * Start launches one timed sequence for each switch that is on; both wait the same time_wait and
 * then act once on actiTran, so either effect works without the other.
 */
#include "animation/HelpActive.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace quorvin {

void HelpActive::Fields(engine::FieldList& f) {
    f.Add("actiTran", actiTran);
    f.Add("time_wait", time_wait);
    f.Add("resetRotate", resetRotate);
    f.Add("isNeedWaitActive", isNeedWaitActive);
}

void HelpActive::Start() {
    if (!isNeedWaitActive && !resetRotate) return;
    if (actiTran == nullptr) {
        engine::Log::Error("HelpActive on '" + node().name() + "': actiTran is not set; nothing to act on");
        return;
    }
    if (isNeedWaitActive) StartSequence(WaitActivce());
    if (resetRotate) StartSequence(WaitResetRotate());
}

engine::Sequence HelpActive::WaitActivce() {
    co_await engine::Wait(time_wait);
    actiTran->SetActive(true);
}

engine::Sequence HelpActive::WaitResetRotate() {
    co_await engine::Wait(time_wait);
    // Quat takes w first, so this is the identity: the rotation relative to the parent is cleared,
    // not the world one.
    actiTran->SetLocalRotation(engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
}

}  // namespace quorvin
