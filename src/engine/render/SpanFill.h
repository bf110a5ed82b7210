#pragma once
// Uniformly coloured triangles as filled rectangles, for a renderer that fills rectangles fast and
// rasterises triangles slowly (SDL's software renderer scans every triangle's bounding box). As in
// SDL's rasteriser, vertices are cut to whole pixels and a pixel belongs to a triangle when its centre
// lies inside (left and top edges inclusive), so both give the same pixels; the spans of one
// run of triangles are merged where they touch in a row and stacked where rows repeat, so a rectangle
// comes out as one rectangle and a fan as one span a row.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct SpanRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    friend bool operator==(const SpanRect&, const SpanRect&) = default;
};

class SpanFill {
public:
    // Starts a run inside an output of this size (pixels outside it are dropped).
    void Begin(int width, int height);
    void AddTriangle(Vec2 a, Vec2 b, Vec2 c);
    // The run's rectangles; touching spans of different triangles merge, overlapping ones stay apart
    // (a translucent overlap blends twice, as it would drawn triangle by triangle).
    [[nodiscard]] const std::vector<SpanRect>& Finish();
    [[nodiscard]] bool empty() const { return minRow_ > maxRow_; }

private:
    struct Span {
        int x0;
        int x1;  // exclusive
    };
    int width_ = 0;
    int height_ = 0;
    int minRow_ = 0;
    int maxRow_ = -1;
    std::vector<std::vector<Span>> rows_;
    std::vector<SpanRect> rects_;
    std::vector<std::size_t> open_;  // rects ending on the previous row, left to right
    std::vector<std::size_t> nextOpen_;
};

}  // namespace engine
