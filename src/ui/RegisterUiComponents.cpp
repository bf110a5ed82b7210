#include "ui/RegisterUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/LoadPanel.h"
#include "ui/LoadSceneManager.h"
#include "ui/UISimple.h"

namespace quorvin {

void RegisterUiComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<UISimple>();
    registry.Register<LoadPanel>();
    registry.Register<LoadSceneManager>();
}

}  // namespace quorvin
