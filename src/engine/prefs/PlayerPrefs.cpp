/*
 * Keeps one owned store for the process in a function-local static, created on first use, so every
 * call here acts on the same pointer.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::unique_ptr<Prefs>& Current() {
    static std::unique_ptr<Prefs> current;
    return current;
}

}  // namespace

Prefs& PlayerPrefs::Get() {
    std::unique_ptr<Prefs>& current = Current();
    if (!current) {
        Log::Warning("prefs: no preferences store installed; using an in-memory one, nothing will be saved");
        current = Prefs::OpenInMemory();
    }
    return *current;
}

// The previous store is destroyed here, so references from an earlier Get become invalid.
void PlayerPrefs::Install(std::unique_ptr<Prefs> prefs) { Current() = std::move(prefs); }

void PlayerPrefs::Reset() { Current().reset(); }

bool PlayerPrefs::IsInstalled() { return Current() != nullptr; }

}  // namespace engine
