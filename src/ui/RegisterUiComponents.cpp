/*
 * Registers the UI component classes with the engine's registry, so that scene content can name
 * them.
 */
#include "ui/RegisterUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/EarlyCloseNotice.h"
#include "ui/FirstPlayGuide.h"
#include "ui/HidesWhileShown.h"
#include "ui/LaterAssetsWait.h"
#include "ui/LoadPanel.h"
#include "ui/LoadSceneManager.h"
#include "ui/SaveNotice.h"
#include "ui/SettingsPanel.h"
#include "ui/UISimple.h"

namespace quorvin {

// Has to run before content that names these types is loaded. A new UI component needs its header
// included above and its own line here.
void RegisterUiComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<UISimple>();
    registry.Register<LoadPanel>();
    registry.Register<LoadSceneManager>();
    registry.Register<SettingsPanel>();
    registry.Register<FirstPlayGuide>();
    registry.Register<EarlyCloseNotice>();
    registry.Register<SaveNotice>();
    registry.Register<HidesWhileShown>();
    registry.Register<LaterAssetsWait>();
}

}  // namespace quorvin
