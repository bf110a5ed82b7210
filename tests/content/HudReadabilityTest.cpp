// The HUD rule of docs/levels.md on the shipped main scene and settings panel, booted as a player
// starts them: on a 360-CSS-px-wide phone every text can be read and every tap target hit. The check
// itself is shown to catch breaches planted in a small fixture and in the live HUD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/EffectController.h"
#include "engine/builtin/RegisterEngineComponents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/ProcessState.h"
#include "tests/support/HudReadability.h"
#include "tests/support/ShippedGame.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::ReadabilityBreaches;

// Measures the HUD as laid out, both in the shipped main scene and in a small tree built for the
// purpose. ReadabilityBreaches returns one line per breach, and Lines joins them so that a
// comparison with an empty string prints whatever was found. The shipped-scene tests boot a game,
// tap their way to a state and let time pass before they measure, because the layout and texts
// depend on the state reached. The top bar and percentage tests add overlap checks, for which
// InkBox narrows a text's box to the part its glyphs fill.
std::string Lines(const std::vector<std::string>& found) {
    std::string text;
    for (const std::string& line : found) text += "  " + line + "\n";
    return text;
}

// These texts are held to a larger size than the rest: the title is reported at font size 60,
// while the fixture's ordinary texts pass at 52. The pointer belongs to the scene and is good only
// while the game lives.
std::vector<const engine::Text*> Titles(testing_support::ShippedGame& game) {
    return {game.Find("HUD/Title").GetComponent<engine::Text>()};
}

// A failed ASSERT in here leaves only this function. Callers wrap the call in
// ASSERT_NO_FATAL_FAILURE so that the test itself stops too.
void Boot(testing_support::ShippedGame& game) {
    std::string error;
    ASSERT_TRUE(game.Boot(error)) << error;
}

TEST(HudReadability, TheMainSceneAndTheSettingsPanelCanBeReadAndHitInEveryState) {
    testing_support::ShippedGame game(1);
    ASSERT_NO_FATAL_FAILURE(Boot(game));
    engine::Node& hud = game.Find("HUD");
    EXPECT_EQ(Lines(ReadabilityBreaches(hud, Titles(game))), "") << "before the start";

    game.Tap("HUD/StartBtn");
    game.Seconds(1.5f);  // the option slots have grown, with the level's items in them
    // Makes sure an item with a label is really in the slot. Without it, an empty slot would have
    // nothing to report and the check below would pass for the wrong reason.
    ASSERT_NE(game.Find("HUD/Select_0").GetComponentInChildren<engine::Text>(), nullptr);
    EXPECT_EQ(Lines(ReadabilityBreaches(hud, Titles(game))), "") << "choosing an item";

    game.Tap("HUD/SettingsBtn");
    game.Seconds(0.2f);
    ASSERT_NE(hud.Find("SettingsPanel"), nullptr);
    // The panel has to be shown as well as present, or the last check would only measure the HUD
    // without it.
    EXPECT_TRUE(hud.Find("SettingsPanel")->activeInHierarchy());
    EXPECT_EQ(Lines(ReadabilityBreaches(hud, Titles(game))), "") << "settings open";
}

TEST(HudReadability, ABreachPlantedInTheLiveHudIsNamed) {
    testing_support::ShippedGame game(1);
    ASSERT_NO_FATAL_FAILURE(Boot(game));
    // The diamond count loses its outline on its see-through pill; the hint button shrinks below a
    // finger; the title drops under its size.
    game.Find("HUD/CoinBg/CoinNum").GetComponent<engine::Text>()->outlineWidth = 0.0f;
    // Only the width is too small here, as 150 is more than enough for the height. The fixture
    // below accepts 132 by 132 and reports 120 by 200, so the limit applies to each side
    // separately.
    game.Find("HUD/TipBtn").GetComponent<engine::RectTransform>()->SetSize({120.0f, 150.0f});
    game.Find("HUD/Title").GetComponent<engine::Text>()->fontSize = 60;
    game.Tap("HUD/StartBtn");
    game.Seconds(1.5f);
    const std::string found = Lines(ReadabilityBreaches(game.Find("HUD"), Titles(game)));
    // The message quotes the text on show, so this line also depends on the diamond count reading
    // 50 at this point.
    EXPECT_NE(found.find("CoinNum \"50\": no outline"), std::string::npos) << found;
    EXPECT_NE(found.find("TipBtn: tap target 120"), std::string::npos) << found;
    EXPECT_NE(found.find("Title \"帮他过去！\": font size 60"), std::string::npos) << found;
}

// Where a text's glyphs are drawn across its box (its alignment), over the box's height.
testing_support::CanvasBox InkBox(const engine::Text& text) {
    testing_support::CanvasBox box = testing_support::BoxOnCanvas(text.node());
    const float width = testing_support::DrawnWidth(text, text.text());
    // The remainder picks the column because the alignment values run left, centre, right within
    // each row: a value of 4 gives 1, the centre.
    const int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
    // In a box from 100 to 500, a text 200 wide starts at 100, 200 or 300 for left, centre and
    // right. The width is not clamped to the box, so a text that is too long yields a range
    // reaching outside it and can overlap its neighbours.
    const float left = column == 0 ? box.min.x : column == 1 ? (box.min.x + box.max.x - width) * 0.5f : box.max.x - width;
    box.min.x = left;
    box.max.x = left + width;
    return box;
}

// The level id serves both as the play position to boot and as the number the HUD is expected to
// show.
struct TopBarCase {
    int levelId;
    int diamonds;
};

class HudExtremes : public ::testing::TestWithParam<TopBarCase> {};

TEST_P(HudExtremes, TheTopBarHoldsTheNumbersAndTheWidestTitleOnOneLineWithoutOverlap) {
    testing_support::ShippedGame game(GetParam().levelId);
    ASSERT_NO_FATAL_FAILURE(Boot(game));
    game.data().SetCoinAllNum(GetParam().diamonds);
    game.Tap("HUD/StartBtn");
    game.Seconds(1.5f);
    auto text = [&](const char* path) { return game.Find(path).GetComponent<engine::Text>(); };
    // These two checks stop the test if the HUD shows other numbers, since the measurements below
    // would then be of the wrong strings.
    ASSERT_EQ(text("HUD/LevelNum")->text(), std::to_string(GetParam().levelId));
    ASSERT_EQ(text("HUD/CoinBg/CoinNum")->text(), std::to_string(GetParam().diamonds));

    // The widest title of the catalogue stands in for the level's own.
    engine::Text* title = text("HUD/Title");
    std::string widest;
    for (int id = 1; id <= game.data().allNum(); ++id) {
        const auto* entry = game.data().GetLevelTittleData(id);
        ASSERT_NE(entry, nullptr) << "level " << id;
        // Widths are measured with the title's own text settings, starting from an empty string.
        // The strict comparison keeps the first of several equally wide titles.
        if (testing_support::DrawnWidth(*title, entry->LevelStr()) > testing_support::DrawnWidth(*title, widest)) {
            widest = entry->LevelStr();
        }
    }
    // No game time passes between this and the measurements, so no update can put the level's own
    // title back.
    title->SetText(widest);

    // The order matters: the count is third, and the pill check at the end reads it back as
    // drawn[2].
    const char* texts[] = {"HUD/LevelCaption", "HUD/LevelNum", "HUD/CoinBg/CoinNum", "HUD/Title"};
    std::vector<std::pair<std::string, testing_support::CanvasBox>> drawn;
    for (const char* path : texts) {
        const engine::Text& label = *text(path);
        const float room = testing_support::BoxOnCanvas(label.node()).size().x;
        EXPECT_LE(testing_support::DrawnWidth(label, label.text()), room) << path << " \"" << label.text() << "\" wraps or spills";
        drawn.emplace_back(path, InkBox(label));
    }
    // Buttons and the pill are taken at their full boxes, unlike the texts, because the whole area
    // is occupied.
    for (const char* path : {"HUD/SettingsBtn", "HUD/TipBtn", "HUD/CoinBg"}) {
        drawn.emplace_back(path, testing_support::BoxOnCanvas(game.Find(path)));
    }
    // The seven boxes make 21 pairs, each tested once. The count comes before its pill in the
    // list, so the exception below needs to be written in one direction only.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        for (std::size_t k = i + 1; k < drawn.size(); ++k) {
            // The count is drawn on its own pill.
            if (drawn[i].first == "HUD/CoinBg/CoinNum" && drawn[k].first == "HUD/CoinBg") continue;
            EXPECT_FALSE(drawn[i].second.Overlaps(drawn[k].second)) << drawn[i].first << " and " << drawn[k].first;
        }
    }
    // The count stays inside its pill, clear of the diamond icon.
    const testing_support::CanvasBox pill = testing_support::BoxOnCanvas(game.Find("HUD/CoinBg"));
    const testing_support::CanvasBox count = drawn[2].second;
    EXPECT_GE(count.min.x, testing_support::BoxOnCanvas(game.Find("HUD/CoinBg/CoinIcon")).max.x);
    EXPECT_LE(count.max.x, pill.max.x);
}

// The largest numbers the HUD is laid out for, and the debug version's first-run diamonds.
INSTANTIATE_TEST_SUITE_P(Shipped, HudExtremes, ::testing::Values(TopBarCase{999999, 9999999}, TopBarCase{1, 10000}));

TEST(HudReadability, ThePercentageTakesTheTitlesPlaceWhileItCountsAndClearsTheMark) {
    testing_support::ShippedGame game(1);
    ASSERT_NO_FATAL_FAILURE(Boot(game));
    game.Tap("HUD/StartBtn");
    game.Seconds(1.5f);
    auto* title = game.Find("HUD/Title").GetComponent<engine::Text>();
    const float titleAlpha = title->color.a;
    // A title that was already invisible would make the later check for zero alpha prove nothing.
    // The value is also kept to compare with once the percentage has gone.
    ASSERT_GT(titleAlpha, 0.0f);
    auto* effects = game.Find("HUD/Effects").GetComponent<quorvin::EffectController>();
    effects->PlayProgressAni(87);
    // Half a second is enough for the figure to reach 87% and still be on show. The later wait
    // brings the total to two seconds, by which time it is hidden again.
    game.Seconds(0.5f);
    const auto* percent = game.Find("HUD/Effects/Percent").GetComponent<engine::Text>();
    ASSERT_TRUE(percent->node().activeInHierarchy());
    ASSERT_EQ(percent->text(), "87%");
    const testing_support::CanvasBox shown = InkBox(*percent);
    // It stands on the title row, so the title is not drawn meanwhile; the mark's box stays clear.
    EXPECT_TRUE(shown.Overlaps(InkBox(*title)));
    EXPECT_EQ(title->color.a, 0.0f);
    EXPECT_FALSE(testing_support::BoxOnCanvas(percent->node()).Overlaps(
        testing_support::BoxOnCanvas(game.Find("HUD/Effects/Marks"))));
    EXPECT_EQ(Lines(ReadabilityBreaches(game.Find("HUD"), Titles(game))), "");
    game.Seconds(1.5f);
    EXPECT_FALSE(percent->node().activeInHierarchy());
    EXPECT_EQ(title->color.a, titleAlpha) << "the title is back";
}

class ReadabilityFixture : public ::testing::Test {
protected:
    // The component types have to be registered before a test calls Build, since the JSON names
    // them by type. The process state is reset here and again in the destructor so that tests do
    // not affect one another.
    ReadabilityFixture() {
        engine::RegisterEngineComponents();
        quorvin::ResetProcessState();
    }
    ~ReadabilityFixture() override { quorvin::ResetProcessState(); }
    testing_support::TestWorld tw;
};

TEST_F(ReadabilityFixture, EachKindOfBreachIsFoundAndNothingElse) {
    // Most breaches have a close counterpart that must pass. Faint and Plain differ in text
    // colour, Loose and Outlined in outline colour, and Tiny has font size 40 against 52. Narrow
    // is 120 wide against Wide's 132. Shrunk is 200 by 200 before its scale of 0.5, so only a
    // check that measures the drawn size, 100 by 100, reports it.
    engine::Node* root = tw.Build(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Card", "components": [{"type": "RectTransform", "sizeDelta": [800, 800]},
                                      {"type": "Image", "color": "#1f2b47"}], "children": [
        {"name": "Faint", "components": [{"type": "RectTransform", "sizeDelta": [400, 80]},
          {"type": "Text", "text": "暗字", "fontSize": 52, "color": "#3a4a6a"}]},
        {"name": "Plain", "components": [{"type": "RectTransform", "sizeDelta": [400, 80]},
          {"type": "Text", "text": "亮字", "fontSize": 52, "color": "#ffffff"}]}
      ]},
      {"name": "Loose", "components": [{"type": "RectTransform", "anchoredPosition": [0, 600], "sizeDelta": [400, 80]},
        {"type": "Text", "text": "浅边", "fontSize": 52, "color": "#ffffff", "outlineWidth": 5, "outlineColor": "#dddddd"}]},
      {"name": "Tiny", "components": [{"type": "RectTransform", "anchoredPosition": [0, 700], "sizeDelta": [400, 60]},
        {"type": "Text", "text": "小字", "fontSize": 40, "color": "#ffffff", "outlineWidth": 5, "outlineColor": "#1f2b47"}]},
      {"name": "Outlined", "components": [{"type": "RectTransform", "anchoredPosition": [0, 800], "sizeDelta": [400, 80]},
        {"type": "Text", "text": "好字", "fontSize": 52, "color": "#ffffff", "outlineWidth": 5, "outlineColor": "#1f2b47"}]},
      {"name": "Narrow", "components": [{"type": "RectTransform", "anchoredPosition": [-300, -700], "sizeDelta": [120, 200]},
        {"type": "Image", "color": "#ff8a3d"}, {"type": "Button"}]},
      {"name": "Wide", "components": [{"type": "RectTransform", "anchoredPosition": [300, -700], "sizeDelta": [132, 132]},
        {"type": "Image", "color": "#ff8a3d"}, {"type": "Button"}]},
      {"name": "Shrunk", "scale": [0.5, 0.5, 1], "components": [{"type": "RectTransform", "anchoredPosition": [0, -400],
        "sizeDelta": [200, 200]}, {"type": "Image", "color": "#ff8a3d"}, {"type": "Button"}]}
    ]})");
    ASSERT_NE(root, nullptr);
    const std::vector<std::string> found = ReadabilityBreaches(*root);
    // Breaches are expected in tree order. The equal count below, together with the matching
    // prefixes, shows that Plain, Outlined and Wide were not reported, and it also guards the
    // indexing of found[2] and found[4].
    const std::vector<std::string> expected = {"UI/Card/Faint", "UI/Loose", "UI/Tiny", "UI/Narrow", "UI/Shrunk"};
    ASSERT_EQ(found.size(), expected.size()) << Lines(found);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(found[i].rfind(expected[i], 0), 0u) << found[i];
    EXPECT_NE(found[2].find("font size 40"), std::string::npos) << found[2];
    EXPECT_NE(found[4].find("100"), std::string::npos) << "drawn size, scale included: " << found[4];
}

}  // namespace
