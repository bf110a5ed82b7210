/*
 * Connects the texture kind to the PNG decoder and loads through it, registering the kind on
 * demand.
 */
#include "engine/render/TextureResource.h"

namespace engine {

void RegisterTextureKind() {
    // LoadTexture comes through here on each call, so later calls must return early.
    if (Resources::HasKind<Texture>()) return;
    Resources::RegisterKind<Texture>(
        "texture", {".png"},
        [](const std::filesystem::path& file, const std::string& /*resourcePath*/, std::string& error) {
            return Texture::LoadPng(file.string(), error);
        },
        true);
}

std::shared_ptr<const Texture> LoadTexture(std::string_view path, std::string& error) {
    RegisterTextureKind();
    return Resources::Load<Texture>(path, error);
}

}  // namespace engine
