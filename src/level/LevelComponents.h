#pragma once

namespace quorvin {

// Makes the level mechanics' component types (and the character controller they drive) known to
// content by name. Safe to call more than once.
void RegisterLevelComponents();

}  // namespace quorvin
