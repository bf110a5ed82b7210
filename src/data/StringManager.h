#pragma once
// The keys of the saved records, the three-digit level text, and two scene-graph searches.
#include <string>
#include <string_view>

#include "engine/core/Node.h"

namespace quorvin {

class StringManager {
public:
    StringManager() = delete;

    // Keys of the preferences store; players' saves are stored under exactly these.
    static constexpr std::string_view GameMainData = "GameMainData";
    static constexpr std::string_view Music = "Music";
    static constexpr std::string_view ClothLockedInfoID = "Cloth_LockInfoID";
    static constexpr std::string_view TailLockedInfoID = "Tail_LockInfoID";
    static constexpr std::string_view SkinSelectedID = "Skin_SelectedID";
    static constexpr std::string_view LogInfo = "LogInfo";
    static constexpr std::string_view IsCanPlayADS = "IsCanPlayADS";
    static constexpr std::string_view FirstPlayGame = "FirstGame";
    static constexpr std::string_view CurrentSaveNum = "CurrentSaveNum";
    static constexpr std::string_view dateStr = "dateStr";  // followed by the shop item id in decimal
    // Appended to a key to keep a record that was rejected as malformed ("GameMainData.rejected").
    static constexpr std::string_view RejectedSuffix = ".rejected";

    // `level` in decimal, zero-padded to three characters ("007", "042", "123"); below 10 always
    // gets "00" in front, so 0 is "000" and -3 is "00-3".
    [[nodiscard]] static std::string GetLevelStr(int level);

    // The first descendant of `trans` (not `trans` itself) named `name`, depth-first in pre-order.
    [[nodiscard]] static engine::Node* FindChildByName(const engine::Node& trans, std::string_view name);

    // The first T on the ancestors of `trans`, nearest first, `trans` itself excluded.
    template <typename T>
    [[nodiscard]] static T* FindClassFromParent(const engine::Node& trans) {
        for (const engine::Node* parent = trans.parent(); parent != nullptr; parent = parent->parent()) {
            if (T* found = parent->GetComponent<T>()) return found;
        }
        return nullptr;
    }
};

}  // namespace quorvin
