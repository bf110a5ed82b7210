#pragma once
// What a bar value drives on an option's main sprites (TransType) and on its follow-on sprites
// (TransOtherType). The numbers are part of the content format.
#include <cstdint>

#include "engine/core/Fields.h"

namespace quorvin {

enum class TransType : std::int32_t {
    Default = 0,
    SliceLengthWidth = 1,
    SliceLengthHeight = 2,
    Pos = 3,
    Rotate = 4,
    Scale = 5,
    Pos_X = 6,
    Pos_Y = 7,
};

enum class TransOtherType : std::int32_t {
    Default = 0,
    Pos = 1,
    Rotate = 2,
    Scale = 3,
    SliceLengthHeight = 4,
};

const engine::EnumInfo& DescribeEnum(TransType);
const engine::EnumInfo& DescribeEnum(TransOtherType);

// The six kinds that change the main sprites (and so have a bar scale).
[[nodiscard]] bool IsActingKind(TransType type);

}  // namespace quorvin
