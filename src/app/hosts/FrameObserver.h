#pragma once
// Something that runs beside the game from outside it, frame by frame: a player bot pushes input
// before a step, a timeline reads the public state after it. The game systems know nothing of it.
#include <string>

namespace engine {
class World;
}

namespace app {

class FrameObserver {
public:
    FrameObserver() = default;
    FrameObserver(const FrameObserver&) = delete;
    FrameObserver& operator=(const FrameObserver&) = delete;
    virtual ~FrameObserver() = default;

    // Before the step whose clock will read `frameTime`; input pushed now arrives in that step.
    [[nodiscard]] virtual bool BeforeStep(engine::World& /*world*/, double /*frameTime*/, std::string& /*error*/) {
        return true;
    }
    // After the step (its frame number is the world's frame count).
    [[nodiscard]] virtual bool AfterStep(engine::World& /*world*/, std::string& /*error*/) { return true; }
    // The observer has what it came for: the run ends after this frame.
    [[nodiscard]] virtual bool Done() const { return false; }
    // The run is over (by any stop condition); last words, such as a summary line.
    [[nodiscard]] virtual bool Finish(engine::World& /*world*/, std::string& /*error*/) { return true; }
};

}  // namespace app
