/*
 * Attach builds the host and moves a Renderer on its backend into the world; Frame then steps that
 * world and reads the same backend, so Attach must succeed before Frame is called.
 */
#include "tests/support/HeadlessFrames.h"

#include <gtest/gtest.h>

namespace testing_support {

bool HeadlessFrames::Attach(engine::World& world, int width, int height, std::string& error) {
    host_ = app::HeadlessHost::Create(width, height, error);
    if (!host_) return false;
    world_ = &world;
    renderer_ = &world.AddSystem(std::make_unique<engine::Renderer>(host_->backend()));
    return true;
}

engine::PixelImage HeadlessFrames::Frame() {
    world_->Step(kDt);
    engine::PixelImage image;
    std::string error;
    // A failed read is reported without stopping, so the caller still receives a
    // default-constructed image.
    EXPECT_TRUE(Read(image, error)) << error;
    return image;
}

bool HeadlessFrames::Read(engine::PixelImage& image, std::string& error) const {
    if (!host_) {
        error = "nothing is drawn before Attach";
        return false;
    }
    return host_->backend().ReadPixels(image, error);
}

}  // namespace testing_support
