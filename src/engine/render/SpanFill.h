#pragma once
// Uniformly coloured triangles as filled rectangles, for a renderer that fills rectangles fast and
// rasterises triangles slowly (SDL's software renderer scans every triangle's bounding box). As in
// SDL's rasteriser, vertices are cut to whole pixels and a pixel belongs to a triangle when its centre
// lies inside (left and top edges inclusive), so both give the same pixels. A run is one opaque
// colour, written without blending: its spans are merged where they touch or overlap in a row and
// stacked where rows repeat, so a rectangle comes out as one rectangle and a fan as one span a row.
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
    // The run's rectangles, each pixel of the run in exactly one of them.
    [[nodiscard]] const std::vector<SpanRect>& Finish();
    [[nodiscard]] bool empty() const { return minRow_ > maxRow_; }
    // The pixels of every triangle added since Begin, each counted once per triangle covering it.
    [[nodiscard]] std::size_t addedPixels() const { return addedPixels_; }

private:
    struct Span {
        int x0;
        int x1;  // exclusive
    };
    int width_ = 0;
    int height_ = 0;
    int minRow_ = 0;
    int maxRow_ = -1;
    std::size_t addedPixels_ = 0;
    // Where one triangle's edges cross each of its rows.
    struct Cut {
        double left = 0.0;
        double right = 0.0;
        int crossings = 0;
    };
    std::vector<std::vector<Span>> rows_;
    std::vector<Cut> cuts_;
    std::vector<SpanRect> rects_;
    std::vector<std::size_t> open_;  // rects ending on the previous row, left to right
    std::vector<std::size_t> nextOpen_;
};

// The rectangles of each run of a frame, kept for the next: a run whose triangles and output are
// those of the run in its place last frame reuses its rectangles instead of filling again.
// It holds one frame's runs, no more.
class SpanRunCache {
public:
    void BeginFrame() { next_ = 0; }
    // `points` are the run's triangles, three corners each.
    [[nodiscard]] const std::vector<SpanRect>& Rects(const std::vector<Vec2>& points, int width, int height);
    // Whether two triangles of the run last asked for share a pixel.
    [[nodiscard]] bool lastOverlapping() const { return lastOverlapping_; }
    // Forgets the runs this frame did not reach.
    void EndFrame();

private:
    struct Run {
        std::vector<Vec2> points;
        int width = 0;
        int height = 0;
        std::vector<SpanRect> rects;
        bool overlapping = false;
    };
    std::vector<Run> runs_;
    bool lastOverlapping_ = false;
    std::size_t next_ = 0;
    SpanFill fill_;
};

}  // namespace engine
