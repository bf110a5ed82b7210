/*
 * Switches the component's whole node, not just the component itself.
 */
#include "level/ShadowControl.h"

#include "engine/core/Node.h"

namespace quorvin {

void ShadowControl::ActiveControl(bool isActive) { node().SetActive(isActive); }

}  // namespace quorvin
