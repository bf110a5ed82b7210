// The words a player reads: every text in the shipped scenes and templates and every title in the
// catalogue is drawable with the shipped font, and what a player sees is in one language, Chinese
// (the game's name aside).
#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "flow/ProcessState.h"
#include "tests/support/TestWorld.h"
#include "ui/GlyphCollection.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = QUORVIN_SOURCE_ASSETS;

struct ShippedText {
    std::string where;  // file, and the field or entry
    std::string text;
    bool playerFacing = true;
};

void CollectJsonTexts(const nlohmann::json& value, const std::string& where, bool playerFacing,
                      std::vector<ShippedText>& out) {
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            // "text" is a Text's words; "format" a label template with a number put in.
            if ((key == "text" || key == "format") && child.is_string()) {
                out.push_back({where + " " + key, child.get<std::string>(), playerFacing});
            } else {
                CollectJsonTexts(child, where, playerFacing, out);
            }
        }
    } else if (value.is_array()) {
        for (const auto& child : value) CollectJsonTexts(child, where, playerFacing, out);
    }
}

std::vector<ShippedText> AllShippedTexts() {
    std::vector<ShippedText> out;
    for (const char* folder : {"Scenes", "Prefab"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kAssets / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            const auto json = nlohmann::json::parse(in, nullptr, false);
            const std::string name = fs::relative(entry.path(), kAssets).generic_string();
            EXPECT_FALSE(json.is_discarded()) << name << ": not valid JSON";
            // The engine demo (--demo) is a developer's scene, not the game's.
            CollectJsonTexts(json, name, name != "Scenes/Demo.json", out);
        }
    }
    for (const char* document : {"Config/LevelData.xml", "Config/LevelData_CN.xml"}) {
        pugi::xml_document xml;
        EXPECT_TRUE(xml.load_file((kAssets / document).c_str())) << document;
        for (const auto& entry : xml.child("LevelDatas").children("LevelData")) {
            out.push_back({std::string(document) + " level " + entry.attribute("ID").value(),
                           entry.attribute("Info").value(), true});
        }
    }
    // What --collect-glyphs prints, read from the shipped catalogue.
    quorvin::ResetProcessState();
    const quorvin::GlyphList collected = [] {
        testing_support::ScopedResourceRoot assets{kAssets};
        return quorvin::CollectGlyphsFromCatalogue();
    }();
    quorvin::ResetProcessState();
    out.push_back({"quorvin --collect-glyphs", collected.characters, false});
    return out;
}

// The code points of well-formed UTF-8; a malformed byte gives U+FFFD.
std::vector<std::uint32_t> CodePoints(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(code);
        i += length;
    }
    return out;
}

TEST(ShippedText, EveryCharacterIsInTheShippedFont) {
    const auto texts = AllShippedTexts();
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const std::string file = (kAssets / "Fonts/WenQuanYiMicroHei.ttf").string();
    TTF_Font* font = TTF_OpenFont(file.c_str(), 32);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    for (const auto& shipped : texts) {
        for (std::uint32_t code : CodePoints(shipped.text)) {
            if (code == '\n') continue;
            EXPECT_NE(TTF_GlyphIsProvided32(font, code), 0)
                << shipped.where << ": U+" << std::hex << code << " in \"" << shipped.text << "\" is not in the font";
        }
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

TEST(ShippedText, WhatAPlayerReadsIsChinese) {
    // Latin letters on screen would mean a label or title left in English.
    const std::regex latinWord("[A-Za-z]+");
    for (const auto& shipped : AllShippedTexts()) {
        if (!shipped.playerFacing) continue;
        for (std::sregex_iterator it(shipped.text.begin(), shipped.text.end(), latinWord), end; it != end; ++it) {
            if (it->str() == "Quorvin") continue;  // the game's name
            ADD_FAILURE() << shipped.where << ": \"" << shipped.text << "\" is not Chinese ('" << it->str()
                          << "'); the HUD shows the LevelData titles, so both title documents hold Chinese";
        }
    }
}

}  // namespace
