#pragma once
// Where a level hands its judged release, and where its flash material comes from. The game flow
// installs itself as the current sink while it runs; tests install a recorder.
#include "engine/render/Material.h"

namespace quorvin {

class LevelOutcomeSink {
public:
    virtual void OptionSuccess(int percent) = 0;
    virtual void OptionFailed(int percent, bool isFailOfRight) = 0;
    // The material of the white flash over a chosen option's sprites.
    [[nodiscard]] virtual engine::Material FlashMaterial() const = 0;

    // nullptr while no game flow runs.
    [[nodiscard]] static LevelOutcomeSink* Current();
    static void SetCurrent(LevelOutcomeSink* sink);
    // Clears the current sink only if it is `sink`, so a late teardown cannot unset its successor.
    static void ClearCurrent(const LevelOutcomeSink* sink);

protected:
    ~LevelOutcomeSink() = default;
};

// Installs a sink for a scope (tests, tools) and puts back what was there before.
class ScopedOutcomeSink {
public:
    explicit ScopedOutcomeSink(LevelOutcomeSink& sink);
    ~ScopedOutcomeSink();
    ScopedOutcomeSink(const ScopedOutcomeSink&) = delete;
    ScopedOutcomeSink& operator=(const ScopedOutcomeSink&) = delete;

private:
    LevelOutcomeSink* previous_ = nullptr;
};

}  // namespace quorvin
