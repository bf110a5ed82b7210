/*
 * Ties the enum names to their content numbers and tells which kinds act on main sprites. The
 * tables must be kept in step with the enums in the header.
 */
#include "level/TransType.h"

namespace quorvin {

const engine::EnumInfo& DescribeEnum(TransType) {
    // Built on the first call and kept, so the returned reference stays valid.
    static const engine::EnumInfo info{"TransType",
                                       {{"Default", 0},
                                        {"SliceLengthWidth", 1},
                                        {"SliceLengthHeight", 2},
                                        {"Pos", 3},
                                        {"Rotate", 4},
                                        {"Scale", 5},
                                        {"Pos_X", 6},
                                        {"Pos_Y", 7}}};
    return info;
}

const engine::EnumInfo& DescribeEnum(TransOtherType) {
    static const engine::EnumInfo info{
        "TransOtherType",
        {{"Default", 0}, {"Pos", 1}, {"Rotate", 2}, {"Scale", 3}, {"SliceLengthHeight", 4}}};
    return info;
}

bool IsActingKind(TransType type) {
    switch (type) {
        case TransType::SliceLengthWidth:
        case TransType::SliceLengthHeight:
        case TransType::Rotate:
        case TransType::Scale:
        case TransType::Pos_X:
        case TransType::Pos_Y:
            return true;
        case TransType::Default:
        // Pos counts as not acting, in line with ApplyBarValue, which changes no sprite for it.
        case TransType::Pos:
            return false;
    }
    // Reached by a number outside the enum, such as 9.
    return false;
}

}  // namespace quorvin
