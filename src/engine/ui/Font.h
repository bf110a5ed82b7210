#pragma once
// A font file's bytes (TTF, OTF or the first face of a TTC), as a resource kind: "Fonts/WenQuanYiMicroHei".
// The text backend opens sized faces from these bytes on demand; the file is mapped, so only the
// tables and glyphs the faces read are resident.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/FileBytes.h"
#include "engine/content/Resources.h"
#include "engine/core/Fields.h"

namespace engine {

class Font {
public:
    Font(std::string resourcePath, FileBytes bytes);

    [[nodiscard]] const std::string& resourcePath() const { return resourcePath_; }
    [[nodiscard]] const FileBytes& bytes() const { return bytes_; }
    [[nodiscard]] std::uint64_t id() const { return id_; }

private:
    std::string resourcePath_;
    FileBytes bytes_;
    std::uint64_t id_ = 0;
};

// The font texts use when they name none: the shipped CJK font.
inline constexpr std::string_view kDefaultFontPath = "Fonts/WenQuanYiMicroHei";

void RegisterFontKind();
[[nodiscard]] std::shared_ptr<const Font> LoadFont(std::string_view path, std::string& error);

template <>
struct AssetLoader<Font> : ResourceAssetLoader<Font> {
    static constexpr const char* kKindName = "font";
};

}  // namespace engine
