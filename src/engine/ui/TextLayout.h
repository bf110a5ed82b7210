#pragma once
// Line breaking for UI text, independent of the font backend: explicit newlines, then greedy wrapping
// at spaces for words and between any two CJK characters, a word wider than the line broken by characters.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Width of a run of UTF-8 text in pixels.
using MeasureText = std::function<float(std::string_view)>;

// `maxWidth` <= 0 wraps only at newlines. Trailing spaces of a wrapped line are dropped.
[[nodiscard]] std::vector<std::string> WrapText(std::string_view utf8, float maxWidth, const MeasureText& measure);

// The byte length of the UTF-8 sequence starting at `text[at]` (1 for a malformed byte).
[[nodiscard]] std::size_t Utf8Length(std::string_view text, std::size_t at);
// Decodes one code point; malformed input reads as U+FFFD.
[[nodiscard]] char32_t Utf8Decode(std::string_view text, std::size_t at);
[[nodiscard]] bool IsCjk(char32_t c);

}  // namespace engine
