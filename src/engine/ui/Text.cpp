/*
 * Draws a text label by rasterising the string at its on-screen pixel size into a texture, then
 * placing that as quads in canvas units. DrawUi derives a TextStyle from the fields and the node's
 * scale, rebuilds the cached textures only when the text, font id or style differs, and draws the
 * shadow, outline and fill from them. The setters only store values, so until the next draw
 * renderedLineCount and renderedSize still describe the earlier text.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Font.h"

namespace engine {

const EnumInfo& DescribeEnum(TextAnchor) {
    static const EnumInfo info{"TextAnchor",
                               {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                                {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                                {"LowerRight", 8}}};
    return info;
}

void Text::Fields(FieldList& f) {
    GraphicFields(f);
    f.Add("text", text_);
    f.Add("font", font_);
    f.Add("fontSize", fontSize);
    f.Add("alignment", alignment);
    f.Add("wrap", wrap);
    f.Add("lineSpacing", lineSpacing);
    f.Add("outlineWidth", outlineWidth);
    f.Add("outlineColor", outlineColor);
    f.Add("shadowOffset", shadowOffset);
    f.Add("shadowColor", shadowColor);
}

void Text::OnFieldsLoaded() { (void)LoadedFont(); }

const std::shared_ptr<const Font>& Text::LoadedFont() const {
    const std::string path = font_.empty() ? std::string(kDefaultFontPath) : font_;
    if (!fontTried_ || loadedFontPath_ != path) {
        fontTried_ = true;
        // Kept even when the load fails, so a missing font is logged once and tried again only
        // after the path changes.
        loadedFontPath_ = path;
        std::string error;
        loadedFont_ = LoadFont(path, error);
        if (!loadedFont_) Log::Error(node().name() + ": Text.font: " + error);
    }
    return loadedFont_;
}

void Text::DrawUi(RenderContext& context) const {
    if (text_.empty()) return;
    const std::shared_ptr<const Font>& font = LoadedFont();
    if (!font) return;
    const Mat4 toPixels = context.toScreen() * node().localToWorld();
    // Rasterise at the size the text has on screen, so it stays sharp at any window size.
    const float scale = glm::length(Vec3(toPixels[1]));
    // The scale is a divisor further down, so a node shrunk to nothing has to leave here.
    if (scale <= 1e-6f) return;
    const UiRect r = rect();

    TextStyle style;
    // A fontSize of 40 at a scale of 0.5 gives 20 pixels; tiny text is held at 1.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    style.wrapWidth = wrap ? std::floor(r.size().x * scale) : 0.0f;
    // TextAnchor lists its values in rows of three, so the remainder is the column and the
    // quotient, taken below, the row: LowerCenter is 7, column 1 and row 2. Reordering the enum
    // would break both.
    const int column = static_cast<int>(alignment) % 3;
    style.align = column == 0 ? TextAlignH::Left : column == 1 ? TextAlignH::Center : TextAlignH::Right;
    style.lineSpacing = lineSpacing;
    // The outline pixels are part of the cache key: a new width or scale rasterises again.
    style.outlinePixels = outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(outlineWidth * scale))) : 0;

    if (!cacheValid_ || cacheText_ != text_ || cacheFontId_ != font->id() || !(cacheStyle_ == style)) {
        std::string error;
        // The glyphs are rasterised without the outline, and a second time with it if there is
        // one, so that each texture can take its own tint.
        TextStyle plain = style;
        plain.outlinePixels = 0;
        cacheValid_ = RasterizeText(font, text_, plain, cache_, error);
        // Emptied first, so an outline made for the previous text does not remain when the new
        // style has none.
        outlineCache_ = RasterizedText{};
        if (cacheValid_ && style.outlinePixels > 0) cacheValid_ = RasterizeText(font, text_, style, outlineCache_, error);
        cacheText_ = text_;
        cacheFontId_ = font->id();
        cacheStyle_ = style;
        ++rasterizeCount_;
        if (!cacheValid_) {
            // errorLogged_ is not reset, so an element reports only its first rasterising failure.
            if (!errorLogged_) Log::Error(node().name() + ": Text: " + error);
            errorLogged_ = true;
            // Keep the failure cached: the same inputs would fail again every frame.
            cacheValid_ = true;
        }
    }
    const Texture* texture = cache_.texture.get();
    if (texture == nullptr) {
        renderedSize_ = Vec2(0.0f);
        return;
    }
    // Dividing by the scale turns pixels back into canvas units: 100 pixels at 0.5 are 200 units.
    const Vec2 size(static_cast<float>(texture->width()) / scale, static_cast<float>(texture->height()) / scale);
    renderedSize_ = size;
    const Texture* outlined = outlineCache_.texture.get();
    const int row = static_cast<int>(alignment) / 3;
    // Text larger than the rectangle is not shrunk: it runs over on the side away from its anchor,
    // or on both sides when centred.
    float x = r.min.x;
    if (column == 1) x = r.center().x - size.x * 0.5f;
    if (column == 2) x = r.max.x - size.x;
    float y = r.min.y;
    if (row == 1) y = r.center().y - size.y * 0.5f;
    if (row == 2) y = r.max.y - size.y;

    const Color fill = DrawColor();
    // Shadow, then outline, then the glyphs; the outline's texture is centred on the glyphs' one.
    const auto draw = [&](const Texture& t, Vec2 offset, Color tint) {
        const Vec2 s(static_cast<float>(t.width()) / scale, static_cast<float>(t.height()) / scale);
        // A larger texture starts earlier by half the difference, so the centres coincide: 108
        // units against 100 start 4 to the left.
        const Vec2 at = Vec2(x, y) + offset - (s - size) * 0.5f;
        // y runs down in the canvas: the quad's "bottom" corners have the larger y.
        const Vec3 corners[4] = {
            {at.x, at.y + s.y, 0.0f}, {at.x + s.x, at.y + s.y, 0.0f}, {at.x + s.x, at.y, 0.0f}, {at.x, at.y, 0.0f}};
        static constexpr Vec2 kUvs[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
        context.DrawQuad(node().localToWorld(), corners, kUvs, tint, &t, Material::Default);
    };
    // Outline and shadow fade with the text (an animator's alpha, a pressed tint).
    const auto faded = [&fill](Color c) { return Color{c.r, c.g, c.b, c.a * fill.a}; };
    // The shadow takes the outlined texture when there is one, so that it is as wide as the
    // outlined text.
    const Texture& body = outlined != nullptr ? *outlined : *texture;
    if (shadowOffset != Vec2(0.0f) && shadowColor.a > 0.0f) draw(body, shadowOffset, faded(shadowColor));
    if (outlined != nullptr) draw(*outlined, Vec2(0.0f), faded(outlineColor));
    draw(*texture, Vec2(0.0f), fill);
}

}  // namespace engine
