#pragma once
// The set of characters the game's texts need (digits, percent sign, fixed words and every level
// title), which the text font must cover. The loading screen logs it in its collection mode; the
// executable prints it for `--collect-glyphs`.
//   const quorvin::GlyphList glyphs = quorvin::CollectGlyphsFromCatalogue();
//   std::printf("%s\n%s\n", glyphs.LengthLine().c_str(), glyphs.characters.c_str());
#include <string>
#include <string_view>
#include <vector>

namespace quorvin {

class LevelDataManager;

// Digits, percent sign, "level", the game's title and "start game".
inline constexpr std::string_view kGlyphBaseText = "0123456789%关卡Quorvin开始游戏";

struct GlyphList {
    int length = 0;          // distinct characters
    std::string characters;  // each distinct character once, in order of first appearance (UTF-8)
    // Level numbers from 1 to allNum that have no title in the catalogue (each also logged).
    std::vector<int> missingTitles;
    // Byte offsets of malformed UTF-8 in the collected text, which was skipped.
    std::vector<std::size_t> malformedAt;

    [[nodiscard]] std::string LengthLine() const { return "length:" + std::to_string(length); }
};

// The distinct characters of `text`, a character being one Unicode code point.
[[nodiscard]] GlyphList DistinctCharacters(std::string_view text);

// The base text followed by the title of every level number from 1 to `allNum`.
[[nodiscard]] GlyphList CollectGlyphs(LevelDataManager& catalogue, int allNum);

// Every level of a catalogue, counted the way the game data store counts it at start (the entries
// of the level-id table); the validator passes one read afresh from the root under check.
[[nodiscard]] GlyphList CollectGlyphsOfWholeCatalogue(LevelDataManager& catalogue);
// The same over the game's shared catalogue. For tools that run without a scene.
[[nodiscard]] GlyphList CollectGlyphsFromCatalogue();

}  // namespace quorvin
