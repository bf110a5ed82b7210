/*
 * Keeps the current sink in one process-wide pointer that it does not own. ScopedOutcomeSink saves
 * the previous sink and restores it on destruction, so nested scopes must end in reverse order.
 */
#include "level/LevelOutcomeSink.h"

namespace quorvin {
namespace {
LevelOutcomeSink* g_current = nullptr;
}

LevelOutcomeSink* LevelOutcomeSink::Current() { return g_current; }

void LevelOutcomeSink::SetCurrent(LevelOutcomeSink* sink) { g_current = sink; }

void LevelOutcomeSink::ClearCurrent(const LevelOutcomeSink* sink) {
    if (g_current == sink) g_current = nullptr;
}

ScopedOutcomeSink::ScopedOutcomeSink(LevelOutcomeSink& sink) : previous_(LevelOutcomeSink::Current()) {
    LevelOutcomeSink::SetCurrent(&sink);
}

ScopedOutcomeSink::~ScopedOutcomeSink() { LevelOutcomeSink::SetCurrent(previous_); }

}  // namespace quorvin
