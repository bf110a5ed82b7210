#pragma once
// The checks of one level template for `--validate`: it loads and instantiates, every level definition
// of its chain keeps the rules a playable level needs, its answer is judged a success by the level's
// own release judgement, its option items exist, and its characters' animations are in their skeletons.
#include <set>
#include <string>
#include <vector>

#include "app/tools/ContentValidator.h"

namespace engine {
class World;
}

namespace app {

// Collects faults of one file.
class FaultList {
public:
    FaultList(std::string file, std::vector<ContentFault>& out) : file_(std::move(file)), out_(out) {}
    void Add(std::string field, std::string problem) const;
    // A loader's message, which already starts with the file name more often than not.
    void AddMessage(const std::string& message) const;
    [[nodiscard]] const std::string& file() const { return file_; }

private:
    std::string file_;
    std::vector<ContentFault>& out_;
};

// Checks "Prefab/Level/Level_<levelNumber>" in `world` (left empty again afterwards). The option
// items it offers are added to `itemsUsed` by name ("select_3_0").
void CheckLevelTemplate(int levelNumber, engine::World& world, ValidationReport& report, std::set<std::string>& itemsUsed);

}  // namespace app
