#pragma once
// `--autoplay N`: a player bot. It plays as a finger does, through the UI's pointer routing only:
// taps at the centres of the HUD's elements (start, tip, option slots) and a press, drag and release
// on the bar's handle in canvas units. It reads what a player sees (which elements are shown, where
// the handle is, whether the hint is granted) plus the answer: which item is right and the level's
// success value. It never calls the outcome; it learns it as a player does, from what follows.
// Decisions come from a seeded generator and the game clock, so a run repeats exactly.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "app/hosts/FrameObserver.h"
#include "engine/core/Math.h"

namespace engine {
class Node;
}
namespace quorvin {
class LevelMake;
}

namespace app {

struct AutoPlaySettings {
    int levels = 1;          // stop after this many completed levels
    double accuracy = 1.0;   // chance that an attempt picks the right item and releases within tolerance
    std::uint32_t seed = 1;
    double hints = 0.0;      // chance that an attempt first earns the hint through a rewarded video
};

struct AutoPlayTally {
    int completed = 0;
    int attempts = 0;  // releases of the bar
    int failures = 0;
};

class AutoPlayer final : public FrameObserver {
public:
    explicit AutoPlayer(AutoPlaySettings settings);

    [[nodiscard]] bool BeforeStep(engine::World& world, double frameTime, std::string& error) override;
    [[nodiscard]] bool Done() const override;
    // Prints {"completed": …, "attempts": …, "failures": …, "levelId": …, "diamonds": …, "seconds": …}.
    [[nodiscard]] bool Finish(engine::World& world, std::string& error) override;

    [[nodiscard]] std::string SummaryLine(const engine::World& world) const;

private:
    enum class Phase { WaitGame, Start, WaitSelection, Hint, WaitHint, Choose, WaitBar, Drag, WaitOutcome };

    // The plan of one attempt, drawn when its selection phase opens.
    struct Attempt {
        bool rightItem = true;
        bool withinTolerance = true;
        bool hint = false;
        float targetBar = 0.0f;
    };

    void Plan(const quorvin::LevelMake& level);
    [[nodiscard]] float Uniform();  // [0, 1)
    [[nodiscard]] float Think();    // a player's pause before acting, seconds
    void Enter(Phase phase, double now, float delay = 0.0f);
    [[nodiscard]] bool Tap(engine::World& world, const engine::Node* node, std::string& error);
    [[nodiscard]] bool StepDrag(engine::World& world, std::string& error);
    void Observe(double now);
    [[nodiscard]] static const char* PhaseName(Phase phase);

    AutoPlaySettings settings_;
    std::mt19937 random_;
    AutoPlayTally tally_;
    Phase phase_ = Phase::WaitGame;
    double phaseSince_ = 0.0;
    double dueAt_ = 0.0;
    Attempt attempt_;

    // The drag in progress.
    engine::Vec2 pointer_{0.0f};
    float dragStep_ = 0.0f;  // canvas units per frame
    int dragStepsLeft_ = 0;
    int corrections_ = 0;
    bool pressed_ = false;

    // What the release left behind, to tell its outcome.
    std::int32_t levelIdAtRelease_ = 0;
    const quorvin::LevelMake* levelAtRelease_ = nullptr;
    const quorvin::LevelMake* nextPairAtRelease_ = nullptr;
    int failuresInARow_ = 0;
    double lastProgressAt_ = 0.0;
    bool finished_ = false;
};

}  // namespace app
