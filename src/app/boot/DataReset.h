#pragma once
// --reset: the saved data goes, as on a fresh install. Only files the game writes are removed;
// logs and files kept aside after corruption stay.
#include <filesystem>
#include <string>
#include <vector>

namespace app {

[[nodiscard]] bool ResetSavedData(const std::filesystem::path& dataDir, std::vector<std::string>& removed,
                                  std::string& error);

}  // namespace app
