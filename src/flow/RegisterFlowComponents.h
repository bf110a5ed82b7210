#pragma once

namespace quorvin {

// Makes the game flow's component type (GameManager) known to content by name. Safe to call more
// than once.
void RegisterFlowComponents();

}  // namespace quorvin
