#include "ui/RegisterUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/FirstPlayGuide.h"
#include "ui/LoadPanel.h"
#include "ui/LoadSceneManager.h"
#include "ui/SettingsPanel.h"
#include "ui/UISimple.h"

namespace quorvin {

void RegisterUiComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<UISimple>(UISimple::kTypeName);
    registry.Register<LoadPanel>(LoadPanel::kTypeName);
    registry.Register<LoadSceneManager>(LoadSceneManager::kTypeName);
    registry.Register<SettingsPanel>(SettingsPanel::kTypeName);
    registry.Register<FirstPlayGuide>(FirstPlayGuide::kTypeName);
}

}  // namespace quorvin
