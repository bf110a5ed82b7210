#pragma once
// Counts that only grow (the level reached, the diamonds) stop at the edge of their 32-bit field
// instead of wrapping: a record at the limit must not turn negative on the next reward.
#include <cstdint>
#include <limits>

namespace quorvin {

[[nodiscard]] constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

}  // namespace quorvin
