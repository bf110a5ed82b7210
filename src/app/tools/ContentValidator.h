#pragma once
// `quorvin --validate`: loads every piece of content the game can reach (the level catalogue and
// titles, each level template and its option items, skeletons, animators, sounds, fonts, scenes) and
// checks what a level must satisfy to be playable, judging each level's answer through the level's
// own release judgement. Faults name the file and the field path:
//   Prefab/Level/Level_3.json: Level_3: LevelMake.transValue_right_success: 12 lies outside 1..11
#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct ContentFault {
    std::string file;   // resource file, relative to the asset root ("Config/LevelIDData.xml")
    std::string field;  // node path and field ("Level_3: LevelMake.offset_right"); may be empty
    std::string problem;
    [[nodiscard]] std::string Line() const;
};

struct ValidationReport {
    std::vector<ContentFault> faults;
    int levels = 0;        // catalogue positions
    int templates = 0;     // level templates checked
    int optionItems = 0;
    int assets = 0;        // skeletons, animators, sounds, fonts, scenes and other templates
    [[nodiscard]] bool clean() const { return faults.empty(); }
    [[nodiscard]] std::string Summary() const;
};

// Checks the content under `assetRoot`. Sets the engine's resource root to it for the duration.
[[nodiscard]] ValidationReport ValidateContent(const std::filesystem::path& assetRoot);
// The checks of one level template and the option items it offers, as ValidateContent makes them.
[[nodiscard]] ValidationReport ValidateLevel(const std::filesystem::path& assetRoot, int levelNumber);

}  // namespace app
