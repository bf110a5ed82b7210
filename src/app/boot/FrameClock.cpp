/*
 * Turns successive clock readings into frame steps, at least kMinDt long even when two readings
 * are equal.
 */
#include "app/boot/FrameClock.h"

#include <algorithm>

namespace app {

float FrameClock::Next(double nowSeconds, float nominal) {
    float dt = nominal;
    if (last_ >= 0.0) dt = std::min(static_cast<float>(nowSeconds - last_), kMaxDt);
    last_ = nowSeconds;
    return std::max(dt, kMinDt);
}

}  // namespace app
