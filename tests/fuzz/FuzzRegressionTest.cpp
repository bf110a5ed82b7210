// Inputs the fuzzers found (tests/fixtures/fuzz/<loader>/), replayed through the same loaders as in
// fuzz/: each must be turned away or read, never throw or crash (the asan preset checks memory).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "flow/GameComponents.h"
#include "fuzz/FuzzTargets.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Target = bool (*)(std::string_view);

// Folder names under tests/fixtures/fuzz, the harness names without "fuzz_".
const std::map<std::string, Target>& Targets() {
    static const std::map<std::string, Target> targets = {
        {"template", fuzz_targets::ParseTemplate},
        {"skeleton", fuzz_targets::ParseSkeleton},
        {"animator", fuzz_targets::ParseAnimator},
        {"audio_header", fuzz_targets::ReadAudioHeader},
        {"input_script", fuzz_targets::ParseInputScript},
        {"resource_path", fuzz_targets::LookUpResourcePath},
        {"catalogue", fuzz_targets::LoadCatalogue},
    };
    return targets;
}

TEST(FuzzRegression, EveryFoundInputIsHandledWithoutAnExceptionOrACrash) {
    quorvin::RegisterGameComponents();
    const fs::path root = fs::path(QUORVIN_TEST_FIXTURES) / "fuzz";
    ASSERT_TRUE(fs::is_directory(root));
    int replayed = 0;
    for (const auto& folder : fs::directory_iterator(root)) {
        const std::string kind = folder.path().filename().string();
        const auto target = Targets().find(kind);
        ASSERT_NE(target, Targets().end()) << "no loader for tests/fixtures/fuzz/" << kind;
        for (const auto& file : fs::directory_iterator(folder.path())) {
            SCOPED_TRACE(file.path().string());
            testing_support::TestWorld tw;  // a fresh resource root: the catalogue is written into it
            const std::string bytes = testing_support::ReadWholeFile(file.path().string(), "fuzz input");
            bool handled = false;
            EXPECT_NO_THROW(handled = target->second(bytes));
            EXPECT_TRUE(handled) << "the harness would trap on this input";
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}

}  // namespace
