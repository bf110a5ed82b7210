#pragma once
// Turns UTF-8 text into a white texture with coverage in alpha (tinted when drawn), through the
// platform's font backend. Sized faces are opened once per font and pixel size and kept.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {

enum class TextAlignH { Left, Center, Right };

struct TextStyle {
    int pixelSize = 32;
    float wrapWidth = 0.0f;  // pixels; 0 wraps only at newlines
    TextAlignH align = TextAlignH::Left;
    float lineSpacing = 1.0f;
    // Pixels of outline around every glyph, drawn by the font library; 0 renders the plain glyphs.
    int outlinePixels = 0;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct RasterizedText {
    std::shared_ptr<const Texture> texture;  // null for empty text
    int lineCount = 0;
    float lineHeight = 0.0f;  // pixels from one baseline to the next
};

// False with `error` set when the font cannot be opened at that size.
[[nodiscard]] bool RasterizeText(const std::shared_ptr<const Font>& font, std::string_view utf8,
                                 const TextStyle& style, RasterizedText& out, std::string& error);

// The pixel width of one line of text, 0 when the font cannot be opened.
[[nodiscard]] float MeasureLine(const std::shared_ptr<const Font>& font, int pixelSize, std::string_view utf8);

// The characters of `utf8` that the font has no glyph for, each once, in order: a face without them
// still draws, as empty boxes or nothing. All of them when the font cannot be opened.
[[nodiscard]] std::string MissingGlyphs(const std::shared_ptr<const Font>& font, std::string_view utf8);

}  // namespace engine
