/*
 * Lets pointer strokes paint into a CPU pixel buffer that is shown as a texture on an overlay
 * panel. The brush passes each press and drag to the canvas, which turns the point into a texel,
 * stamps ink along the way from the previous one and sets a dirty flag. LateUpdate turns a dirty
 * buffer into a new texture, and DrawUi draws the latest one. Closing the scene only deactivates
 * its panel, so the drawing is still there when it is opened again.
 */
#include "app/overlays/PaintTestScene.h"

#include <algorithm>
#include <cmath>

#include "app/overlays/OverlayRoot.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiBuild.h"

namespace app {

namespace {

namespace ub = quorvin::ui_build;
using engine::Color;

constexpr Color kPanel{0.03f, 0.04f, 0.07f, 0.94f};
constexpr Color kButton{1.0f, 1.0f, 1.0f, 0.16f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Four bytes in the order of a texel in pixels_: red, green, blue, alpha. Dab copies them as they
// are.
constexpr std::uint8_t kInk[4] = {22, 48, 120, 255};
constexpr float kCanvasSide = 960.0f;  // canvas units

// A finger or the mouse on the page: each press starts a stroke, each drag continues it.
class PaintBrush final : public engine::Component {
public:
    static constexpr const char* kTypeName = "PaintBrush";
    explicit PaintBrush(PaintCanvas& canvas) : canvas_(&canvas) {}
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

protected:
    void OnPointerDown(const engine::PointerEvent& event) override { canvas_->BeginStroke(event.position); }
    void OnPointerDrag(const engine::PointerEvent& event) override { canvas_->ContinueStroke(event.position); }

private:
    PaintCanvas* canvas_;
};

}  // namespace

// DrawUi and texture() dereference or pass on texture_, so one has to exist before the first
// LateUpdate.
void PaintCanvas::Awake() { texture_ = std::make_shared<engine::Texture>(kTexels, kTexels, pixels_); }

void PaintCanvas::Clear() {
    // 255 in all four bytes is opaque white. The screen follows at the next LateUpdate.
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{255});
    dirty_ = true;
}

std::uint32_t PaintCanvas::TexelAt(int x, int y) const {
    // Rows lie one after another, four bytes a texel: (3, 2) starts at (2 * 256 + 3) * 4 = 2060. x
    // and y must be within 0 to 255, as nothing here checks them. A blank texel reads 0xFFFFFFFF,
    // an inked one 0x163078FF.
    const std::size_t i = (static_cast<std::size_t>(y) * kTexels + static_cast<std::size_t>(x)) * 4;
    return static_cast<std::uint32_t>(pixels_[i]) << 24 | static_cast<std::uint32_t>(pixels_[i + 1]) << 16 |
           static_cast<std::uint32_t>(pixels_[i + 2]) << 8 | pixels_[i + 3];
}

glm::ivec2 PaintCanvas::TexelUnder(engine::Vec2 canvasPoint) const {
    // The way the input router hit it: view units to the canvas's own, then into the world and the node.
    const engine::Canvas* canvas = engine::Canvas::Of(node());
    if (canvas == nullptr) return {0, 0};
    const engine::Vec2 p = canvas->FromViewUnits(canvasPoint);
    const engine::Vec3 world(canvas->CanvasToWorld() * engine::Vec4(p, 0.0f, 1.0f));
    const engine::Vec3 local = node().InverseTransformPoint(world);
    const engine::UiRect r = rect();
    // At least 1 a side, so that a rectangle without size does not divide by zero.
    const engine::Vec2 size = glm::max(r.size(), engine::Vec2(1.0f));
    // Halfway across gives texel 128. The far edge gives 256, which is clamped to 255, and points
    // off the page land on its border.
    const auto texel = [](float at) { return std::clamp(static_cast<int>(at * kTexels), 0, kTexels - 1); };
    return {texel((local.x - r.min.x) / size.x), texel((local.y - r.min.y) / size.y)};
}

void PaintCanvas::BeginStroke(engine::Vec2 canvasPoint) {
    // Set first, so that PaintTo sees a segment of no length; otherwise a line would join this
    // press to the end of the previous stroke.
    last_ = TexelUnder(canvasPoint);
    PaintTo(last_);
}

void PaintCanvas::ContinueStroke(engine::Vec2 canvasPoint) { PaintTo(TexelUnder(canvasPoint)); }

// Dabs along the segment from the last point, a texel apart, so that a fast stroke stays unbroken.
void PaintCanvas::PaintTo(glm::ivec2 texel) {
    const glm::vec2 from(last_);
    const glm::vec2 step = glm::vec2(texel) - from;
    // The longer axis sets the count, so neighbouring dabs differ by at most one texel on each
    // axis: (10, 10) to (14, 12) takes 4 steps through (11, 11), (12, 11) and (13, 12). The
    // minimum of 1 avoids dividing by zero when the point has not moved.
    const int dabs = std::max(1, static_cast<int>(std::ceil(std::max(std::abs(step.x), std::abs(step.y)))));
    for (int i = 0; i <= dabs; ++i) {
        const glm::vec2 at = from + step * (static_cast<float>(i) / static_cast<float>(dabs));
        Dab({static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))});
    }
    last_ = texel;
    dirty_ = true;
}

void PaintCanvas::Dab(glm::ivec2 centre) {
    // Both loops are cut to the page, so a dab at the border loses its outer part instead of
    // writing outside pixels_.
    for (int y = std::max(0, centre.y - kBrushRadius); y <= std::min(kTexels - 1, centre.y + kBrushRadius); ++y) {
        for (int x = std::max(0, centre.x - kBrushRadius); x <= std::min(kTexels - 1, centre.x + kBrushRadius); ++x) {
            const int dx = x - centre.x;
            const int dy = y - centre.y;
            // Keeps a disc out of the square: with radius 4, an offset of (4, 0) gives 16 and is
            // inked, (3, 3) gives 18 and is not.
            if (dx * dx + dy * dy > kBrushRadius * kBrushRadius) continue;
            std::copy(std::begin(kInk), std::end(kInk), pixels_.begin() + (y * kTexels + x) * 4);
        }
    }
}

// Once a frame at most, before drawing: a texture is immutable, so a changed page is a new one.
void PaintCanvas::LateUpdate(float /*dt*/) {
    if (!dirty_) return;
    texture_ = std::make_shared<engine::Texture>(kTexels, kTexels, pixels_);
    dirty_ = false;
}

void PaintCanvas::DrawUi(engine::RenderContext& context) const {
    const engine::UiRect r = rect();
    // Canvas units are y down: the top row of the page at the rectangle's top.
    const engine::Vec3 corners[4] = {{r.min.x, r.max.y, 0.0f}, {r.max.x, r.max.y, 0.0f}, {r.max.x, r.min.y, 0.0f},
                                     {r.min.x, r.min.y, 0.0f}};
    // Paired with corners by index. v = 0 falls on r.min.y, where TexelUnder also puts row 0; the
    // two must agree or ink appears away from the pointer.
    const engine::Vec2 uvs[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    context.DrawQuad(node().localToWorld(), corners, uvs, DrawColor(), texture_.get());
}

PaintTestScene& PaintTestScene::Open(engine::World& world) {
    PaintTestScene* scene = Of(world);
    if (scene == nullptr) scene = &ub::CanvasRoot(world, kRootName, kSortingOrder).AddComponent<PaintTestScene>();
    scene->SetOpen(true);
    return *scene;
}

PaintTestScene* PaintTestScene::Of(engine::World& world) { return OverlayOf<PaintTestScene>(world, kRootName); }

bool PaintTestScene::isOpen() const { return panel_ != nullptr && panel_->activeSelf(); }

void PaintTestScene::SetOpen(bool open) {
    // Does nothing until Awake has built the panel, so Open relies on that having happened by the
    // time it calls this.
    if (panel_ != nullptr) panel_->SetActive(open);
}

void PaintTestScene::Awake() {
    panel_ = &ub::Element(node(), "PaintTest_Panel", ub::Stretch());
    ub::AddImage(*panel_, kPanel, engine::SpriteShape::Rect, true);
    ub::AddButton(*panel_, [](int) {}, false);  // takes the presses meant for what lies under it

    engine::Node& page = ub::Element(*panel_, kCanvasName, ub::Pinned({0.5f, 0.5f}, {0.0f, -40.0f}, {kCanvasSide, kCanvasSide}));
    canvas_ = &page.AddComponent<PaintCanvas>();
    canvas_->color = kWhite;
    page.AddComponent<PaintBrush>(*canvas_);

    const struct {
        const char* name;
        const char* label;
        float x;
    } buttons[] = {{kClearName, "清除", -230.0f}, {kCloseName, "关闭", 230.0f}};
    for (const auto& b : buttons) {
        engine::Node& button = ub::Element(*panel_, b.name, ub::Pinned({0.5f, 1.0f}, {b.x, -200.0f}, {360.0f, 120.0f}));
        ub::AddImage(button, kButton, engine::SpriteShape::RoundedRect, true).cornerRadius = 60.0f;
        // Compares pointers, not text. It holds because the table stores kClearName itself; a name
        // spelled out there as its own literal might not match.
        const bool clear = b.name == kClearName;
        ub::AddButton(button, [this, clear](int) { clear ? canvas_->Clear() : SetOpen(false); });
        ub::AddLabel(button, "Label", ub::Stretch(), b.label, 52, kWhite);
    }
}

}  // namespace app
