#pragma once
// One catalogue entry: a play position with its level number, or a level number with its title.
#include <cstdint>
#include <string>
#include <utility>

namespace quorvin {

class LevelData {
public:
    [[nodiscard]] std::int32_t ID() const { return id; }
    void SetID(std::int32_t value) { id = value; }
    [[nodiscard]] const std::string& LevelStr() const { return levelStr; }
    void SetLevelStr(std::string value) { levelStr = std::move(value); }

private:
    std::int32_t id = 0;
    std::string levelStr;
};

}  // namespace quorvin
