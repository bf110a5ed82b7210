#pragma once
// Textures as a resource kind: PNG files under the asset root ("Tex/Plank" -> Tex/Plank.png), cached.
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/render/Texture.h"

namespace engine {

// Registers the kind with Resources; safe to call more than once.
void RegisterTextureKind();

// The texture at a resource path, or null with the reason in `error` (the kind is registered on demand).
[[nodiscard]] std::shared_ptr<const Texture> LoadTexture(std::string_view path, std::string& error);

template <>
struct AssetLoader<Texture> : ResourceAssetLoader<Texture> {
    static constexpr const char* kKindName = "texture";
};

}  // namespace engine
