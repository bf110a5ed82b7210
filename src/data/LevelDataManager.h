#pragma once
// The level catalogue: which level number each play position plays, and each level's title.
// Both tables fill lazily from the "Config" documents on a lookup that misses, and only grow:
// an entry already held is never replaced, so the document read first decides.
#include <cstdint>
#include <map>
#include <string_view>

#include "data/LevelData.h"

namespace quorvin {

class LevelDataManager {
public:
    using Table = std::map<std::int32_t, LevelData>;

    // 1: title (GetLevelData), 2: level id (GetIDData), 3: Chinese title (GetLevelData_ZH); else nothing.
    [[nodiscard]] LevelData* GetData(int stage, int id);
    // The title entry of level number `id`, reading "LevelData" on a miss.
    [[nodiscard]] LevelData* GetLevelData(int id);
    // The level-id entry of play position `id`, reading "LevelIDData" on a miss.
    [[nodiscard]] LevelData* GetIDData(int id);
    // The title entry of `id`, reading "LevelData_CN" on a miss; it shares the title table.
    [[nodiscard]] LevelData* GetLevelData_ZH(int id);

    // Reads one document into `dic`. Bad content is logged with the document and entry and skipped;
    // whatever was read stays usable.
    void LoadLevelData(std::string_view documentName, std::string_view rootNodeName, std::string_view elementName,
                       Table& dic);

    Table m_LevelDataDic;  // titles, from "LevelData" and "LevelData_CN"
    Table m_LevelIDDic;    // play position -> level number

private:
    [[nodiscard]] LevelData* Lookup(int id, std::string_view documentName, std::string_view rootNodeName,
                                    std::string_view elementName, Table& dic);
};

}  // namespace quorvin
