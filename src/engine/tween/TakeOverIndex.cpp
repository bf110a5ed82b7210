#include "engine/tween/TakeOverIndex.h"

namespace engine {

std::size_t TakeOverIndex::Home(const Key& key) const {
    // Fibonacci hashing: the high bits of the product mix every bit of the pointer and the group.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key.target)) ^
                      (static_cast<std::uint64_t>(key.group) << 59);
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
}

void TakeOverIndex::Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    bits_ = bits_ == 0 ? 6 : bits_ + 1;
    slots_.assign(std::size_t{1} << bits_, Slot{});
    used_ = 0;
    for (const Slot& s : old) {
        if (s.id != 0) (void)Exchange(s.key, s.id);
    }
}

std::uint64_t TakeOverIndex::Exchange(Key key, std::uint64_t id) {
    // At most half full, so probe runs stay short.
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.id == 0) {
            s.key = key;
            s.id = id;
            ++used_;
            return 0;
        }
        if (s.key == key) {
            const std::uint64_t replaced = s.id;
            s.id = id;
            return replaced;
        }
    }
}

void TakeOverIndex::Erase(Key key, std::uint64_t id) {
    if (used_ == 0) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = Home(key);
    for (;; hole = (hole + 1) & mask) {
        if (slots_[hole].id == 0) return;
        if (slots_[hole].key == key) break;
    }
    if (slots_[hole].id != id) return;
    // Backward shift: pull later entries of the run into the hole unless that would put one
    // before its home slot.
    for (std::size_t next = (hole + 1) & mask; slots_[next].id != 0; next = (next + 1) & mask) {
        const std::size_t home = Home(slots_[next].key);
        const bool homeInsideGap = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (homeInsideGap) continue;
        slots_[hole] = slots_[next];
        hole = next;
    }
    slots_[hole] = Slot{};
    --used_;
}

void TakeOverIndex::Clear() {
    for (Slot& s : slots_) s = Slot{};
    used_ = 0;
}

}  // namespace engine
