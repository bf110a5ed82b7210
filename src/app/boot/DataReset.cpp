/*
 * Deletes a fixed list of saved files from the data dir and reports the names of those it removed.
 * The first file that cannot be removed ends the run, with the earlier ones already gone and
 * listed in `removed`.
 */
#include "app/boot/DataReset.h"

#include <system_error>

namespace app {

namespace {
// The preferences store with its journal files, and the services' records and state.
constexpr const char* kSavedFiles[] = {
    "prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm", "prefs.sqlite3-journal",
    "analytics.jsonl", "analytics_device_id", "attribution.jsonl", "attribution_device_id", "permissions.json",
};
}  // namespace

bool ResetSavedData(const std::filesystem::path& dataDir, std::vector<std::string>& removed, std::string& error) {
    for (const char* name : kSavedFiles) {
        const std::filesystem::path file = dataDir / name;
        std::error_code ec;
        // An absent file is no failure: a fresh data dir succeeds with nothing listed.
        if (!std::filesystem::exists(file, ec)) continue;
        if (!std::filesystem::remove(file, ec) || ec) {
            error = file.string() + ": cannot remove for --reset: " + ec.message();
            return false;
        }
        removed.emplace_back(name);
    }
    return true;
}

}  // namespace app
