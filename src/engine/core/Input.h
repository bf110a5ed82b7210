#pragma once
// Pointer events as the UI receives them, in canvas reference units (1080 x 1920, y down).
#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Down, Drag, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    Vec2 position{0.0f};  // canvas units
    Vec2 delta{0.0f};     // canvas units since the previous event of this pointer
    Vec2 pressPosition{0.0f};
};

}  // namespace engine
