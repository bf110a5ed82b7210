#pragma once
// Keeping an unusable database file: it and its -wal, -shm and -journal companions are renamed,
// never deleted, so the player's data can still be recovered by hand.
#include <filesystem>
#include <string>

namespace engine::prefs_detail {

// Renames `file` to `<file>.corrupt-<UTC time as YYYYMMDDTHHMMSSZ>` (a numeric suffix is added
// when that name is taken) and each companion to the new name plus its own suffix, so SQLite
// still pairs them. Returns the new path of `file`, or an empty path with `error` filled in.
[[nodiscard]] std::filesystem::path MoveAside(const std::filesystem::path& file, double wallClockSeconds,
                                              std::string& error);

// Seconds since the epoch as YYYYMMDDTHHMMSSZ.
[[nodiscard]] std::string UtcStamp(double wallClockSeconds);

}  // namespace engine::prefs_detail
