#pragma once
// The common sound effects, each value the index of its clip in AudioManager's list, and the
// kinds of vibration PlayShake accepts.
#include <cstdint>

#include "engine/core/Fields.h"

namespace quorvin {

enum class SoundEffects : std::int32_t {
    Click = 0,
    PopSelect = 1,
    Plush = 2,
    SelectRight = 3,
    SelectWrong = 4,
    PopHand = 5,
};

enum class HapticTypes : std::int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

const engine::EnumInfo& DescribeEnum(SoundEffects);
const engine::EnumInfo& DescribeEnum(HapticTypes);

}  // namespace quorvin
