#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/FaultyVfs.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

using prefs_test::RawDb;
using prefs_test::ScopedFaultyVfs;
using prefs_test::TempDir;
using prefs_test::VfsFault;

const char* const kRows = "SELECT key || '=' || value FROM prefs ORDER BY key";

// A disk that fills up while playing and is freed again: the win written meanwhile is named
// unsaved with the real cause and lands at the retry, the data dir untouched.
TEST(PrefsUnsaved, FullDiskKeepsTheWriteUntilThereIsRoomAgain) {
    TempDir dir;
    ScopedLogCapture log;
    const ScopedFaultyVfs vfs(VfsFault::None);
    {
        auto prefs = Prefs::Open(dir.path());
        ASSERT_NE(prefs, nullptr);
        ASSERT_TRUE(prefs->SetString("GameMainData", "6/1050/0/29/0"));

        ScopedFaultyVfs::Set(VfsFault::FullDisk);
        EXPECT_FALSE(prefs->SetString("GameMainData", "7/1250/0/29/0"));
        EXPECT_TRUE(prefs->HasUnsaved());
        EXPECT_NE(prefs->UnsavedReason().find("the disk is full"), std::string::npos) << prefs->UnsavedReason();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the disk is full"));
        EXPECT_FALSE(prefs->RetryUnsaved());
        EXPECT_EQ(prefs->GetString("GameMainData"), "7/1250/0/29/0");

        ScopedFaultyVfs::Set(VfsFault::None);
        EXPECT_TRUE(prefs->RetryUnsaved());
        EXPECT_FALSE(prefs->HasUnsaved());
        EXPECT_TRUE(prefs->UnsavedReason().empty());
    }
    EXPECT_EQ(RawDb(dir.path() / Prefs::kFileName).Rows(kRows), std::vector<std::string>{"GameMainData=7/1250/0/29/0"});
}

// The data dir removed while playing: the cause says so, and the retry rebuilds the store at the
// same place with every entry it held, the kept write included.
TEST(PrefsUnsaved, RemovedDataDirIsNamedAndRebuiltWithEverything) {
    TempDir root;
    ScopedLogCapture log;
    const std::filesystem::path dir = root.path() / "data";
    auto prefs = Prefs::Open(dir);
    ASSERT_NE(prefs, nullptr);
    ASSERT_TRUE(prefs->SetString("Music", "1/1/1"));
    ASSERT_TRUE(prefs->SetString("GameMainData", "6/1050/0/29/0"));

    std::filesystem::remove_all(dir);
    EXPECT_FALSE(prefs->SetString("GameMainData", "7/1250/0/29/0"));
    EXPECT_NE(prefs->UnsavedReason().find("the data dir " + dir.string() + " was removed"), std::string::npos)
        << prefs->UnsavedReason();

    EXPECT_TRUE(prefs->RetryUnsaved());
    EXPECT_FALSE(prefs->HasUnsaved());
    EXPECT_EQ(RawDb(dir / Prefs::kFileName).Rows(kRows),
              (std::vector<std::string>{"GameMainData=7/1250/0/29/0", "Music=1/1/1"}));
    // The rebuilt store takes the next write at once.
    EXPECT_TRUE(prefs->SetInt("LevelID", 8));
}

// The store is made anew only once its new dir is claimed (the game's lock taken again): a refused
// claim keeps the writes unsaved, with why, and writes no new file.
TEST(PrefsUnsaved, RemovedDataDirIsRebuiltOnlyOnceItsClaimHolds) {
    TempDir root;
    ScopedLogCapture log;
    const std::filesystem::path dir = root.path() / "data";
    auto prefs = Prefs::Open(dir);
    ASSERT_NE(prefs, nullptr);
    bool claimHolds = false;
    int claims = 0;
    prefs->SetRebuildClaim([&](std::string& why) {
        ++claims;
        if (!claimHolds) why = "data dir " + dir.string() + " is in use by process 99";
        return claimHolds;
    });
    ASSERT_TRUE(prefs->SetString("GameMainData", "6/1050/0/29/0"));
    EXPECT_EQ(claims, 0);

    std::filesystem::remove_all(dir);
    EXPECT_FALSE(prefs->SetString("GameMainData", "7/1250/0/29/0"));
    EXPECT_FALSE(prefs->RetryUnsaved());
    EXPECT_EQ(claims, 1);
    EXPECT_NE(prefs->UnsavedReason().find("is in use by process 99"), std::string::npos) << prefs->UnsavedReason();
    EXPECT_FALSE(std::filesystem::exists(dir / Prefs::kFileName));

    claimHolds = true;
    EXPECT_TRUE(prefs->RetryUnsaved());
    EXPECT_EQ(RawDb(dir / Prefs::kFileName).Rows(kRows), std::vector<std::string>{"GameMainData=7/1250/0/29/0"});
}

}  // namespace
}  // namespace engine
