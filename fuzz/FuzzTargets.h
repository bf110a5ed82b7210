#pragma once
// One function per loader of outside data, called by its libFuzzer harness and by the replay of the
// inputs found so far (tests/fuzz), so that both exercise the same calls. Each returns false only for
// a fault the loader must never show (the harness traps on it); a refused input is not a fault.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/input/InputScript.h"
#include "data/LevelDataManager.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonData.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"

namespace fuzz_targets {

// Scenes and prefabs; the caller registers the component types first.
inline bool ParseTemplate(std::string_view bytes) {
    static_cast<void>(engine::Template::ParseQuiet(bytes, "fuzz.json"));
    return true;
}

inline bool ParseSkeleton(std::string_view bytes) {
    std::string error;
    static_cast<void>(engine::SkeletonData::Parse(bytes, "fuzz.json", error));
    return true;
}

inline bool ParseAnimator(std::string_view bytes) {
    std::string error;
    static_cast<void>(engine::AnimatorController::Parse(bytes, "fuzz.json", error));
    return true;
}

inline bool ReadAudioHeader(std::string_view bytes) {
    std::string error;
    std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
    static_cast<void>(engine::AudioClip::FromBytes(std::move(file), "fuzz", error));
    return true;
}

inline bool ParseInputScript(std::string_view bytes) {
    app::InputScript script;
    std::string error;
    static_cast<void>(app::InputScript::Parse(std::string(bytes), "fuzz.jsonl", script, error));
    return true;
}

// The path rule, then the lookup under the resource root: whatever the rule refuses is never found,
// and nothing found lies outside the root.
inline bool LookUpResourcePath(std::string_view path) {
    const bool safe = engine::Resources::IsSafePath(path);
    std::string error;
    const auto found = engine::Resources::FindFile(path, {".json", ".xml", ".wav"}, error);
    if (!found) return true;
    const std::string root = engine::Resources::Root().lexically_normal().string();
    return safe && found->lexically_normal().string().rfind(root, 0) == 0;
}

// The level catalogue, read as the game reads it: the input becomes Config/LevelIDData.xml under the
// resource root.
inline bool LoadCatalogue(std::string_view bytes) {
    const std::filesystem::path config = engine::Resources::Root() / "Config";
    std::filesystem::create_directories(config);
    {
        std::ofstream out(config / "LevelIDData.xml", std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    quorvin::LevelDataManager catalogue;
    quorvin::LevelDataManager::Table table;
    catalogue.LoadLevelData("LevelIDData", "LevelIDDatas", "LevelIDData", table);
    return true;
}

}  // namespace fuzz_targets
