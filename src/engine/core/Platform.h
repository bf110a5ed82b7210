#pragma once
// Everything that touches the operating system: the platform query, the data dir, paths, threads.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

enum class RuntimePlatform { Desktop, Android, IPhone };

[[nodiscard]] std::string_view PlatformName(RuntimePlatform platform);
[[nodiscard]] std::optional<RuntimePlatform> ParsePlatform(std::string_view text);

namespace platform {

// What the program is called on disk; the engine takes it from the program and names no product.
struct AppIdentity {
    std::string folderName;      // the data dir's and the installed assets' folder
    std::string assetsVariable;  // the environment variable naming the asset root
};

// The explicit dir, else $XDG_DATA_HOME/<folder>, else ~/.local/share/<folder>; created with mode 0700.
// Returns the directory, or an empty path with `error` filled in.
[[nodiscard]] std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& explicitDir,
                                                   const AppIdentity& app, std::string& error);
[[nodiscard]] bool EnsurePrivateDirectory(const std::filesystem::path& dir, std::string& error);
[[nodiscard]] std::filesystem::path ExecutableDir();
[[nodiscard]] std::optional<std::string> GetEnv(const char* name);
[[nodiscard]] std::thread::id CurrentThread();
// Wall-clock seconds since the epoch, for timestamps in service records.
[[nodiscard]] double WallClockSeconds();

}  // namespace platform
}  // namespace engine
