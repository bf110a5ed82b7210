#pragma once
// Time sources for the service workers: the real monotonic clock, and a manual one for tests
// so that a 15 s ad or a 1 s load latency takes no real time at all.
#include <chrono>
#include <mutex>
#include <optional>

namespace services {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds; only differences matter.
    [[nodiscard]] virtual double Now() const = 0;
    // How long a worker may sleep before `due` can arrive. Nothing means only a wake-up can
    // bring it (a manual clock moves when a test says so, not with real time).
    [[nodiscard]] virtual std::optional<std::chrono::nanoseconds> RealTimeUntil(double due) const = 0;
};

class SteadyClock final : public Clock {
public:
    [[nodiscard]] double Now() const override;
    [[nodiscard]] std::optional<std::chrono::nanoseconds> RealTimeUntil(double due) const override;

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Starts at 0 and moves only through Advance. Workers notice the move at their next wake-up,
// which WaitIdle() provides.
class ManualClock final : public Clock {
public:
    [[nodiscard]] double Now() const override;
    [[nodiscard]] std::optional<std::chrono::nanoseconds> RealTimeUntil(double due) const override;
    void Advance(double seconds);

private:
    mutable std::mutex mutex_;
    double now_ = 0.0;
};

// Wall-clock seconds since the Unix epoch, with the fraction, for record time stamps.
[[nodiscard]] double SecondsSinceEpoch();

}  // namespace services
