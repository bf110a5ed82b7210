// Text: line breaking (Latin words, CJK characters, newlines, over-long words) and the shipped CJK
// font rendered once and kept until something that changes its pixels changes.
#include <gtest/gtest.h>

#include "engine/render/RenderContext.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/support/TestWorld.h"

namespace {

// One unit per code point: widths are character counts.
float Chars(std::string_view s) {
    float n = 0;
    // Advancing by Utf8Length rather than by one makes a multi-byte character count once: "你好世界"
    // is 12 bytes but measures 4.
    for (std::size_t i = 0; i < s.size(); i += engine::Utf8Length(s, i)) n += 1;
    return n;
}

TEST(TextLayout, WrapsWordsCjkAndNewlines) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // The width is an inclusive limit: "hello big" measures 9 and fits in 9, and the space at the
    // break belongs to neither line. Width 0 turns wrapping off. "Level 关" measures 5 + 1 + 1 = 7,
    // so the break falls between two CJK characters without a space. Empty text still gives one
    // empty line.
    const Case cases[] = {
        {"hello big world", 9, {"hello big", "world"}},
        {"hello big world", 0, {"hello big world"}},
        {"你好世界再见", 4, {"你好世界", "再见"}},
        {"Level 关卡十二", 7, {"Level 关", "卡十二"}},
        {"first\nsecond line", 20, {"first", "second line"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"", 5, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::WrapText(c.text, c.width, Chars), c.lines);
    }
}

TEST(TextLayout, DecodesUtf8AndSurvivesMalformedBytes) {
    // Offset 0 holds the ASCII letter, offsets 1 to 3 one three-byte character, and offset 4 a
    // byte that cannot occur in valid UTF-8.
    const std::string s = "a\xE4\xBD\xA0\xFF";
    EXPECT_EQ(engine::Utf8Decode(s, 0), U'a');
    EXPECT_EQ(engine::Utf8Length(s, 1), 3u);
    EXPECT_EQ(engine::Utf8Decode(s, 1), U'你');
    // A malformed byte has length 1, not 0, so a loop that advances by Utf8Length, as Chars does,
    // still gets past it.
    EXPECT_EQ(engine::Utf8Length(s, 4), 1u);
    EXPECT_EQ(engine::Utf8Decode(s, 4), char32_t{0xFFFD});
}

TEST(TextRendering, ShippedFontRendersCjkAndCachesUntilThePixelsChange) {
    testing_support::TestWorld tw;
    testing_support::ScopedResourceRoot assets(QUORVIN_SOURCE_ASSETS);
    engine::Node* ui = tw.Build(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Title", "components": [{"type": "RectTransform", "sizeDelta": [1000, 200]},
        {"type": "Text", "text": "你好 Quorvin", "fontSize": 80}]}]})");
    ASSERT_NE(ui, nullptr);
    auto* text = tw.Get<engine::Text>("UI/Title");
    engine::RenderContext ctx;
    text->DrawUi(ctx);
    // Fatal assertions, because the lines below index the first batch and read its texture.
    ASSERT_EQ(ctx.batches().size(), 1u);
    ASSERT_NE(ctx.batches()[0].texture, nullptr);
    const auto* texture = ctx.batches()[0].texture;
    // Counts the pixels that are more than half opaque, so a blank texture or a few faint edge
    // pixels cannot pass for drawn glyphs.
    int covered = 0;
    for (int y = 0; y < texture->height(); ++y) {
        for (int x = 0; x < texture->width(); ++x) covered += texture->AlphaAt(x, y) > 128 ? 1 : 0;
    }
    EXPECT_GT(covered, 500) << "the glyphs have ink";
    EXPECT_GT(text->renderedSize().x, 300.0f);
    EXPECT_EQ(text->renderedLineCount(), 1);

    text->color = engine::Color{1, 0, 0, 1};
    text->DrawUi(ctx);
    // Still 1 after two draws: the first draw rasterized the text and the second reused it.
    EXPECT_EQ(text->rasterizeCount(), 1) << "a colour change only re-tints";
    text->SetText("第二行\nsecond");
    text->DrawUi(ctx);
    EXPECT_EQ(text->rasterizeCount(), 2);
    EXPECT_EQ(text->renderedLineCount(), 2);
}

TEST(TextRendering, MissingFontIsReportedWithTheNode) {
    testing_support::TestWorld tw;
    tw.Build(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "x", "font": "Fonts/Nope"}]}]})");
    // The error has to come from Build alone, since no frame is stepped and nothing is drawn. The
    // message leads with the node's name, then the component and its field.
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "Label: Text.font"));
}

}  // namespace
