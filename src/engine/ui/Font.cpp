/*
 * Makes fonts loadable by path: LoadFont registers the loader with Resources, then asks Resources
 * for the font, and the loader wraps an opened FontFile in a Font with an id of its own.
 */
#include "engine/ui/Font.h"

#include "engine/ui/FontFile.h"

#include <atomic>
#include <utility>

namespace engine {

namespace {
// Ids start at 1, so the 0 that Text's cacheFontId_ begins with matches no font; FaceCache keys
// its open faces by this id.
std::atomic<std::uint64_t> g_nextFontId{1};
}

Font::Font(std::string resourcePath, std::shared_ptr<FontFile> file)
    : resourcePath_(std::move(resourcePath)), file_(std::move(file)), id_(g_nextFontId.fetch_add(1)) {}

void RegisterFontKind() {
    // LoadFont comes through here on each call, so a kind already registered is left alone.
    if (Resources::HasKind<Font>()) return;
    Resources::RegisterKind<Font>(
        "font", {".ttf", ".otf", ".ttc"},
        [](const std::filesystem::path& file, const std::string& resourcePath,
           std::string& error) -> std::shared_ptr<const Font> {
            std::shared_ptr<FontFile> opened = FontFile::Open(file, error);
            if (!opened) return nullptr;
            // Every font format starts with a 4-byte tag; anything shorter is not a font.
            if (opened->size() < 12) {
                error = file.string() + ": not a font file (" + std::to_string(opened->size()) + " bytes)";
                return nullptr;
            }
            return std::make_shared<const Font>(resourcePath, std::move(opened));
        },
        true);
}

std::shared_ptr<const Font> LoadFont(std::string_view path, std::string& error) {
    RegisterFontKind();
    return Resources::Load<Font>(path, error);
}

}  // namespace engine
