#pragma once
// The process-wide preferences store the game systems use; the host installs the real one at
// start-up. Main thread only.
#include <memory>

#include "engine/prefs/Prefs.h"

namespace engine {

class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    // The installed store. With none installed, an in-memory store is installed and a warning
    // logged, so a system running without a host (a tool, a test) works instead of crashing.
    [[nodiscard]] static Prefs& Get();
    // Replaces the current store; null leaves none installed.
    static void Install(std::unique_ptr<Prefs> prefs);
    // Drops the current store (tests start each case from nothing).
    static void Reset();
    [[nodiscard]] static bool IsInstalled();
};

}  // namespace engine
