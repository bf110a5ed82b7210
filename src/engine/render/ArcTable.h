#pragma once
// The unit points of the arcs that shapes are made of, kept per arc so that a shape made again (a
// new size, a new colour) costs no sine or cosine. Each point is the very float the direct
// computation gives, so what is drawn does not change. Bounded: past kMaxPoints it starts afresh.
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class ArcTable {
public:
    static constexpr std::size_t kMaxPoints = 8192;
    // Finer arcs are computed each time rather than kept.
    static constexpr int kMaxSegments = 256;

    // (cos a, sin a) for a = from + (to - from) * i / segments, i = 0..segments. The span holds
    // until the next call.
    [[nodiscard]] std::span<const Vec2> UnitPoints(float from, float to, int segments);
    [[nodiscard]] std::size_t keptPoints() const { return points_.size(); }

    // Shapes are made on the thread that draws them: one table for each such thread.
    [[nodiscard]] static ArcTable& ForThisThread();

private:
    struct Key {
        std::uint32_t from;  // the angles' bits: -0 and 0 start different arcs
        std::uint32_t to;
        int segments;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Kept {
        std::size_t offset;
        std::size_t count;
    };

    std::unordered_map<Key, Kept, KeyHash> arcs_;
    std::vector<Vec2> points_;
    std::vector<Vec2> unkept_;
};

}  // namespace engine
