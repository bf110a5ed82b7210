#pragma once

namespace quorvin {

// Makes the characters' controller, the verdict effects and the small sprite and prop behaviours that
// level templates attach (dependent sprites, throw curves, level helpers) known to content by name.
// Safe to call more than once.
void RegisterAnimationComponents();

}  // namespace quorvin
