// Kept arcs must be the very floats the direct sums give (frames stay byte for byte the same), for
// every arc asked, in any order, and after the bounded table has started afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/ArcTable.h"

namespace {

using engine::ArcTable;
using engine::Vec2;

constexpr float kPi = 3.14159265358979f;

struct ArcCase {
    float from;
    float to;
    int segments;
};

void ExpectExact(std::span<const Vec2> got, const ArcCase& arc) {
    ASSERT_EQ(got.size(), static_cast<std::size_t>(arc.segments) + 1);
    for (int i = 0; i <= arc.segments; ++i) {
        const float a = arc.from + (arc.to - arc.from) * static_cast<float>(i) / static_cast<float>(arc.segments);
        const Vec2 want(std::cos(a), std::sin(a));
        EXPECT_EQ(std::memcmp(&got[static_cast<std::size_t>(i)], &want, sizeof want), 0)
            << "point " << i << " of " << arc.from << ".." << arc.to << " in " << arc.segments;
    }
}

TEST(ArcTable, KeptArcsAreTheDirectFloatsWhicheverArcIsAskedWhen) {
    // The corners, ends and full turns shapes are made of, two arcs that differ only by the sign of a
    // zero (its first point's sine keeps it), and one too fine to keep.
    const std::vector<ArcCase> arcs = {
        {-kPi / 2, 0.0f, 8},       {0.0f, kPi / 2, 8},     {kPi, kPi * 1.5f, 3},  {-kPi / 2, kPi / 2, 16},
        {0.0f, 2.0f * kPi, 12},    {0.0f, 2.0f * kPi, 13}, {0.0f, 2.0f * kPi, 128}, {0.0f, -kPi, 8},
        {-0.0f, -kPi, 8},          {kPi / 2, kPi * 1.5f, 16}, {0.0f, 2.0f * kPi, ArcTable::kMaxSegments + 1},
    };
    ArcTable table;
    for (int pass = 0; pass < 2; ++pass) {
        for (const ArcCase& arc : arcs) {
            SCOPED_TRACE(pass);
            ExpectExact(table.UnitPoints(arc.from, arc.to, arc.segments), arc);
        }
    }
    std::size_t kept = 0;
    for (const ArcCase& arc : arcs) {
        if (arc.segments <= ArcTable::kMaxSegments) kept += static_cast<std::size_t>(arc.segments) + 1;
    }
    EXPECT_EQ(table.keptPoints(), kept) << "each kept arc once, the too-fine one not at all";
}

TEST(ArcTable, StaysWithinItsBoundAndStillAnswersExactlyAfterStartingAfresh) {
    ArcTable table;
    const ArcCase first{0.0f, 2.0f * kPi, 64};
    ExpectExact(table.UnitPoints(first.from, first.to, first.segments), first);
    // Far more distinct arcs than fit: every size of circle at many starting angles.
    for (int start = 0; start < 40; ++start) {
        for (int segments = 12; segments <= 128; segments += 4) {
            const ArcCase arc{static_cast<float>(start) * 0.01f, 2.0f * kPi, segments};
            ExpectExact(table.UnitPoints(arc.from, arc.to, arc.segments), arc);
            ASSERT_LE(table.keptPoints(), ArcTable::kMaxPoints);
        }
    }
    ExpectExact(table.UnitPoints(first.from, first.to, first.segments), first);
}

}  // namespace
