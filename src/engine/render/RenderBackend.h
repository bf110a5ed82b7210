#pragma once
// Where a frame's geometry goes: an SDL renderer over a window or an offscreen surface, or a
// stand-in in tests. Output coordinates are pixels, y down.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"

namespace engine {

// What a read-back of the output holds: RGBA rows, top to bottom.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    [[nodiscard]] Color At(int x, int y) const;
};

class RenderBackend {
public:
    RenderBackend() = default;
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;
    virtual ~RenderBackend() = default;

    [[nodiscard]] virtual glm::ivec2 OutputSize() const = 0;
    // Clears the whole output.
    virtual void Clear(const Color& color) = 0;
    virtual void FillRect(const PixelRect& rect, const Color& color) = 0;
    // Limits drawing to the rectangle; null lifts the limit.
    virtual void SetClip(const PixelRect* rect) = 0;
    // Draws the recorded batches in order.
    virtual void Submit(const RenderContext& context) = 0;
    // What has been drawn since the last Present.
    [[nodiscard]] virtual bool ReadPixels(PixelImage& out, std::string& error) = 0;
    virtual void Present() = 0;
};

}  // namespace engine
