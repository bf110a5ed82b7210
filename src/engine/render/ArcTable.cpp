/*
 * Looks up an arc by its exact angles and segment count, and on a miss computes its points onto
 * the end of one shared vector. The map stores offsets, not pointers, because that vector may
 * reallocate as it grows. Arcs outside the kept range go through a scratch vector instead.
 */
#include "engine/render/ArcTable.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {

std::uint32_t Bits(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Appends without clearing, and includes both ends: 4 segments give 5 points.
void Compute(float from, float to, int segments, std::vector<Vec2>& out) {
    for (int i = 0; i <= segments; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        out.emplace_back(std::cos(a), std::sin(a));
    }
}

}  // namespace

std::size_t ArcTable::KeyHash::operator()(const Key& k) const {
    const std::uint64_t angles = (static_cast<std::uint64_t>(k.from) << 32) | k.to;
    const std::uint64_t h = angles * 0x9e3779b97f4a7c15ull + static_cast<std::uint64_t>(k.segments);
    // Folds the high half down so that it still counts where size_t has 32 bits.
    return static_cast<std::size_t>(h ^ (h >> 32));
}

std::span<const Vec2> ArcTable::UnitPoints(float from, float to, int segments) {
    if (segments < 1 || segments > kMaxSegments) {
        unkept_.clear();
        Compute(from, to, segments, unkept_);
        return unkept_;
    }
    const Key key{Bits(from), Bits(to), segments};
    if (const auto found = arcs_.find(key); found != arcs_.end()) {
        return {points_.data() + found->second.offset, found->second.count};
    }
    const auto count = static_cast<std::size_t>(segments) + 1;
    // Both go together, since a kept offset means nothing once the points are gone. With 256
    // segments (257 points) 31 arcs fit, 7967 points; a 32nd would make 8224.
    if (points_.size() + count > kMaxPoints) {
        arcs_.clear();
        points_.clear();
    }
    const std::size_t offset = points_.size();
    Compute(from, to, segments, points_);
    arcs_.emplace(key, Kept{offset, count});
    return {points_.data() + offset, count};
}

ArcTable& ArcTable::ForThisThread() {
    static thread_local ArcTable table;
    return table;
}

}  // namespace engine
