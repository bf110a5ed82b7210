#include "app/hosts/BrowserUpdate.h"

#include "app/input/InputScript.h"
#include "engine/core/Node.h"
#include "flow/GameManager.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {

bool BrowserUpdate::BetweenLevels(engine::World& world) {
    const quorvin::GameManager* flow = quorvin::GameManager::Instance();
    if (flow == nullptr || flow->IsOutcomeRunning()) return false;
    const engine::Node* root = flow->CurrentLevelRoot();
    const std::uint64_t level = root != nullptr ? root->id() : 0;
    const bool changed = level != levelInPlay_;
    levelInPlay_ = level;
    return (changed && level != 0) || InputScript::FindByName(world, "StartBtn") != nullptr;
}

#ifdef __EMSCRIPTEN__

namespace {

// web/update.js keeps the worker's state.
EM_JS(int, UpdateWaiting, (), { return Module.quorvinUpdateWaiting ? 1 : 0; });
EM_JS(void, TakeUpdate, (), { Module.quorvinTakeUpdate(); });

}  // namespace

void BrowserUpdate::Offer(engine::World& world) {
    // Asked every frame, so that a level change is seen when it happens.
    if (BetweenLevels(world) && UpdateWaiting() != 0) TakeUpdate();
}

#endif

}  // namespace app
