/*
 * Turns a callback kind into its enumerator's name.
 */
#include "bridge/CallBackType.h"

namespace quorvin {

std::string_view ToString(CallBackType type) {
    // There is no default case, so compilers that check enum switches can warn when a new
    // enumerator is not named here.
    switch (type) {
        case CallBackType::VedioSkip: return "VedioSkip";
        case CallBackType::VedioNoLoaded: return "VedioNoLoaded";
        case CallBackType::VedioClosed: return "VedioClosed";
        case CallBackType::InserCallBack: return "InserCallBack";
        case CallBackType::Inser_levelComplete: return "Inser_levelComplete";
        case CallBackType::InserFailure: return "InserFailure";
        case CallBackType::ShowADS: return "ShowADS";
        case CallBackType::ClothADS: return "ClothADS";
        case CallBackType::None: return "None";
    }
    // Reached only by a number with no enumerator, such as 5 cast to the type, as the values jump
    // from 2 to 7.
    return "?";
}

}  // namespace quorvin
