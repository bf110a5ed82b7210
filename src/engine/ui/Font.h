#pragma once
// A font file (TTF, OTF or the first face of a TTC), as a resource kind: "Fonts/WenQuanYiMicroHei".
// The text backend opens sized faces from the file on demand, each reading it through its own
// stream over pages the font's faces share (FontFile).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/Resources.h"
#include "engine/core/Fields.h"

namespace engine {

class FontFile;

class Font {
public:
    Font(std::string resourcePath, std::shared_ptr<FontFile> file);

    [[nodiscard]] const std::string& resourcePath() const { return resourcePath_; }
    [[nodiscard]] const std::shared_ptr<FontFile>& file() const { return file_; }
    [[nodiscard]] std::uint64_t id() const { return id_; }

private:
    std::string resourcePath_;
    std::shared_ptr<FontFile> file_;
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
