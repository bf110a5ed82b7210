/*
 * Checks a pool that hands out raw blocks and takes them back with their size. The tests look at
 * alignment, separation, neighbouring placement, reuse of freed memory and use from two threads.
 * They write patterns or tagged numbers into the blocks and read them back, so a block handed out
 * twice shows up as changed contents. The caller keeps each size, because the pool is given it
 * again on free.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/SlabPool.h"

namespace {

struct Block {
    std::byte* at;
    std::size_t size;
};

// The ranges are half-open, so blocks that merely meet, such as 0 to 48 and 48 to 96, do not
// overlap.
bool Overlap(const Block& a, const Block& b) { return a.at < b.at + b.size && b.at < a.at + a.size; }

}  // namespace

TEST(SlabPool, BlocksOfEverySizeAreAlignedApartAndHoldTheirBytes) {
    engine::SlabPool pool;
    std::vector<Block> blocks;
    // Mixed sizes across many slabs, each filled with its own pattern.
    for (int round = 0; round < 300; ++round) {
        // The sizes include both sides of kLargest, so requests at the limit and just past it are
        // mixed in one run and must keep apart.
        for (std::size_t size : {std::size_t{1}, std::size_t{15}, std::size_t{16}, std::size_t{48}, std::size_t{200},
                                 engine::SlabPool::kLargest, engine::SlabPool::kLargest + 1, std::size_t{4000}}) {
            auto* at = static_cast<std::byte*>(pool.Allocate(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % engine::SlabPool::kGranule, 0u) << "size " << size;
            // The pattern is the block's index modulo 251, which fits in a byte. With eight sizes
            // per round, blocks of one size repeat a pattern only after 251 rounds, so neighbours
            // rarely hide an overwrite.
            std::memset(at, static_cast<int>(blocks.size() % 251), size);
            blocks.push_back({at, size});
        }
    }
    std::vector<Block> sorted = blocks;
    std::sort(sorted.begin(), sorted.end(), [](const Block& a, const Block& b) { return a.at < b.at; });
    // Once sorted by address, checking neighbours is enough: if a block reached into a later one,
    // it would also reach into the one right after it.
    for (std::size_t i = 1; i < sorted.size(); ++i) ASSERT_FALSE(Overlap(sorted[i - 1], sorted[i]));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto expected = static_cast<std::byte>(i % 251);
        ASSERT_TRUE(std::all_of(blocks[i].at, blocks[i].at + blocks[i].size, [&](std::byte b) { return b == expected; }))
            << "block " << i << " of " << blocks[i].size << " bytes was written by another";
    }
    for (const Block& block : blocks) pool.Free(block.at, block.size);
}

TEST(SlabPool, ObjectsMadeInARowSitSideBySide) {
    engine::SlabPool pool;
    std::vector<std::byte*> made;
    for (int i = 0; i < 50; ++i) made.push_back(static_cast<std::byte*>(pool.Allocate(40)));
    // 40 bytes round up to 48: within a slab each next object is the next 48 bytes.
    int adjacent = 0;
    for (std::size_t i = 1; i < made.size(); ++i) adjacent += made[i] == made[i - 1] + 48 ? 1 : 0;
    // Fifty objects form 49 neighbouring pairs, so 48 leaves room for a single break.
    EXPECT_GE(adjacent, 48);  // at most one slab boundary in 50 objects
    for (std::byte* block : made) pool.Free(block, 40);
}

TEST(SlabPool, FreedBlocksAreReusedSoMemoryStaysFlatOverRepeatedScenes) {
    engine::SlabPool pool;
    auto buildAndTearDown = [&pool] {
        std::vector<std::pair<void*, std::size_t>> scene;
        for (int i = 0; i < 5000; ++i) {
            // Cycles through seven sizes from 24 to 264 bytes in steps of 40, so several block
            // sizes are live together.
            const std::size_t size = 24 + static_cast<std::size_t>(i % 7) * 40;
            scene.emplace_back(pool.Allocate(size), size);
        }
        for (auto [block, size] : scene) pool.Free(block, size);
    };
    buildAndTearDown();
    // The first scene sets the high-water mark. The twenty that follow ask for the same sizes in
    // the same order, so freed blocks must cover them without more memory being reserved.
    const std::size_t afterFirst = pool.ReservedBytes();
    EXPECT_GT(afterFirst, 0u);
    for (int i = 0; i < 20; ++i) buildAndTearDown();
    EXPECT_EQ(pool.ReservedBytes(), afterFirst);
}

TEST(SlabPool, ThreadsMayMakeAndFreeAtTheSameTime) {
    engine::SlabPool pool;
    auto churn = [&pool](int seed) {
        std::deque<int*> mine;
        for (int i = 0; i < 20000; ++i) {
            auto* value = static_cast<int*>(pool.Allocate(sizeof(int) * 4));
            *value = seed * 100000 + i;
            mine.push_back(value);
            // Frees the oldest block after every third allocation, so frees mix with allocations
            // while the queue still grows; 13334 of the 20000 blocks remain at the end.
            if (i % 3 == 2) {
                int* oldest = mine.front();
                mine.pop_front();
                pool.Free(oldest, sizeof(int) * 4);
            }
        }
        bool intact = true;
        // Dividing by 100000 recovers the seed because i stays below it: 219999 / 100000 is 2. A
        // block shared by both threads would show the other seed.
        for (std::size_t i = 0; i < mine.size(); ++i) intact = intact && *mine[i] / 100000 == seed;
        for (int* value : mine) pool.Free(value, sizeof(int) * 4);
        return intact;
    };
    bool intactA = false;
    bool intactB = false;
    std::thread other([&] { intactB = churn(2); });
    intactA = churn(1);
    // The join must come before intactB is read, since the other thread writes it.
    other.join();
    EXPECT_TRUE(intactA);
    EXPECT_TRUE(intactB);
}
