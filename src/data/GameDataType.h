#pragma once
// What changed in the game data store; handlers read the new value from the store.
#include <cstdint>

namespace quorvin {

enum class GameDataType : std::int32_t {
    Diamond = 0,
    Music = 1,
    Sound = 2,
    Shake = 3,
    Level = 4,
    LevelEnd = 5,
    None = 6,
};

}  // namespace quorvin
