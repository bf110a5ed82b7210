#pragma once
// Resources by path and kind under one process-wide asset root.
//
// A resource path has no extension and is relative to the root: "Prefab/Level/Level_12".
// Paths that are absolute, hold a ".." component, a backslash or a NUL are refused (logged).
// Kinds: a C++ type plus the file extensions it may have, tried in order, and a loader from
// a file path. TextDocument and Template are built in; textures, clips and fonts are
// registered by their owners with RegisterKind<T>() and get an AssetLoader<T> through
// ResourceAssetLoader<T> so that `AssetRef<T>` fields work in templates.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Platform.h"

namespace engine {

// A text file: ".xml", then ".json", then ".txt" is tried.
struct TextDocument {
    std::string text;
    std::string file;       // the file that was read, relative to the root ("Config/LevelIDData.xml")
    std::string extension;  // ".xml", ".json" or ".txt"
};

// Where the asset root may come from, in the order they are consulted.
// The names (the variable, the installed folder) are the program's identity, handed in by it.
struct AssetRootCandidates {
    std::optional<std::filesystem::path> flag;  // --assets
    std::optional<std::string> env;             // the value of the program's assets variable
    std::filesystem::path executableDir;        // <exe>/../share/<app>/assets, then <exe>/assets
    std::filesystem::path sourceTree;           // the checkout's assets folder (development builds)
    platform::AppIdentity app;                  // <app> in the installed layout, the variable's name for messages
};

class Resources {
public:
    using ErasedLoader = std::function<std::shared_ptr<const void>(const std::filesystem::path& file,
                                                                   const std::string& resourcePath,
                                                                   std::string& error)>;

    // The root every resource path is relative to. Clears the caches when it changes.
    static void SetRoot(std::filesystem::path root);
    [[nodiscard]] static std::filesystem::path Root();

    // --assets, then the program's assets variable, then the installed layout next to the executable, then
    // `sourceTree`. An explicit flag or variable that is not a directory is an error, not a fall-through.
    // Returns the root, or an empty path with `error` set.
    [[nodiscard]] static std::filesystem::path ResolveRoot(const AssetRootCandidates& candidates, std::string& error);
    // The same, with the environment and the executable's directory read from the platform.
    [[nodiscard]] static std::filesystem::path ResolveRoot(const std::optional<std::filesystem::path>& flag,
                                                           const platform::AppIdentity& app,
                                                           const std::filesystem::path& sourceTree,
                                                           std::string& error);

    // The path rule. On refusal `reason` says why (without the path).
    [[nodiscard]] static bool IsSafePath(std::string_view path, std::string* reason = nullptr);

    // The first existing regular file `<root>/<path><ext>` for the extensions in order.
    // Nothing for a refused path (error set) or when no file exists (error set, names what was tried).
    [[nodiscard]] static std::optional<std::filesystem::path> FindFile(std::string_view path,
                                                                       const std::vector<std::string>& extensions,
                                                                       std::string& error);
    // Whole file contents; false with `error` naming the file.
    [[nodiscard]] static bool ReadFile(const std::filesystem::path& file, std::string& out, std::string& error);

    // Registers (or replaces) the kind for T. `cached` keeps loaded values per path until ClearCache().
    template <typename T>
    static void RegisterKind(std::string kindName, std::vector<std::string> extensions,
                             std::function<std::shared_ptr<const T>(const std::filesystem::path& file,
                                                                    const std::string& resourcePath,
                                                                    std::string& error)>
                                 loader,
                             bool cached) {
        ErasedLoader erased = [fn = std::move(loader)](const std::filesystem::path& file, const std::string& path,
                                                       std::string& error) -> std::shared_ptr<const void> {
            return fn(file, path, error);
        };
        RegisterErased(std::type_index(typeid(T)), std::move(kindName), std::move(extensions), std::move(erased),
                       cached);
    }
    template <typename T>
    [[nodiscard]] static bool HasKind() {
        return HasErased(std::type_index(typeid(T)));
    }

    // The resource, or nothing with the reason logged as an error (path and kind named).
    template <typename T>
    [[nodiscard]] static std::shared_ptr<const T> Load(std::string_view path) {
        return std::static_pointer_cast<const T>(LoadErased(std::type_index(typeid(T)), path, nullptr));
    }
    // The same without logging: the reason goes to `error` for the caller to report.
    template <typename T>
    [[nodiscard]] static std::shared_ptr<const T> Load(std::string_view path, std::string& error) {
        return std::static_pointer_cast<const T>(LoadErased(std::type_index(typeid(T)), path, &error));
    }

    // Drops every cached resource (tests, and after content changes on disk).
    static void ClearCache();

private:
    static void RegisterErased(std::type_index type, std::string kindName, std::vector<std::string> extensions,
                               ErasedLoader loader, bool cached);
    [[nodiscard]] static bool HasErased(std::type_index type);
    [[nodiscard]] static std::shared_ptr<const void> LoadErased(std::type_index type, std::string_view path,
                                                                std::string* error);
};

// Base for `AssetLoader<T>` specialisations of registered kinds:
//   template <> struct engine::AssetLoader<Texture> : engine::ResourceAssetLoader<Texture> {
//       static constexpr const char* kKindName = "texture"; };
template <typename T>
struct ResourceAssetLoader {
    static std::shared_ptr<const T> Load(const std::string& path, std::string& error) {
        return Resources::Load<T>(path, error);
    }
};

}  // namespace engine
