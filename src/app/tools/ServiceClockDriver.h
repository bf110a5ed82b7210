#pragma once
// Headless runs measure every service delay (ad latency, ad length) on the game clock: before each
// step the services' clock is moved to the frame's time and their workers finish what is due, so
// their callbacks reach the main-thread queue in the frame they belong to, on any machine.
#include <memory>

#include "app/hosts/FrameObserver.h"
#include "services/Clock.h"

namespace app {

class ServiceClockDriver final : public FrameObserver {
public:
    explicit ServiceClockDriver(std::shared_ptr<services::ManualClock> clock) : clock_(std::move(clock)) {}

    [[nodiscard]] bool BeforeStep(engine::World& world, double frameTime, std::string& error) override;
    // What the step recorded is written before anyone reads the records.
    [[nodiscard]] bool AfterStep(engine::World& world, std::string& error) override;

private:
    std::shared_ptr<services::ManualClock> clock_;
};

}  // namespace app
