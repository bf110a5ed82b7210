// Rendering costs: building a frame's geometry for a level-sized scene (sprites and HUD, no SDL),
// and a whole headless frame through the software renderer at the window's default size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/hosts/HeadlessHost.h"
#include "engine/builtin/RegisterEngineComponents.h"
#include "engine/content/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/frame/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// 300 sprites of every shape, 40 UI images and 8 texts: about what a level with its HUD shows.
// More sprites stack in layers over the same 300 places, a little offset, so all stay on screen.
void BuildScene(engine::World& world, int sprites = 300) {
    engine::Node& cameraNode = world.CreateNode("Camera");
    cameraNode.SetPosition({0, 0, -10});
    cameraNode.AddComponent<engine::Camera>();
    for (int i = 0; i < sprites; ++i) {
        engine::Node& n = world.CreateNode("s" + std::to_string(i));
        const int place = i % 300;
        const float layer = static_cast<float>(i / 300) * 0.01f;
        n.SetPosition({static_cast<float>(place % 20) * 0.3f - 3.0f + layer, static_cast<float>(place / 20) * 0.6f - 4.5f + layer, 0});
        auto& sprite = n.AddComponent<engine::SpriteRenderer>();
        sprite.SetShape(static_cast<engine::SpriteShape>(i % 6));
        sprite.SetSize({0.25f, 0.25f});
    }
    engine::Node& canvas = world.CreateNode("Canvas");
    canvas.AddComponent<engine::Canvas>();
    for (int i = 0; i < 48; ++i) {
        engine::Node& n = world.CreateNode("ui" + std::to_string(i), &canvas);
        auto& rect = n.AddComponent<engine::RectTransform>();
        rect.SetSizeDelta({200, 80});
        rect.SetAnchoredPosition({static_cast<float>(i % 4) * 220.0f - 330.0f, static_cast<float>(i / 4) * 140.0f - 800.0f});
        if (i % 6 == 0) {
            n.AddComponent<engine::Text>().SetText("关卡 " + std::to_string(i));
        } else {
            n.AddComponent<engine::Image>().shape = engine::SpriteShape::RoundedRect;
        }
    }
}

// The scene's world seen by its camera at 540 x 960, and one frame of its geometry (no SDL).
class GeometryScene {
public:
    GeometryScene() {
        engine::Resources::SetRoot(QUORVIN_SOURCE_ASSETS);
        engine::RegisterEngineComponents();
        BuildScene(world_);
        camera_ = engine::Camera::Main(world_);
        camera_->SetPixelRect({0, 0, 540, 960});
    }

    void Draw() {
        context_.Clear();
        context_.SetToScreen(camera_->WorldToScreenMatrix());
        for (engine::Drawable* d : engine::Renderer::SortedDrawables(world_, *camera_)) d->Draw(context_);
        benchmark::DoNotOptimize(context_.vertices().data());
    }

    [[nodiscard]] std::vector<engine::SpriteRenderer*> Sprites() {
        std::vector<engine::SpriteRenderer*> sprites;
        for (engine::Drawable* d : engine::Renderer::SortedDrawables(world_, *camera_)) {
            if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(d)) sprites.push_back(sprite);
        }
        return sprites;
    }
    [[nodiscard]] const engine::RenderContext& context() const { return context_; }

private:
    engine::World world_;
    engine::Camera* camera_ = nullptr;
    engine::RenderContext context_;
};

void BM_FrameGeometry(benchmark::State& state) {
    GeometryScene scene;
    for (auto _ : state) scene.Draw();
    state.counters["vertices"] = static_cast<double>(scene.context().vertices().size());
}
BENCHMARK(BM_FrameGeometry)->Unit(benchmark::kMicrosecond);

// The same frame with every sprite growing and shrinking, as a pulse or a size tween does: no kept
// shape matches, so every arc and fan is made again each frame.
void BM_FrameGeometry_Resizing(benchmark::State& state) {
    GeometryScene scene;
    const std::vector<engine::SpriteRenderer*> sprites = scene.Sprites();
    int frame = 0;
    for (auto _ : state) {
        const float grow = static_cast<float>(frame++ % 8) * 0.002f;
        for (engine::SpriteRenderer* sprite : sprites) sprite->SetSize({0.25f + grow, 0.25f + grow});
        scene.Draw();
    }
}
BENCHMARK(BM_FrameGeometry_Resizing)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrame(benchmark::State& state) {
    engine::Resources::SetRoot(QUORVIN_SOURCE_ASSETS);
    engine::RegisterEngineComponents();
    std::string error;
    auto host = app::HeadlessHost::Create(540, 960, error);
    if (!host) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World world;
    world.AddSystem(std::make_unique<engine::Renderer>(host->backend()));
    BuildScene(world, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        host->Present();
    }
}
// Ten times the sprites should cost less than ten times the frame: the background and the HUD do not grow.
BENCHMARK(BM_HeadlessFrame)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
