/*
 * Breaks text into lines for a caller-supplied width function. WrapText cuts the text at newlines
 * and hands each paragraph to WrapParagraph, which packs the pieces found by Units greedily and
 * appends finished lines to one shared vector. Utf8Length and Utf8Decode carry the scanning, so
 * cuts fall between whole UTF-8 sequences and a malformed byte is stepped over as one character.
 */
#include "engine/ui/TextLayout.h"

namespace engine {

// `at` must be below text.size(), since the lead byte is read unchecked. A sequence cut short by
// the end, or lacking a continuation byte, counts as 1, so a scan that adds the result keeps
// advancing.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    std::size_t n = 1;
    if (c >= 0xF0 && c < 0xF8) {
        n = 4;
    } else if (c >= 0xE0) {
        // Bytes from 0xF8 up fail the test above and land here too; they start no sequence and get
        // 1.
        n = c < 0xF0 ? 3 : 1;
    } else if (c >= 0xC0) {
        n = 2;
    }
    if (at + n > text.size()) return 1;
    for (std::size_t i = 1; i < n; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

char32_t Utf8Decode(std::string_view text, std::size_t at) {
    const std::size_t n = Utf8Length(text, at);
    const auto c0 = static_cast<unsigned char>(text[at]);
    if (n == 1) return c0 < 0x80 ? c0 : 0xFFFD;
    // The mask strips the length bits of the lead byte. For E4 B8 AD, n is 3 and the mask 0x0F, so
    // cp goes 0x4, 0x138, 0x4E2D.
    char32_t cp = c0 & (0xFF >> (n + 1));
    for (std::size_t i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return cp;
}

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

namespace {

// A unit that is never split unless it alone exceeds the line: a word, one CJK character, or spaces.
struct Unit {
    std::string_view text;
    bool space = false;
};

// The units are views into `line`, cover it without gaps, and must not outlive it.
std::vector<Unit> Units(std::string_view line) {
    std::vector<Unit> units;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t start = i;
        const std::size_t n = Utf8Length(line, i);
        const char32_t c = Utf8Decode(line, i);
        if (c == U' ' || c == U'\t') {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            units.push_back({line.substr(start, i - start), true});
        } else if (IsCjk(c)) {
            i += n;
            units.push_back({line.substr(start, n), false});
        } else {
            // The first pass cannot break, as `c` was already found to be neither blank nor CJK,
            // so the word is never empty.
            while (i < line.size()) {
                const char32_t d = Utf8Decode(line, i);
                if (d == U' ' || d == U'\t' || IsCjk(d)) break;
                i += Utf8Length(line, i);
            }
            units.push_back({line.substr(start, i - start), false});
        }
    }
    return units;
}

void TrimRight(std::string& s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
}

void WrapParagraph(std::string_view paragraph, float maxWidth, const MeasureText& measure,
                   std::vector<std::string>& out) {
    std::string line;
    for (const Unit& unit : Units(paragraph)) {
        if (unit.space && line.empty()) continue;  // no leading spaces on a wrapped line
        std::string candidate = line + std::string(unit.text);
        // An empty line takes the unit whatever its width; the loop below then cuts it down if
        // needed.
        if (line.empty() || measure(candidate) <= maxWidth) {
            line = std::move(candidate);
        } else {
            TrimRight(line);
            out.push_back(std::move(line));
            line.clear();
            // The spaces that overflowed are the break itself, so they start no new line.
            if (unit.space) continue;
            line = std::string(unit.text);
        }
        // A single word wider than the line is broken between its characters.
        while (measure(line) > maxWidth && Utf8Length(line, 0) < line.size()) {
            // With 10 px characters and maxWidth 35, "abcdefgh" gives "abc" and "def", while "gh"
            // stays in `line` for the next unit to join.
            std::size_t cut = 0;
            std::size_t next = Utf8Length(line, 0);
            while (next < line.size() && measure(std::string_view(line).substr(0, next)) <= maxWidth) {
                cut = next;
                next += Utf8Length(line, next);
            }
            // At least one character leaves on each pass even if it is too wide alone; otherwise
            // the loop would not end.
            if (cut == 0) cut = Utf8Length(line, 0);
            out.push_back(line.substr(0, cut));
            line.erase(0, cut);
        }
    }
    TrimRight(line);
    // Pushed even when empty, so a blank paragraph keeps its row.
    out.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> WrapText(std::string_view utf8, float maxWidth, const MeasureText& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = utf8.find('\n', start);
        std::string_view paragraph = utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (maxWidth > 0.0f) {
            WrapParagraph(paragraph, maxWidth, measure, lines);
        } else {
            lines.emplace_back(paragraph);
        }
        if (end == std::string_view::npos) break;
        // After a final newline `start` equals the size, which find and substr accept: "a\n"
        // yields "a" and an empty line.
        start = end + 1;
    }
    return lines;
}

}  // namespace engine
