/*
 * Clears the LoadPanel's isCanChangeScene at start if awaited assets are pending, and sets it
 * again once they are in. The panel checks that flag on each update while its bar is full, so
 * releasing it is enough to trigger the switch.
 */
#include "ui/LaterAssetsWait.h"

#include "engine/content/LaterAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "ui/LoadPanel.h"

namespace quorvin {

LoadPanel* LaterAssetsWait::Panel() const { return node().GetComponent<LoadPanel>(); }

void LaterAssetsWait::Start() {
    if (!engine::LaterAssets::AwaitedPending()) return;
    LoadPanel* panel = Panel();
    if (panel == nullptr) {
        engine::Log::Error("LaterAssetsWait on '" + node().name() + "': no LoadPanel on its node; nothing waits");
        return;
    }
    // The collection mode keeps the panel in place on its own: leave it so.
    if (!panel->isCanChangeScene) return;
    // holding_ marks that this component cleared the flag; Update gives it back only then, so a
    // panel held by its collection mode is not released.
    panel->isCanChangeScene = false;
    holding_ = true;
    engine::Log::Info("loading screen: waiting for the assets still on their way");
}

void LaterAssetsWait::Update(float /*dt*/) {
    if (!holding_ || engine::LaterAssets::AwaitedPending()) return;
    holding_ = false;
    if (LoadPanel* panel = Panel()) panel->isCanChangeScene = true;
}

}  // namespace quorvin
