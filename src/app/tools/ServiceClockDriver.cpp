/*
 * Keeps the services' manual clock level with the frame time and waits for their workers around
 * each step.
 */
#include "app/tools/ServiceClockDriver.h"

#include "bridge/PlatformServices.h"

namespace app {

bool ServiceClockDriver::BeforeStep(engine::World& world, double frameTime, std::string& /*error*/) {
    const double ahead = frameTime - clock_->Now();
    // Only moves forward: frame time 2.0 with the clock at 2.5 gives -0.5, so nothing advances.
    if (ahead > 0.0) clock_->Advance(ahead);
    if (const quorvin::PlatformServices* services = quorvin::PlatformServices::Of(world)) services->WaitIdle();
    return true;
}

bool ServiceClockDriver::AfterStep(engine::World& world, std::string& /*error*/) {
    if (const quorvin::PlatformServices* services = quorvin::PlatformServices::Of(world)) services->WaitIdle();
    return true;
}

}  // namespace app
