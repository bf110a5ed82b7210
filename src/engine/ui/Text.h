#pragma once
// A UI text label: UTF-8 text in a font (the shipped CJK font by default), sized in canvas units,
// aligned inside the element's rectangle and wrapped to its width. The rendered text is kept until
// the text, font, size, width or on-screen scale changes; colour changes only re-tint it.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextRasterizer.h"

namespace engine {

class Font;
class Texture;

enum class TextAnchor : std::int32_t {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

const EnumInfo& DescribeEnum(TextAnchor);

class Text : public Graphic {
public:
    static constexpr const char* kTypeName = "Text";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(FieldList& fields) override;
    void DrawUi(RenderContext& context) const override;

    [[nodiscard]] const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Resource path of a font; empty is the default font.
    [[nodiscard]] const std::string& font() const { return font_; }
    void SetFont(std::string path) { font_ = std::move(path); }

    std::int32_t fontSize = 40;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;

    // What the last draw rasterised (tests and layout code): lines and the size in canvas units.
    [[nodiscard]] int renderedLineCount() const { return cache_.lineCount; }
    [[nodiscard]] Vec2 renderedSize() const { return renderedSize_; }
    [[nodiscard]] int rasterizeCount() const { return rasterizeCount_; }

protected:
    void OnFieldsLoaded() override;

private:
    [[nodiscard]] const std::shared_ptr<const Font>& LoadedFont() const;

    std::string text_;
    std::string font_;

    mutable std::shared_ptr<const Font> loadedFont_;
    mutable std::string loadedFontPath_;
    mutable bool fontTried_ = false;
    // The rasterised text and what it was made from.
    mutable RasterizedText cache_;
    mutable std::string cacheText_;
    mutable std::uint64_t cacheFontId_ = 0;
    mutable TextStyle cacheStyle_{};
    mutable Vec2 renderedSize_{0.0f};
    mutable int rasterizeCount_ = 0;
    mutable bool cacheValid_ = false;
    mutable bool errorLogged_ = false;
};

}  // namespace engine
