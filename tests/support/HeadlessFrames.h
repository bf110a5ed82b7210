#pragma once
// A world's frames drawn by the real software renderer into a small headless surface, and read back.
// Declare it before the world it draws: the host must outlive the world's renderer, which draws on it.
//
//   testing_support::HeadlessFrames frames;           // first
//   testing_support::TestWorld tw;
//   ASSERT_TRUE(frames.Attach(tw.world(), 270, 480, error)) << error;
//   const engine::PixelImage image = frames.Frame();  // one step, then its picture
#include <memory>
#include <string>

#include "app/hosts/HeadlessHost.h"
#include "engine/core/World.h"
#include "engine/render/RenderBackend.h"
#include "engine/frame/Renderer.h"

namespace testing_support {

class HeadlessFrames {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    // Makes a `width` x `height` host and gives `world` a renderer that draws on it; false with the reason.
    [[nodiscard]] bool Attach(engine::World& world, int width, int height, std::string& error);
    // Steps the world one frame and returns what it drew; a frame that cannot be read fails the test.
    [[nodiscard]] engine::PixelImage Frame();
    // The frame drawn last, without a step.
    [[nodiscard]] bool Read(engine::PixelImage& image, std::string& error) const;

    [[nodiscard]] app::HeadlessHost& host() { return *host_; }
    [[nodiscard]] engine::Renderer& renderer() { return *renderer_; }

private:
    std::unique_ptr<app::HeadlessHost> host_;
    engine::World* world_ = nullptr;
    engine::Renderer* renderer_ = nullptr;
};

}  // namespace testing_support
