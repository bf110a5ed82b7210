#pragma once

namespace quorvin {

// Makes the data and audio components nameable in content. Safe to call more than once.
void RegisterDataComponents();

}  // namespace quorvin
