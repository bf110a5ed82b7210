#pragma once
// A headless run ends with its last change saved, or fails: once the last frame ran, the kept
// writes get one more try, and what is still unsaved fails the run with its cause. The bot and
// the scripts that check saved progress can then trust an exit code of 0.
#include "app/hosts/FrameObserver.h"

namespace app {

class UnsavedCheck final : public FrameObserver {
public:
    [[nodiscard]] bool Finish(engine::World& world, std::string& error) override;
};

}  // namespace app
