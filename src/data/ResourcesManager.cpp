/*
 * Turns a folder and a name into a resource path, loads it from the engine's store and logs a
 * miss. The single-resource getters all end in LoadOne, differing in folder, resource type and
 * error message. GetFreeTextures instead walks the folder on disk to discover names, then asks the
 * store for each one. The constructor registers the texture and audio clip kinds, so going through
 * Instance puts registration before the first load.
 */
#include "data/ResourcesManager.h"

#include <filesystem>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/TextureResource.h"

namespace quorvin {
namespace {

// The path is appended straight after either message. The second is used for text documents, the
// first for everything else.
constexpr std::string_view kResourceLoadError = "资源加载错误：";
constexpr std::string_view kDataLoadError = "加载资源没成功，请检查路径：";

// "Config" and "LevelData" give "Config/LevelData". The separator is always added, so folders are
// written without a trailing slash.
[[nodiscard]] std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += '/';
    path += name;
    return path;
}

void ReportMiss(std::string_view failureMessage, const std::string& path, const std::string& reason) {
    engine::Log::Error(std::string(failureMessage) + path);
    // The fixed message above is what players' logs and tools match; the store's reason helps the developer.
    if (!reason.empty()) engine::Log::Warning(reason);
}

}  // namespace

ResourcesManager::ResourcesManager() {
    engine::RegisterTextureKind();
    engine::RegisterAudioClipKind();
}

ResourcesManager& ResourcesManager::Instance() {
    // Built on the first call; C++ guarantees one construction even when several threads arrive
    // together.
    static ResourcesManager instance;
    return instance;
}

// Defined in this source file, so its instantiations must be made here; a getter for a new kind
// belongs here too.
template <typename T>
std::shared_ptr<const T> ResourcesManager::LoadOne(std::string_view folder, std::string_view name,
                                                   std::string_view failureMessage) {
    const std::string path = JoinPath(folder, name);
    std::string reason;
    std::shared_ptr<const T> resource = engine::Resources::Load<T>(path, reason);
    if (!resource) ReportMiss(failureMessage, path, reason);
    // Null after a miss, which has been logged by now; the caller only has to test the pointer.
    return resource;
}

std::optional<std::vector<ResourcesManager::TexturePtr>> ResourcesManager::GetFreeTextures() const {
    namespace fs = std::filesystem;
    const fs::path folder = engine::Resources::Root() / freeTexPath;
    // The error_code overloads report failure without throwing, so an unreadable folder is handled
    // like a missing one.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        ReportMiss(kResourceLoadError, freeTexPath, "no folder " + folder.string());
        return std::nullopt;
    }
    // Resource paths have no extension: a.png and a.jpg are one resource, loaded once.
    std::set<std::string> paths;
    // An error while opening or advancing ends the walk, and the paths gathered so far are still
    // loaded.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The store takes paths relative to its root, so a file "Tex/a/b.png" below it becomes
        // "Tex/a/b". generic_string keeps forward slashes on every platform.
        fs::path relative = it->path().lexically_relative(engine::Resources::Root());
        relative.replace_extension();
        paths.insert(relative.generic_string());
    }
    std::vector<TexturePtr> textures;
    // Directory order is unspecified; the sorted set gives the same order on each run for the same
    // files.
    for (const std::string& path : paths) {
        std::string ignored;  // files of other kinds in the folder are not textures, and not errors
        if (TexturePtr texture = engine::Resources::Load<engine::Texture>(path, ignored)) {
            textures.push_back(std::move(texture));
        }
    }
    // A folder without loadable textures gives an empty vector, distinct from the nullopt of a
    // missing folder.
    return textures;
}

// The handles are dropped at once, so any lasting effect depends on what the engine's store keeps.
void ResourcesManager::preLoadTexture() const { static_cast<void>(GetFreeTextures()); }

ResourcesManager::DocumentPtr ResourcesManager::GetDataAsset(std::string_view dataName) const {
    return LoadDataAsset(dataPath, dataName);
}

// The caller picks the folder here; GetDataAsset is the same load with the folder fixed to
// dataPath.
ResourcesManager::DocumentPtr ResourcesManager::LoadDataAsset(std::string_view panelPath,
                                                              std::string_view panelName) const {
    return LoadOne<engine::TextDocument>(panelPath, panelName, kDataLoadError);
}

// Reads from "Prefab/effectPrefab", a different folder from the "Prefab/Effect" of
// GetEffectPrefab.
ResourcesManager::TemplatePtr ResourcesManager::GetTEffectPrefab(std::string_view targetPath) const {
    return LoadOne<engine::Template>(toolLineEffectPath, targetPath, kResourceLoadError);
}

ResourcesManager::AudioClipPtr ResourcesManager::GetMusicPrefab(std::string_view targetPath) const {
    return LoadOne<engine::AudioClip>(musicPath, targetPath, kResourceLoadError);
}

ResourcesManager::TemplatePtr ResourcesManager::GetPlayerPrefab(std::string_view targetPath) const {
    return LoadOne<engine::Template>(playerPath, targetPath, kResourceLoadError);
}

ResourcesManager::TemplatePtr ResourcesManager::GetItemPrefab(std::string_view targetPath) const {
    return LoadOne<engine::Template>(itemPath, targetPath, kResourceLoadError);
}

ResourcesManager::TemplatePtr ResourcesManager::GetDecreatorPrefab(std::string_view targetPath) const {
    return LoadOne<engine::Template>(decreatorPath, targetPath, kResourceLoadError);
}

ResourcesManager::TemplatePtr ResourcesManager::GetEffectPrefab(std::string_view targetPath) const {
    return LoadOne<engine::Template>(effectPath, targetPath, kResourceLoadError);
}

ResourcesManager::TemplatePtr ResourcesManager::GetLevelPrefab(std::string_view targetPath) const {
    return LoadOne<engine::Template>(regionPath, targetPath, kResourceLoadError);
}

ResourcesManager::TemplatePtr ResourcesManager::GetSelectPrefab(std::string_view targetPath) const {
    return LoadOne<engine::Template>(selectPath, targetPath, kResourceLoadError);
}

// Looks in levelTexPath, not in the freeTexPath folder that GetFreeTextures scans.
ResourcesManager::TexturePtr ResourcesManager::GetTex(std::string_view targetPath) const {
    return LoadOne<engine::Texture>(levelTexPath, targetPath, kResourceLoadError);
}

}  // namespace quorvin
