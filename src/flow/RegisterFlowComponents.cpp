/*
 * Registers GameManager by its type alone, with no name passed here.
 */
#include "flow/RegisterFlowComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "flow/GameManager.h"

namespace quorvin {

void RegisterFlowComponents() { engine::ComponentRegistry::Instance().Register<GameManager>(); }

}  // namespace quorvin
