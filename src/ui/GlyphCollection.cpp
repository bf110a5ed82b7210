/*
 * Joins the fixed base text and the level titles into one string and reduces it to its distinct
 * code points. The catalogue entry points settle how many levels there are, CollectGlyphs builds
 * the string, and DistinctCharacters walks it with SequenceLength. Malformed bytes and missing
 * titles are recorded in the result and do not stop the collection.
 */
#include "ui/GlyphCollection.h"

#include <unordered_set>

#include "data/DataManager.h"
#include "data/LevelDataManager.h"
#include "engine/core/Log.h"

namespace quorvin {
namespace {

// The length of the UTF-8 sequence starting at `i`, or 0 when it is malformed.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    if (lead < 0x80) return 1;
    // Leads 0x80 to 0xC1 end in the 0 below: continuation bytes, and C0 and C1, which could only
    // start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    }
    // Overlong forms, surrogates and values past U+10FFFF.
    const auto second = static_cast<unsigned char>(text[i + 1]);
    // For example E0 80 AF would spell "/" in three bytes; its second byte is under A0, so it is
    // refused.
    if (lead == 0xE0 && second < 0xA0) return 0;
    if (lead == 0xED && second >= 0xA0) return 0;
    if (lead == 0xF0 && second < 0x90) return 0;
    if (lead == 0xF4 && second >= 0x90) return 0;
    return length;
}

}  // namespace

GlyphList DistinctCharacters(std::string_view text) {
    GlyphList out;
    // The views point into `text`, which outlives the set; the result holds copies.
    std::unordered_set<std::string_view> seen;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) {
            out.malformedAt.push_back(i);
            // One byte only, so the scan picks up again at the next good character: the bytes 61
            // FF 62 record offset 1 and keep both letters.
            ++i;
            continue;
        }
        const std::string_view character = text.substr(i, length);
        if (seen.insert(character).second) {
            out.characters.append(character);
            ++out.length;
        }
        i += length;
    }
    return out;
}

GlyphList CollectGlyphs(LevelDataManager& catalogue, int allNum) {
    std::string text(kGlyphBaseText);
    std::vector<int> missing;
    for (int id = 1; id <= allNum; ++id) {
        if (const LevelData* title = catalogue.GetLevelData(id)) {
            text += title->LevelStr();
        } else {
            missing.push_back(id);
            engine::Log::Error("glyph collection: level " + std::to_string(id) +
                               " has no title in Config/LevelData; its characters are not listed");
        }
    }
    GlyphList glyphs = DistinctCharacters(text);
    // Set after the call, since DistinctCharacters returns a fresh list with no missing titles.
    glyphs.missingTitles = std::move(missing);
    if (!glyphs.malformedAt.empty()) {
        engine::Log::Error("glyph collection: the level titles hold malformed UTF-8 (" +
                           std::to_string(glyphs.malformedAt.size()) + " byte(s) skipped)");
    }
    return glyphs;
}

GlyphList CollectGlyphsOfWholeCatalogue(LevelDataManager& catalogue) {
    // The same preload as the store's: it reads both documents.
    (void)catalogue.GetIDData(1);
    (void)catalogue.GetLevelData(1);
    // The size is read after the preload, and it serves as the last level number: 200 entries mean
    // ids 1 to 200.
    return CollectGlyphs(catalogue, static_cast<int>(catalogue.m_LevelIDDic.size()));
}

GlyphList CollectGlyphsFromCatalogue() { return CollectGlyphsOfWholeCatalogue(*DataManager::m_LevelDataManager); }

}  // namespace quorvin
