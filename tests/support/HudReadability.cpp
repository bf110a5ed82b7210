/*
 * Measures a UI tree as it is drawn on its canvas and words each finding as a string.
 * ReadabilityBreaches passes enabled texts to CheckText and enabled buttons and drag handles to
 * CheckTarget; both size their node through BoxOnCanvas and append to one list, so text findings
 * come before target findings. A text's size is tested first, then its contrast with the ancestor
 * images behind it, unless a wide and distinct outline makes that needless. Nodes whose box comes
 * out empty are passed over without a finding.
 */
#include "tests/support/HudReadability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRasterizer.h"
#include "level/DragCheck.h"

namespace testing_support {

namespace {

// Undoes the sRGB curve, because the luminance weights hold for linear light only: a channel of
// 0.5 becomes about 0.214.
float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

// Blends the encoded channel values directly and returns alpha 1, so `under` is taken as opaque:
// white at alpha 0.5 over black gives 0.5 grey.
engine::Color Over(engine::Color top, engine::Color under) {
    const float a = top.a;
    return {top.r * a + under.r * (1.0f - a), top.g * a + under.g * (1.0f - a), top.b * a + under.b * (1.0f - a), 1.0f};
}

std::string PathOf(const engine::Node& node) {
    std::string path = node.name();
    for (const engine::Node* up = node.parent(); up != nullptr; up = up->parent()) path = up->name() + "/" + path;
    return path;
}

std::string Hex(engine::Color c) {
    std::ostringstream out;
    out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    return out.str();
}

bool Contains(const CanvasBox& outer, engine::Vec2 point) {
    return point.x >= outer.min.x && point.x <= outer.max.x && point.y >= outer.min.y && point.y <= outer.max.y;
}

// The lowest contrast the text's fill has with what its ancestors' images draw behind its centre,
// whatever lies under the first opaque one (black and white both tried when none is).
float ContrastBehind(const engine::Text& text, engine::Color fill) {
    // One point, the middle of the text's box, stands for the whole text when deciding which
    // images lie behind it.
    const CanvasBox box = BoxOnCanvas(text.node());
    const engine::Vec2 centre = (box.min + box.max) * 0.5f;
    std::vector<engine::Color> layers;  // nearest first
    for (const engine::Node* up = text.node().parent(); up != nullptr; up = up->parent()) {
        const auto* image = up->GetComponent<engine::Image>();
        if (image == nullptr || !image->enabled() || !Contains(BoxOnCanvas(*up), centre)) continue;
        layers.push_back(image->DrawColor());
        // An opaque image hides everything farther up, so the walk can end here.
        if (layers.back().a >= 0.999f) break;
    }
    // 21 is the ratio of white to black, the highest there is, so the first result can only keep
    // or lower it.
    float lowest = 21.0f;
    for (const engine::Color base : {engine::Color{0, 0, 0, 1}, engine::Color{1, 1, 1, 1}}) {
        engine::Color behind = base;
        // Layers were gathered nearest first, so they are painted in reverse, from the farthest
        // ancestor towards the text. With an opaque layer among them both bases end in the same
        // colour.
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) behind = Over(*it, behind);
        // A translucent fill is judged as it appears: white at alpha 0.5 on black counts as 0.5
        // grey, a ratio of about 5.3 instead of 21.
        lowest = std::min(lowest, Contrast(Over(fill, behind), behind));
    }
    return lowest;
}

void CheckText(const engine::Text& text, bool isTitle, std::vector<std::string>& out) {
    if (text.text().empty() || text.color.a <= 0.0f) return;
    const CanvasBox box = BoxOnCanvas(text.node());
    const float laidOutHeight = text.rect().size().y;
    // Also keeps the division below from meeting a zero height. A node without a canvas gets an
    // empty box and leaves here too.
    if (box.size().x <= 0.0f || box.size().y <= 0.0f || laidOutHeight <= 0.0f) return;  // not on screen
    // Drawn height over laid-out height turns font units into canvas units: font size 60 in a rect
    // 100 high but drawn 70 high counts as 42, below the 48 minimum.
    const float scale = box.size().y / laidOutHeight;
    const std::string where = PathOf(text.node()) + " \"" + text.text() + "\"";

    const float size = static_cast<float>(text.fontSize) * scale;
    const float least = isTitle ? kMinTitleSize : kMinTextSize;
    if (size + 1e-3f < least) {
        out.push_back(where + ": font size " + std::to_string(size) + " < " + std::to_string(least));
    }
    const engine::Color fill = text.DrawColor();
    // The outline shrinks with the text, so a width of 4 at scale 0.7 is 2.8 and no longer reaches
    // the minimum of 3.
    const bool outlined = text.outlineWidth * scale >= kMinOutline && Contrast(text.outlineColor, fill) >= kMinContrast;
    if (outlined) return;
    const float contrast = ContrastBehind(text, fill);
    if (contrast < kMinContrast) {
        out.push_back(where + ": no outline and contrast " + std::to_string(contrast) + " < 4.5 for fill " + Hex(fill));
    }
}

void CheckTarget(const engine::Node& node, std::vector<std::string>& out) {
    const CanvasBox box = BoxOnCanvas(node);
    if (box.size().x <= 0.0f || box.size().y <= 0.0f) return;  // scaled away: nothing to hit
    // One short side is enough for a finding; the small tolerance lets a side that rounding left
    // just under 132 pass.
    if (box.size().x + 1e-3f < kMinTarget || box.size().y + 1e-3f < kMinTarget) {
        out.push_back(PathOf(node) + ": tap target " + std::to_string(box.size().x) + " x " +
                      std::to_string(box.size().y) + " < 132 x 132");
    }
}

}  // namespace

float Luminance(engine::Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

// The order of the arguments does not matter, since the lighter colour always goes on top. The
// 0.05 terms keep the divisor above zero for black: white on black is 1.05 / 0.05 = 21.
float Contrast(engine::Color a, engine::Color b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Returns the axis-aligned box around the four transformed corners, so a rotated node gets a box
// larger than itself. Without a RectTransform or a canvas the box is all zeros, which the checks
// above read as not drawn.
CanvasBox BoxOnCanvas(const engine::Node& node) {
    const auto* rect = node.GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = engine::Canvas::Of(node);
    if (rect == nullptr || canvas == nullptr) return {};
    engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const engine::Mat4 toCanvas = canvas->WorldToCanvas();
    // Starts inside out so that the first corner sets both ends.
    CanvasBox box{engine::Vec2(1e9f), engine::Vec2(-1e9f)};
    for (const engine::Vec3& corner : corners) {
        const engine::Vec2 p(toCanvas * engine::Vec4(corner, 1.0f));
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

std::vector<std::string> ReadabilityBreaches(const engine::Node& root, const std::vector<const engine::Text*>& titles) {
    std::vector<std::string> out;
    for (const engine::Text* text : root.GetComponentsInChildren<engine::Text>()) {
        if (!text->enabled()) continue;
        CheckText(*text, std::find(titles.begin(), titles.end(), text) != titles.end(), out);
    }
    for (const engine::Button* button : root.GetComponentsInChildren<engine::Button>()) {
        if (button->enabled()) CheckTarget(button->node(), out);
    }
    for (const quorvin::DragCheck* handle : root.GetComponentsInChildren<quorvin::DragCheck>()) {
        if (handle->enabled()) CheckTarget(handle->node(), out);
    }
    return out;
}

// A font that cannot be loaded fails the test and yields width 0. The label's own font size is
// used, without any node scale.
float DrawnWidth(const engine::Text& label, const std::string& text) {
    std::string error;
    const auto font = engine::LoadFont(label.font().empty() ? engine::kDefaultFontPath : label.font(), error);
    if (font == nullptr) {
        ADD_FAILURE() << "font of " << label.node().name() << ": " << error;
        return 0.0f;
    }
    // The outline widens the line on the left and on the right, hence twice its width.
    return engine::MeasureLine(font, label.fontSize, text) + 2.0f * label.outlineWidth;
}

}  // namespace testing_support
