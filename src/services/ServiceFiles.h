#pragma once
// The small file operations the services need for their state in the data dir.
#include <filesystem>
#include <string>

#include "services/Status.h"

namespace services {

// Creates the directory (and its parents) if needed; a new one is private to the user.
[[nodiscard]] Status EnsureDirectory(const std::filesystem::path& dir);

[[nodiscard]] Status ReadTextFile(const std::filesystem::path& file, std::string& text);

// Writes beside the file and renames over it, so a crash leaves the old or the new content.
[[nodiscard]] Status WriteFileAtomically(const std::filesystem::path& file, const std::string& text);

// Keeps a damaged file under a new name ("<name>.corrupt-<seconds>") rather than deleting it.
// Returns the new path, or an empty path when it could not be moved.
[[nodiscard]] std::filesystem::path MoveAside(const std::filesystem::path& file);

}  // namespace services
