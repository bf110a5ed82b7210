#pragma once
// A new build of the page (downloaded by its service worker) takes over only between levels, so
// that a level in play is never cut short: the page asks each frame while one is waiting.
#include <cstdint>

namespace engine {
class World;
}

namespace app {

class BrowserUpdate {
public:
    // Called once a frame: true while the main scene waits for the player to start (its start
    // button shows) and on the first frame a new level is in play after a level change (the
    // progress of the last one is saved by then and nothing of the new one is played yet).
    [[nodiscard]] bool BetweenLevels(engine::World& world);

    // The web build only: hands over to a waiting build when the game is between levels.
    void Offer(engine::World& world);

private:
    std::uint64_t levelInPlay_ = 0;  // the id of the level root last seen with no outcome running
};

}  // namespace app
