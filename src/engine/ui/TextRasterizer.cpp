// The SDL_ttf text backend.
#include "engine/ui/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/ui/FontFile.h"
#include "engine/ui/TextLayout.h"

namespace engine {

namespace {

struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct SurfaceFreer {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using TtfFontPtr = std::unique_ptr<TTF_Font, FontCloser>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFreer>;

class FaceCache {
public:
    ~FaceCache() {
        // Members are destroyed after this body, so without the explicit clear the closers would
        // run after TTF_Quit.
        faces_.clear();  // every face closes before the library goes
        if (initialised_) TTF_Quit();
    }

    TTF_Font* Get(const std::shared_ptr<const Font>& font, int pixelSize, int outline, std::string& error) {
        if (!initialised_) {
            if (TTF_Init() != 0) {
                error = std::string("cannot start the font library: ") + TTF_GetError();
                return nullptr;
            }
            initialised_ = true;
        }
        const auto key = std::make_tuple(font->id(), pixelSize, outline);
        auto it = faces_.find(key);
        if (it != faces_.end()) {
            it->second.lastUsed = ++uses_;
            return it->second.face.get();
        }
        if (faces_.size() >= kMaxFaces) CloseLeastRecentlyUsed();
        // The face reads the file through its own stream for as long as it is open, glyph by glyph,
        // from the pages the font's faces share.
        SDL_RWops* rw = FontFile::OpenStream(font->file(), error);
        if (rw == nullptr) {
            error = font->resourcePath() + ": " + error;
            return nullptr;
        }
        TtfFontPtr face(TTF_OpenFontRW(rw, 1, pixelSize));
        if (!face) {
            error = font->resourcePath() + ": cannot open the font at " + std::to_string(pixelSize) + " px: " + TTF_GetError();
            return nullptr;
        }
        TTF_SetFontHinting(face.get(), TTF_HINTING_LIGHT);
        // A face keeps its outline setting: outlined text has faces of its own.
        if (outline > 0) TTF_SetFontOutline(face.get(), outline);
        TTF_Font* raw = face.get();
        faces_.emplace(key, Entry{font, std::move(face), ++uses_});
        return raw;
    }

private:
    // Each face holds its own glyph cache, a few hundred KB with the CJK font: texts that animate
    // their size would otherwise keep one per size ever drawn. A text needs two faces at once
    // (plain and outlined); a frame's texts share a handful of sizes.
    static constexpr std::size_t kMaxFaces = 8;

    struct Entry {
        std::shared_ptr<const Font> font;
        TtfFontPtr face;
        std::uint64_t lastUsed = 0;
    };

    void CloseLeastRecentlyUsed() {
        auto oldest = std::min_element(faces_.begin(), faces_.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        if (oldest != faces_.end()) faces_.erase(oldest);
    }

    std::map<std::tuple<std::uint64_t, int, int>, Entry> faces_;
    std::uint64_t uses_ = 0;
    bool initialised_ = false;
};

FaceCache& Faces() {
    static FaceCache cache;
    return cache;
}

float Width(TTF_Font* face, std::string_view text) {
    if (text.empty()) return 0.0f;
    int w = 0;
    int h = 0;
    // SDL_ttf needs a terminated string, and a view of a line's first characters has no terminator
    // of its own.
    const std::string s(text);
    // A failed measurement counts as zero width, so wrapping treats that text as fitting.
    if (TTF_SizeUTF8(face, s.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

}  // namespace

// Measures with the face without outline, the same one RasterizeText wraps by. The reason for a
// failed open is dropped here.
float MeasureLine(const std::shared_ptr<const Font>& font, int pixelSize, std::string_view utf8) {
    std::string error;
    TTF_Font* face = font ? Faces().Get(font, std::max(pixelSize, 1), 0, error) : nullptr;
    return face != nullptr ? Width(face, utf8) : 0.0f;
}

std::string MissingGlyphs(const std::shared_ptr<const Font>& font, std::string_view utf8) {
    std::string error;
    TTF_Font* face = font ? Faces().Get(font, 16, 0, error) : nullptr;
    if (face == nullptr) return std::string(utf8);
    std::string missing;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = Utf8Length(utf8, at);
        const std::string_view character = utf8.substr(at, length);
        if (TTF_GlyphIsProvided32(face, Utf8Decode(utf8, at)) == 0 && missing.find(character) == std::string::npos)
            missing += character;
        at += length;
    }
    return missing;
}

bool RasterizeText(const std::shared_ptr<const Font>& font, std::string_view utf8, const TextStyle& style,
                   RasterizedText& out, std::string& error) {
    // Reset first, so that a failure or an invisible text leaves no texture from an earlier call.
    out = RasterizedText{};
    if (!font) {
        error = "no font";
        return false;
    }
    const int pixelSize = std::clamp(style.pixelSize, 1, 1024);
    const int outline = std::clamp(style.outlinePixels, 0, 64);
    // Lines are wrapped and spaced by the plain face, so an outline grows the text, never reflows it.
    TTF_Font* plain = Faces().Get(font, pixelSize, 0, error);
    TTF_Font* face = outline > 0 ? Faces().Get(font, pixelSize, outline, error) : plain;
    if (plain == nullptr || face == nullptr) return false;

    const std::vector<std::string> lines =
        WrapText(utf8, style.wrapWidth, [plain](std::string_view s) { return Width(plain, s); });
    // Negative spacing counts as 0, which puts all lines on the same row. A font skip of 40 with
    // spacing 1.5 gives 60.
    const float skip = static_cast<float>(TTF_FontLineSkip(plain)) * std::max(style.lineSpacing, 0.0f);
    // The outline adds its width above and below: a height of 38 with outline 2 gives 42.
    const int ascentBox = TTF_FontHeight(plain) + 2 * outline;
    out.lineCount = static_cast<int>(lines.size());
    out.lineHeight = skip;

    std::vector<SurfacePtr> rendered;
    int width = 0;
    const SDL_Color white{255, 255, 255, 255};
    for (const std::string& line : lines) {
        SurfacePtr s;
        if (!line.empty()) {
            SurfacePtr raw(TTF_RenderUTF8_Blended(face, line.c_str(), white));
            // RGBA32 fixes the byte order as R, G, B, A on every platform, which the copy below
            // relies on when it reads alpha at offset 3.
            if (raw) s.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
        }
        if (s) width = std::max(width, s->w);
        // Empty or failed lines are pushed as null, so the index in `rendered` still gives the
        // row.
        rendered.push_back(std::move(s));
    }
    if (width == 0) return true;  // nothing visible: no texture
    // WrapText returns at least one line, so the subtraction cannot wrap around. Three lines with
    // skip 40 and a box of 42 need 80 + 42 = 122 rows.
    const int height = static_cast<int>(std::ceil(skip * static_cast<float>(lines.size() - 1))) + ascentBox;

    // White everywhere, coverage in alpha, so that filtered edges do not darken.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        const SDL_Surface* s = rendered[i].get();
        if (s == nullptr) continue;
        int x0 = 0;
        if (style.align == TextAlignH::Center) x0 = (width - s->w) / 2;
        if (style.align == TextAlignH::Right) x0 = width - s->w;
        // Each row is rounded from its own index, so errors do not add up: a skip of 37.5 puts
        // lines at 0, 38 and 75.
        const int y0 = static_cast<int>(std::lround(skip * static_cast<float>(i)));
        const auto* src = static_cast<const std::uint8_t*>(s->pixels);
        for (int y = 0; y < s->h; ++y) {
            const int ty = y0 + y;
            if (ty < 0 || ty >= height) continue;
            for (int x = 0; x < s->w; ++x) {
                // Rows are stepped by pitch, as SDL may pad them beyond four bytes per pixel.
                const std::uint8_t a = src[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch) +
                                           static_cast<std::size_t>(x) * 4 + 3];
                std::uint8_t* dst = &pixels[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) +
                                             static_cast<std::size_t>(x0 + x)) * 4];
                // Lines may overlap when spaced tighter than the font's own skip: keep the stronger coverage.
                dst[3] = std::max(dst[3], a);
            }
        }
    }
    out.texture = std::make_shared<const Texture>(width, height, std::move(pixels));
    return true;
}

}  // namespace engine
