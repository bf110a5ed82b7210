#pragma once
// The running tween of each (target, property group): a newer tween finds the one it takes over
// from without looking at the others. Open addressing with linear probing, so a steady stream of
// tweens on the same targets allocates nothing once the table has grown to the working size.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class TakeOverIndex {
public:
    struct Key {
        const void* target = nullptr;
        int group = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // Records `id` as the running tween of `key`; returns the id it replaces, 0 if there was none.
    std::uint64_t Exchange(Key key, std::uint64_t id);
    // Forgets `key` if `id` is still its running tween.
    void Erase(Key key, std::uint64_t id);
    void Clear();
    [[nodiscard]] std::size_t size() const { return used_; }

private:
    struct Slot {
        Key key;
        std::uint64_t id = 0;  // 0: empty
    };
    [[nodiscard]] std::size_t Home(const Key& key) const;
    void Grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    int bits_ = 0;
};

}  // namespace engine
