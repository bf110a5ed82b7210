#pragma once

namespace quorvin {

// Makes the level mechanics' component types known to content by name. Safe to call more than once.
void RegisterLevelComponents();

}  // namespace quorvin
