/*
 * Supplies the engine with name-to-number tables for two enums. The argument's type alone picks
 * the DescribeEnum overload; its value is never read.
 */
#include "data/SoundEffects.h"

namespace quorvin {

const engine::EnumInfo& DescribeEnum(SoundEffects) {
    // Static, so the returned reference stays valid after the call and the table is built once.
    static const engine::EnumInfo info{"SoundEffects",
                                       {{"Click", 0},
                                        {"PopSelect", 1},
                                        {"Plush", 2},
                                        {"SelectRight", 3},
                                        {"SelectWrong", 4},
                                        {"PopHand", 5}}};
    return info;
}

const engine::EnumInfo& DescribeEnum(HapticTypes) {
    // The numbers are written out by hand, so a change to the enum's values must be repeated here.
    static const engine::EnumInfo info{"HapticTypes",
                                       {{"Selection", 0},
                                        {"Success", 1},
                                        {"Warning", 2},
                                        {"Failure", 3},
                                        {"LightImpact", 4},
                                        {"MediumImpact", 5},
                                        {"HeavyImpact", 6}}};
    return info;
}

}  // namespace quorvin
