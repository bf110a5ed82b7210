// Inputs the fuzzers found (tests/fixtures/fuzz/<loader>/), replayed through the same loaders as in
// fuzz/: each must be turned away or read, never throw or crash (the asan preset checks memory).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "data/LevelDataManager.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonData.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "flow/GameComponents.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Loader = std::function<void(testing_support::TestWorld&, const std::string&)>;

const std::map<std::string, Loader>& Loaders() {
    static const std::map<std::string, Loader> loaders = {
        {"template", [](testing_support::TestWorld&, const std::string& bytes) {
             static_cast<void>(engine::Template::ParseQuiet(bytes, "fuzz.json"));
         }},
        {"skeleton", [](testing_support::TestWorld&, const std::string& bytes) {
             std::string error;
             static_cast<void>(engine::SkeletonData::Parse(bytes, "fuzz.json", error));
         }},
        {"animator", [](testing_support::TestWorld&, const std::string& bytes) {
             std::string error;
             static_cast<void>(engine::AnimatorController::Parse(bytes, "fuzz.json", error));
         }},
        {"audio_header", [](testing_support::TestWorld&, const std::string& bytes) {
             std::string error;
             static_cast<void>(engine::AudioClip::FromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "fuzz", error));
         }},
        {"input_script", [](testing_support::TestWorld&, const std::string& bytes) {
             app::InputScript script;
             std::string error;
             static_cast<void>(app::InputScript::Parse(bytes, "fuzz.jsonl", script, error));
         }},
        {"resource_path", [](testing_support::TestWorld&, const std::string& bytes) {
             std::string error;
             const bool safe = engine::Resources::IsSafePath(bytes);
             const auto found = engine::Resources::FindFile(bytes, {".json"}, error);
             EXPECT_FALSE(!safe && found) << "a refused path was found";
         }},
        {"catalogue", [](testing_support::TestWorld& tw, const std::string& bytes) {
             tw.WriteFile("Config/LevelIDData.xml", bytes);
             quorvin::LevelDataManager catalogue;
             quorvin::LevelDataManager::Table table;
             catalogue.LoadLevelData("LevelIDData", "LevelIDDatas", "LevelIDData", table);
         }},
    };
    return loaders;
}

TEST(FuzzRegression, EveryFoundInputIsHandledWithoutAnExceptionOrACrash) {
    quorvin::RegisterGameComponents();
    const fs::path root = fs::path(QUORVIN_TEST_FIXTURES) / "fuzz";
    ASSERT_TRUE(fs::is_directory(root));
    int replayed = 0;
    for (const auto& folder : fs::directory_iterator(root)) {
        const std::string kind = folder.path().filename().string();
        const auto loader = Loaders().find(kind);
        ASSERT_NE(loader, Loaders().end()) << "no loader for tests/fixtures/fuzz/" << kind;
        for (const auto& file : fs::directory_iterator(folder.path())) {
            SCOPED_TRACE(file.path().string());
            testing_support::TestWorld tw;
            const std::string bytes = testing_support::ReadWholeFile(file.path().string(), "fuzz input");
            EXPECT_NO_THROW(loader->second(tw, bytes));
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}

}  // namespace
