#pragma once
// The one place that knows the folders of the resources the game loads by path. Each operation
// joins its folder and a name, asks the engine's resource store for one kind, and logs an error
// naming the path when nothing comes back. Nothing is cached here: every call goes to the store.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Template.h"
#include "engine/render/Texture.h"

namespace quorvin {

class ResourcesManager {
public:
    using TemplatePtr = std::shared_ptr<const engine::Template>;
    using TexturePtr = std::shared_ptr<const engine::Texture>;
    using DocumentPtr = std::shared_ptr<const engine::TextDocument>;
    using AudioClipPtr = std::shared_ptr<const engine::AudioClip>;

    // Created on first use and kept for the rest of the process.
    [[nodiscard]] static ResourcesManager& Instance();

    ResourcesManager(const ResourcesManager&) = delete;
    ResourcesManager& operator=(const ResourcesManager&) = delete;

    // Every texture under the texture folder and its subfolders, in path order; nothing (logged)
    // when the folder does not exist.
    [[nodiscard]] std::optional<std::vector<TexturePtr>> GetFreeTextures() const;
    void preLoadTexture() const;

    [[nodiscard]] DocumentPtr GetDataAsset(std::string_view dataName) const;
    [[nodiscard]] DocumentPtr LoadDataAsset(std::string_view panelPath, std::string_view panelName) const;

    [[nodiscard]] TemplatePtr GetTEffectPrefab(std::string_view targetPath) const;
    [[nodiscard]] AudioClipPtr GetMusicPrefab(std::string_view targetPath) const;
    [[nodiscard]] TemplatePtr GetPlayerPrefab(std::string_view targetPath) const;
    [[nodiscard]] TemplatePtr GetItemPrefab(std::string_view targetPath) const;
    [[nodiscard]] TemplatePtr GetDecreatorPrefab(std::string_view targetPath) const;
    [[nodiscard]] TemplatePtr GetEffectPrefab(std::string_view targetPath) const;
    [[nodiscard]] TemplatePtr GetLevelPrefab(std::string_view targetPath) const;
    [[nodiscard]] TemplatePtr GetSelectPrefab(std::string_view targetPath) const;
    [[nodiscard]] TexturePtr GetTex(std::string_view targetPath) const;

    const std::string freeTexPath = "Tex";
    const std::string dataPath = "Config";
    const std::string toolLineEffectPath = "Prefab/effectPrefab";
    const std::string musicPath = "Prefab/MusicPrefab";
    const std::string playerPath = "Player";
    const std::string itemPath = "Prebuilds";
    const std::string decreatorPath = "Decreator";
    const std::string effectPath = "Prefab/Effect";
    const std::string regionPath = "Prefab/Level";
    const std::string selectPath = "Prefab/Select";
    const std::string levelTexPath = "Prefab/Tail";

private:
    // Registers the kinds it loads that the engine leaves to their owners.
    ResourcesManager();

    template <typename T>
    [[nodiscard]] static std::shared_ptr<const T> LoadOne(std::string_view folder, std::string_view name,
                                                          std::string_view failureMessage);
};

}  // namespace quorvin
