#pragma once
// The game's process-wide state in one place: what outlives a world (the catalogue holder, the log
// switch, the permission list, the installed preferences store). Singleton instances are not here:
// each clears its own when its component goes.

namespace quorvin {

// Back to the state of a fresh process. Tests call it between worlds; the game starts fresh anyway.
void ResetProcessState();

}  // namespace quorvin
