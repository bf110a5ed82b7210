/*
 * Pads level numbers to three characters and searches a scene graph recursively, handing back a
 * non-owning pointer.
 */
#include "data/StringManager.h"

namespace quorvin {

std::string StringManager::GetLevelStr(int level) {
    const std::string digits = std::to_string(level);
    if (level <= 9) return "00" + digits;
    if (level <= 99) return "0" + digits;
    // From 100 up the digits pass unpadded, so 1000 gives four.
    return digits;
}

engine::Node* StringManager::FindChildByName(const engine::Node& trans, std::string_view name) {
    for (const auto& child : trans.children()) {
        if (child->name() == name) return child.get();
        if (engine::Node* found = FindChildByName(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace quorvin
