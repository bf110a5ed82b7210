// The data dir's lock follows the dir when it is removed and made anew while the game plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/DirOwner.h"
#include "tests/support/TestWorld.h"

namespace engine::platform {
namespace {

TEST(DirOwner, ReclaimTakesTheNewDirOrNamesWhoHoldsIt) {
    testing_support::TempDir root;
    const std::filesystem::path dir = root.path() / "data";
    std::filesystem::create_directories(dir);
    std::string error;
    const auto owner = DirOwner::Claim(dir, error);
    ASSERT_NE(owner, nullptr) << error;

    // Removed and made anew: nothing guards the new dir until the owner claims it again.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        auto intruder = DirLock::Acquire(dir, error);
        ASSERT_NE(intruder, nullptr) << error;
        EXPECT_FALSE(owner->Reclaim(error));
        EXPECT_NE(error.find("data dir " + dir.string() + " is in use by process " + std::to_string(::getpid())),
                  std::string::npos)
            << error;
    }
    ASSERT_TRUE(owner->Reclaim(error)) << error;
    EXPECT_EQ(DirLock::Acquire(dir, error), nullptr);
    EXPECT_NE(error.find("is in use"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::platform
