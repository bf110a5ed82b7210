/*
 * Supplies elapsed seconds for scheduling, from real time or from a hand-moved counter, and
 * wall-clock seconds for record stamps.
 */
#include "services/Clock.h"

namespace services {

double SteadyClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::optional<std::chrono::nanoseconds> SteadyClock::RealTimeUntil(double due) const {
    const double remaining = due - Now();
    // An overdue time gives zero, not a negative wait.
    if (remaining <= 0.0) return std::chrono::nanoseconds{0};
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(remaining));
}

double ManualClock::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

std::optional<std::chrono::nanoseconds> ManualClock::RealTimeUntil(double) const {
    return std::nullopt;
}

void ManualClock::Advance(double seconds) {
    std::lock_guard lock(mutex_);
    // Zero, negative and NaN steps are ignored, so manual time cannot run backwards.
    if (seconds > 0.0) now_ += seconds;
}

double SecondsSinceEpoch() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace services
