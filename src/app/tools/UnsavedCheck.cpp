/*
 * Finish succeeds when no preferences store is installed; otherwise its result is that of one
 * RetryUnsaved call, with the store's reason added to the error.
 */
#include "app/tools/UnsavedCheck.h"

#include "engine/prefs/PlayerPrefs.h"

namespace app {

bool UnsavedCheck::Finish(engine::World& /*world*/, std::string& error) {
    if (!engine::PlayerPrefs::IsInstalled()) return true;
    engine::Prefs& prefs = engine::PlayerPrefs::Get();
    if (prefs.RetryUnsaved()) return true;
    error = "the last change to the saved progress was not saved: " + prefs.UnsavedReason();
    return false;
}

}  // namespace app
