#pragma once

namespace quorvin {

// Makes the screens' component types (HUD, loading screen, scene loader) known to content by
// name. Safe to call more than once.
void RegisterUiComponents();

}  // namespace quorvin
