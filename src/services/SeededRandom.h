#pragma once
// The simulation's dice. The raw Mersenne Twister output is the same on every standard library,
// unlike the standard distributions, so a seed replays the same ads everywhere.
#include <cstddef>
#include <cstdint>
#include <random>

namespace services {

class SeededRandom {
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}

    // Uniform in [0, 1).
    [[nodiscard]] double Unit() { return static_cast<double>(engine_()) * (1.0 / 4294967296.0); }
    // p = 0 never, p = 1 always.
    [[nodiscard]] bool Chance(double p) { return Unit() < p; }
    // In [0, count); count must be positive.
    [[nodiscard]] std::size_t Index(std::size_t count) { return static_cast<std::size_t>(engine_() % count); }

private:
    std::mt19937 engine_;
};

}  // namespace services
