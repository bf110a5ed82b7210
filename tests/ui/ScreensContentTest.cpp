// The shipped screens' content: the option items of every catalogue level, the diamond image, and
// the font covering every character the game's texts need.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>

#include "data/DataManager.h"
#include "data/LevelDataManager.h"
#include "data/RecordText.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"
#include "ui/GlyphCollection.h"

namespace {

// Reads the shipped asset folder itself, not files written for the test, so a missing prefab,
// title or glyph fails here. The catalogue is static state shared by the process: the fixture
// drops it before each test, with the asset root already set, and again afterwards. The tests then
// instantiate prefabs by path, or collect the catalogue's characters and look each one up in the
// font.
class ShippedContentTest : public ::testing::Test {
protected:
    ShippedContentTest() {
        engine::RegisterEngineComponents();
        quorvin::DataManager::Reset();
    }
    // The reset runs before the members are destroyed, so the world and the asset root still exist
    // at that point.
    ~ShippedContentTest() override { quorvin::DataManager::Reset(); }

    testing_support::TestWorld tw;
    testing_support::ScopedResourceRoot assets{QUORVIN_SOURCE_ASSETS};
};

TEST_F(ShippedContentTest, EveryCatalogueLevelHasBothOptionItemsWithALabel) {
    quorvin::LevelDataManager& catalogue = *quorvin::DataManager::m_LevelDataManager;
    // Without this check an empty catalogue would run the loop below zero times and the test would
    // pass.
    ASSERT_NE(catalogue.GetIDData(1), nullptr);
    engine::Node* slot = tw.Build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Slot", "components": [{"type": "RectTransform", "sizeDelta": [320, 320]}]}]})");
    ASSERT_NE(slot, nullptr);
    slot = slot->child(0);
    for (const auto& [position, entry] : catalogue.m_LevelIDDic) {
        std::int32_t number = 0;
        // Prefabs are named by the entry's level number, not by its position in the catalogue:
        // number 12 asks for select_12_0 and select_12_1.
        ASSERT_TRUE(quorvin::record::ParseInt(entry.LevelStr(), number)) << "position " << position;
        for (int index = 0; index < 2; ++index) {
            const std::string path = "Prefab/Select/select_" + std::to_string(number) + "_" + std::to_string(index);
            SCOPED_TRACE(path);
            auto item = engine::Instantiate(path, tw.world(), slot);
            ASSERT_TRUE(item) << item.error();
            EXPECT_EQ(item.value()->name(), path.substr(path.rfind('/') + 1));
            const auto* rect = item.value()->GetComponent<engine::RectTransform>();
            ASSERT_NE(rect, nullptr);
            // Laid out over the whole slot it is put in.
            EXPECT_EQ(rect->size(), engine::Vec2(320.0f, 320.0f));
            const auto* label = item.value()->GetComponentInChildren<engine::Text>();
            ASSERT_NE(label, nullptr);
            EXPECT_FALSE(label->text().empty());
            // Taken out at once, so the slot is empty for the next item.
            tw.world().DestroyImmediate(*item.value());
        }
    }
}

TEST_F(ShippedContentTest, TheDiamondImageIsAnImage) {
    auto diamond = engine::Instantiate("Prefab/UI/Diamond", tw.world());
    ASSERT_TRUE(diamond) << diamond.error();
    EXPECT_NE(diamond.value()->GetComponent<engine::Image>(), nullptr);
    EXPECT_NE(diamond.value()->GetComponent<engine::RectTransform>(), nullptr);
}

TEST_F(ShippedContentTest, TheShippedFontHasEveryCollectedCharacter) {
    const quorvin::GlyphList glyphs = quorvin::CollectGlyphsFromCatalogue();
    EXPECT_TRUE(glyphs.missingTitles.empty());
    EXPECT_TRUE(glyphs.malformedAt.empty());
    EXPECT_GE(glyphs.length, quorvin::DistinctCharacters(quorvin::kGlyphBaseText).length);

    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const std::string file = std::string(QUORVIN_SOURCE_ASSETS) + "/Fonts/WenQuanYiMicroHei.ttf";
    TTF_Font* font = TTF_OpenFont(file.c_str(), 32);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    const std::string& text = glyphs.characters;
    for (std::size_t i = 0; i < text.size();) {
        // Decode one UTF-8 sequence (the collection has checked they are well formed).
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length, and the shifted mask keeps its payload bits. For 关,
        // bytes E5 85 B3, the length is 3 and the mask 0x0F, so the code grows from 5 to 0x145 to
        // 0x5173.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // The 32-bit call also takes code points above U+FFFF; it returns 0 for a missing glyph.
        EXPECT_NE(TTF_GlyphIsProvided32(font, code), 0) << "'" << text.substr(i, length) << "' (U+" << std::hex << code
                                                        << ") is not in the font";
        i += length;
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace
