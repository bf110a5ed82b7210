#include "engine/render/SpanFill.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SpanFill::Begin(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    if (rows_.size() < static_cast<std::size_t>(height_)) rows_.resize(static_cast<std::size_t>(height_));
    minRow_ = height_;
    maxRow_ = -1;
    addedPixels_ = 0;
}

void SpanFill::AddTriangle(Vec2 a, Vec2 b, Vec2 c) {
    for (float v : {a.x, a.y, b.x, b.y, c.x, c.y}) {
        if (!std::isfinite(v)) return;
    }
    // Whole pixels, cut towards zero as SDL's triangle rasteriser takes them, so the two agree.
    const double xs[3] = {std::trunc(a.x), std::trunc(b.x), std::trunc(c.x)};
    const double ys[3] = {std::trunc(a.y), std::trunc(b.y), std::trunc(c.y)};
    const double top = std::min({ys[0], ys[1], ys[2]});
    const double bottom = std::max({ys[0], ys[1], ys[2]});
    // Rows whose centre y + 0.5 lies in [top, bottom).
    const int firstRow = std::max(0, static_cast<int>(std::ceil(std::max(top - 0.5, -1.0))));
    const int lastRow = std::min(height_ - 1, static_cast<int>(std::ceil(std::min(bottom - 0.5, static_cast<double>(height_)))) - 1);
    if (lastRow < firstRow) return;
    // Each edge fills in the rows it crosses; a row crossed by fewer than two edges draws nothing.
    cuts_.assign(static_cast<std::size_t>(lastRow - firstRow + 1), Cut{});
    for (int e = 0; e < 3; ++e) {
        const int f = (e + 1) % 3;
        const double y0 = ys[e];
        const double y1 = ys[f];
        if (y0 == y1) continue;
        // Half-open in y, so a vertex on the sample line is counted by one edge on each side:
        // the rows whose centre yc = y + 0.5 lies in [low, high).
        const double low = std::min(y0, y1);
        const double high = std::max(y0, y1);
        const double rowsFrom = static_cast<double>(firstRow);
        const double rowsEnd = static_cast<double>(lastRow + 1);
        const int from = static_cast<int>(std::ceil(std::clamp(low - 0.5, rowsFrom, rowsEnd)));
        const int to = static_cast<int>(std::ceil(std::clamp(high - 0.5, rowsFrom, rowsEnd))) - 1;
        for (int y = from; y <= to; ++y) {
            const double yc = y + 0.5;
            const double x = xs[e] + (yc - y0) * (xs[f] - xs[e]) / (y1 - y0);
            Cut& cut = cuts_[static_cast<std::size_t>(y - firstRow)];
            if (cut.crossings == 0) {
                cut.left = cut.right = x;
            } else {
                cut.left = std::min(cut.left, x);
                cut.right = std::max(cut.right, x);
            }
            ++cut.crossings;
        }
    }
    for (int y = firstRow; y <= lastRow; ++y) {
        const Cut& cut = cuts_[static_cast<std::size_t>(y - firstRow)];
        if (cut.crossings < 2) continue;
        // Pixels whose centre x + 0.5 lies in [left, right).
        const int x0 = std::max(0, static_cast<int>(std::ceil(std::max(cut.left - 0.5, -1.0))));
        const int x1 = std::min(width_, static_cast<int>(std::ceil(std::min(cut.right - 0.5, static_cast<double>(width_)))));
        if (x1 <= x0) continue;
        rows_[static_cast<std::size_t>(y)].push_back(Span{x0, x1});
        addedPixels_ += static_cast<std::size_t>(x1 - x0);
        minRow_ = std::min(minRow_, y);
        maxRow_ = std::max(maxRow_, y);
    }
}

const std::vector<SpanRect>& SpanFill::Finish() {
    rects_.clear();
    open_.clear();
    for (int y = minRow_; y <= maxRow_; ++y) {
        std::vector<Span>& row = rows_[static_cast<std::size_t>(y)];
        std::sort(row.begin(), row.end(), [](const Span& l, const Span& r) { return l.x0 < r.x0; });
        // Spans that touch or overlap become one: the run is one colour written without blending.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (kept > 0 && row[i].x0 <= row[kept - 1].x1) {
                row[kept - 1].x1 = std::max(row[kept - 1].x1, row[i].x1);
            } else {
                row[kept++] = row[i];
            }
        }
        row.resize(kept);
        // A span the same as one ending on the row above extends that rectangle downwards.
        nextOpen_.clear();
        std::size_t p = 0;
        for (const Span& s : row) {
            while (p < open_.size() && rects_[open_[p]].x < s.x0) ++p;
            if (p < open_.size() && rects_[open_[p]].x == s.x0 && rects_[open_[p]].w == s.x1 - s.x0) {
                ++rects_[open_[p]].h;
                nextOpen_.push_back(open_[p]);
                ++p;
            } else {
                rects_.push_back(SpanRect{s.x0, y, s.x1 - s.x0, 1});
                nextOpen_.push_back(rects_.size() - 1);
            }
        }
        // The rectangles extended or started on this row, left to right as the spans were.
        open_.swap(nextOpen_);
        row.clear();
    }
    minRow_ = height_;
    maxRow_ = -1;
    return rects_;
}

const std::vector<SpanRect>& SpanRunCache::Rects(const std::vector<Vec2>& points, int width, int height) {
    if (next_ == runs_.size()) runs_.emplace_back();
    Run& run = runs_[next_++];
    if (run.width == width && run.height == height && run.points == points) {
        lastOverlapping_ = run.overlapping;
        return run.rects;
    }
    fill_.Begin(width, height);
    for (std::size_t i = 0; i + 2 < points.size(); i += 3) fill_.AddTriangle(points[i], points[i + 1], points[i + 2]);
    const std::size_t added = fill_.addedPixels();
    run.rects = fill_.Finish();
    std::size_t covered = 0;
    for (const SpanRect& r : run.rects) covered += static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h);
    run.overlapping = covered != added;
    lastOverlapping_ = run.overlapping;
    run.points = points;
    run.width = width;
    run.height = height;
    return run.rects;
}

void SpanRunCache::EndFrame() {
    if (runs_.size() > next_) runs_.resize(next_);
}

}  // namespace engine

