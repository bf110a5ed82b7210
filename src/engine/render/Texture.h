#pragma once
// An image in memory: RGBA, 8 bits a channel, straight alpha, rows top to bottom. Loaded from PNG
// resources or made by the text rasteriser; the render backend uploads it on first use and keeps
// the upload under the texture's id, which is never reused, until the texture goes (it watches a
// texture held by a shared_ptr) or has not been drawn for a while.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    [[nodiscard]] std::uint64_t id() const { return id_; }
    // The alpha of a pixel, 0 outside the image.
    [[nodiscard]] std::uint8_t AlphaAt(int x, int y) const;

    // Decodes a PNG file; on failure returns null with `error` naming the file and the reason.
    [[nodiscard]] static std::shared_ptr<const Texture> LoadPng(const std::string& filePath, std::string& error);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t id_ = 0;
};

}  // namespace engine
