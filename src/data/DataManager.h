#pragma once
// The holder of the one level catalogue the whole game shares.
#include <memory>

#include "data/LevelDataManager.h"

namespace quorvin {

class DataManager {
public:
    DataManager() = delete;

    // Shared so that a store keeping its own reference never outlives the catalogue it points into.
    static inline std::shared_ptr<LevelDataManager> m_LevelDataManager = std::make_shared<LevelDataManager>();

    // A fresh, empty catalogue (tests, and a content reload); holders of the old one keep theirs.
    static void Reset() { m_LevelDataManager = std::make_shared<LevelDataManager>(); }
};

}  // namespace quorvin
