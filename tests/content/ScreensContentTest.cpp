// The shipped screens' content: the option items of every catalogue level, the diamond image, and
// the font covering every character the game's texts need.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cmath>
#include <string>
#include <variant>

#include "data/DataManager.h"
#include "data/LevelDataManager.h"
#include "data/RecordText.h"
#include "engine/builtin/RegisterEngineComponents.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/ProcessState.h"
#include "tests/support/TestWorld.h"
#include "ui/GlyphCollection.h"

namespace {

// Loads shipped content straight from the source assets into a bare test world, without starting
// the game. The option item test walks the catalogue, instantiates each item under a slot built
// for the test, and compares the live layout with both the slot's bounds and the values written in
// the template. The font test gathers the characters the texts need and asks the font library
// about each one. The constructor registers the component types before any template is built, and
// the process state is reset on both sides of every test.
class ShippedContentTest : public ::testing::Test {
protected:
    ShippedContentTest() {
        engine::RegisterEngineComponents();
        quorvin::ResetProcessState();
    }
    ~ShippedContentTest() override { quorvin::ResetProcessState(); }

    testing_support::TestWorld tw;
    testing_support::ScopedResourceRoot assets{QUORVIN_SOURCE_ASSETS};
};

TEST_F(ShippedContentTest, EveryCatalogueLevelHasBothOptionItemsWithALabel) {
    quorvin::LevelDataManager& catalogue = *quorvin::DataManager::m_LevelDataManager;
    // Besides checking the first entry, this keeps the loop below from passing over an empty
    // catalogue.
    ASSERT_NE(catalogue.GetIDData(1), nullptr);
    // The slot is placed off centre on purpose, so that an item positioned against the canvas
    // instead of its slot would be caught. Its side of 320 gives the limit of 160 used for the
    // corners.
    engine::Node* slot = tw.Build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Slot", "components": [{"type": "RectTransform", "anchoredPosition": [-230, 400],
          "sizeDelta": [320, 320]}]}]})");
    ASSERT_NE(slot, nullptr);
    slot = slot->child(0);
    for (const auto& [position, entry] : catalogue.m_LevelIDDic) {
        std::int32_t number = 0;
        // The entry's text is the level number, which names the item files. The key is only the
        // play position, and the two need not be equal.
        ASSERT_TRUE(quorvin::record::ParseInt(entry.LevelStr(), number)) << "position " << position;
        for (int index = 0; index < 2; ++index) {
            const std::string path = "Prefab/Select/select_" + std::to_string(number) + "_" + std::to_string(index);
            SCOPED_TRACE(path);
            auto item = engine::Instantiate(path, tw.world(), slot);
            ASSERT_TRUE(item) << item.error();
            EXPECT_EQ(item.value()->name(), path.substr(path.rfind('/') + 1));
            ASSERT_NE(item.value()->GetComponent<engine::RectTransform>(), nullptr);
            // Every part is drawn inside the slot, wherever the slot is.
            for (const engine::Graphic* part : item.value()->GetComponentsInChildren<engine::Graphic>()) {
                engine::Vec3 corners[4];
                part->node().GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
                for (const engine::Vec3& corner : corners) {
                    // In the slot's own space its position of (-230, 400) drops out, and a corner
                    // is inside when both coordinates lie within 160 of zero. The small margin
                    // absorbs rounding.
                    const engine::Vec3 inSlot = slot->InverseTransformPoint(corner);
                    EXPECT_LE(std::abs(inSlot.x), 160.0f + 1e-3f) << part->node().name();
                    EXPECT_LE(std::abs(inSlot.y), 160.0f + 1e-3f) << part->node().name();
                }
            }
            // And each part sits where the item says, in the item's rectangle as the slot gives it.
            const auto parsed = engine::Resources::Load<engine::Template>(path);
            ASSERT_NE(parsed, nullptr);
            for (const engine::TemplateNode& authored : parsed->nodes()) {
                // The root item is skipped, so only its descendants are compared with the
                // template.
                if (authored.parent < 0) continue;
                // Authored paths begin with the item's own name, but Find starts below the item. A
                // path such as "select_1_0/A/B" is therefore looked up as "A/B".
                engine::Node* live = item.value()->Find(authored.path.substr(authored.path.find('/') + 1));
                ASSERT_NE(live, nullptr) << authored.path;
                // Zero stands when the template gives no anchoredPosition, so a part without one
                // is expected at the origin of its anchor.
                engine::Vec2 authoredAt{0.0f};
                for (const engine::TemplateComponent& c : authored.components) {
                    for (const engine::TemplateField& f : c.fields) {
                        if (c.type == "RectTransform" && f.name == "anchoredPosition") authoredAt = std::get<engine::Vec2>(f.value);
                    }
                }
                const engine::Vec2 laidOut = live->GetComponent<engine::RectTransform>()->anchoredPosition();
                EXPECT_NEAR(laidOut.x, authoredAt.x, 1e-3f) << authored.path;
                EXPECT_NEAR(laidOut.y, authoredAt.y, 1e-3f) << authored.path;
            }
            const auto* label = item.value()->GetComponentInChildren<engine::Text>();
            ASSERT_NE(label, nullptr);
            EXPECT_FALSE(label->text().empty());
            // The item is removed at once because the same slot receives the next one.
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
    // The collected set must be at least as large as the distinct characters of the base text
    // alone, so an empty or cut-off collection cannot pass the font check by having little to
    // test.
    EXPECT_GE(glyphs.length, quorvin::DistinctCharacters(quorvin::kGlyphBaseText).length);

    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const std::string file = std::string(QUORVIN_SOURCE_ASSETS) + "/Fonts/WenQuanYiMicroHei.ttf";
    TTF_Font* font = TTF_OpenFont(file.c_str(), 32);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    const std::string& text = glyphs.characters;
    for (std::size_t i = 0; i < text.size();) {
        // Decode one UTF-8 sequence (the collection has checked they are well formed).
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of the sequence: 0x41 stands alone, while 0xE5 starts a
        // sequence of three.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shifted mask strips the length bits from the lead byte, leaving 0x0F for three
        // bytes. For E5 B8 AE the lead gives 5, the next byte makes it 0x178, and the last 0x5E2E.
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // The 32-bit call takes any code point, including those above U+FFFF. EXPECT lets the loop
        // run on, so one run lists every character the font lacks.
        EXPECT_NE(TTF_GlyphIsProvided32(font, code), 0) << "'" << text.substr(i, length) << "' (U+" << std::hex << code
                                                        << ") is not in the font";
        i += length;
    }
    // The font has to be closed before the library shuts down, as it may not be used after
    // TTF_Quit.
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace
