// The running-tween index against a plain map: many keys crowded into probe runs that collide and
// wrap, erased and re-added in a scattered order, and erases that name a tween already replaced.
#include "engine/tween/TakeOverIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>

namespace {

using Key = engine::TakeOverIndex::Key;

// Targets are only compared, never read: addresses a few bytes apart, as neighbouring objects are.
Key KeyOf(int target, int group) {
    return Key{reinterpret_cast<const void*>(static_cast<std::uintptr_t>(0x10000 + 16 * target)), group};
}

TEST(TakeOverIndex, AgreesWithAMapThroughScatteredExchangesAndErases) {
    for (const int keyCount : {20, 60, 200}) {
        SCOPED_TRACE(std::to_string(keyCount) + " keys");
        engine::TakeOverIndex index;
        std::map<std::pair<int, int>, std::uint64_t> model;
        std::map<std::pair<int, int>, std::uint64_t> replaced;  // the last tween each key's newer one took over
        std::mt19937 random(static_cast<std::mt19937::result_type>(keyCount));
        std::uniform_int_distribution<int> pick(0, keyCount - 1);
        std::uniform_int_distribution<int> group(0, 6);
        std::uniform_int_distribution<int> action(0, 9);
        std::uint64_t nextId = 1;
        for (int op = 0; op < 20000; ++op) {
            const std::pair<int, int> k{pick(random), group(random)};
            const Key key = KeyOf(k.first, k.second);
            const auto found = model.find(k);
            const std::uint64_t current = found == model.end() ? 0 : found->second;
            const int a = action(random);
            if (a < 5) {
                const std::uint64_t id = nextId++;
                ASSERT_EQ(index.Exchange(key, id), current) << "op " << op;
                if (current != 0) replaced[k] = current;
                model[k] = id;
            } else if (a < 8 || replaced.count(k) == 0) {
                index.Erase(key, current == 0 ? nextId : current);
                model.erase(k);
            } else {
                // A tween that was taken over ends later: its erase must leave the newer one.
                index.Erase(key, replaced[k]);
            }
            ASSERT_EQ(index.size(), model.size()) << "op " << op;
        }
        for (const auto& [k, id] : model) EXPECT_EQ(index.Exchange(KeyOf(k.first, k.second), id), id);
    }
}

TEST(TakeOverIndex, AStaleEraseLeavesTheNewerTweenAndClearForgetsAll) {
    engine::TakeOverIndex index;
    const Key key = KeyOf(1, 0);
    EXPECT_EQ(index.Exchange(key, 1), 0u);
    EXPECT_EQ(index.Exchange(key, 2), 1u) << "the newer tween takes over";
    index.Erase(key, 1);  // the old tween's end
    EXPECT_EQ(index.size(), 1u);
    EXPECT_EQ(index.Exchange(key, 3), 2u);
    index.Erase(KeyOf(2, 0), 3);  // same id, another key
    EXPECT_EQ(index.size(), 1u);
    index.Clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_EQ(index.Exchange(key, 4), 0u);
}

}  // namespace
