#pragma once
// The debug version's texture-painting test scene: a panel over everything, opened from the log
// viewer's bar, where a finger or the mouse paints strokes into a texture drawn on screen, with a
// clear and a close button. It takes no part in the game and touches no saved data.
//
//   app::PaintTestScene::Open(world);   // the log viewer's "画板" button
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Node;
class Texture;
class World;
}  // namespace engine

namespace app {

// A UI element showing a texture that pointer strokes paint into (the presses reach it through
// a brush component on its node: the input router hands them to behaviours, not to graphics).
class PaintCanvas final : public engine::Graphic {
public:
    static constexpr const char* kTypeName = "PaintCanvas";
    static constexpr int kTexels = 256;
    static constexpr int kBrushRadius = 4;  // texels

    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void DrawUi(engine::RenderContext& context) const override;

    // Back to a blank page.
    void Clear();
    // The texture as drawn this frame (remade after the strokes of a frame).
    [[nodiscard]] const engine::Texture& texture() const { return *texture_; }
    // A texel of the page, RGBA.
    [[nodiscard]] std::uint32_t TexelAt(int x, int y) const;
    // The texel under a point of the canvas world (canvas units), clamped to the page.
    [[nodiscard]] glm::ivec2 TexelUnder(engine::Vec2 canvasPoint) const;
    // A stroke starts with a dab at the point and goes on through each next point (canvas units).
    void BeginStroke(engine::Vec2 canvasPoint);
    void ContinueStroke(engine::Vec2 canvasPoint);

protected:
    void Awake() override;
    void LateUpdate(float dt) override;

private:
    void PaintTo(glm::ivec2 texel);
    void Dab(glm::ivec2 centre);

    std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(kTexels * kTexels * 4, 255);
    std::shared_ptr<const engine::Texture> texture_;
    glm::ivec2 last_{0, 0};
    bool dirty_ = true;
};

class PaintTestScene final : public engine::Component {
public:
    static constexpr const char* kTypeName = "PaintTestScene";
    static constexpr const char* kRootName = "PaintTest";
    static constexpr const char* kCanvasName = "PaintTest_Canvas";
    static constexpr const char* kClearName = "PaintTest_Clear";
    static constexpr const char* kCloseName = "PaintTest_Close";
    // Above the log viewer that opens it.
    static constexpr std::int32_t kSortingOrder = 31010;

    // Builds the scene the first time and shows it.
    static PaintTestScene& Open(engine::World& world);
    [[nodiscard]] static PaintTestScene* Of(engine::World& world);

    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void SetOpen(bool open);
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] PaintCanvas& canvas() { return *canvas_; }

protected:
    void Awake() override;

private:
    engine::Node* panel_ = nullptr;
    PaintCanvas* canvas_ = nullptr;
};

}  // namespace app
