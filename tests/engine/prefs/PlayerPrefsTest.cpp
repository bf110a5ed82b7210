/*
 * Checks the process-wide access point to the preferences store: what it returns when nothing was
 * installed, and how installing and resetting change it. The fixture captures the log, so the
 * tests can also tell whether a fallback was announced.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    // The installed store outlives a single test, so it is cleared on both sides to keep one
    // test's store out of the next.
    void SetUp() override { PlayerPrefs::Reset(); }
    void TearDown() override { PlayerPrefs::Reset(); }

    ScopedLogCapture log_;
};

TEST_F(PlayerPrefsTest, WithoutAHostGetFallsBackToOneInMemoryStoreAndWarnsOnce) {
    EXPECT_FALSE(PlayerPrefs::IsInstalled());
    ASSERT_TRUE(PlayerPrefs::Get().SetInt("ReYun", 1));
    EXPECT_EQ(PlayerPrefs::Get().GetInt("ReYun"), 1);
    // The first Get installed the fallback itself, which is why the second one finds the value and
    // adds no warning.
    EXPECT_TRUE(PlayerPrefs::IsInstalled());
    EXPECT_TRUE(PlayerPrefs::Get().File().empty());
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "no preferences store installed"));
}

TEST_F(PlayerPrefsTest, GetReturnsTheInstalledStore) {
    prefs_test::TempDir dir;
    PlayerPrefs::Install(Prefs::Open(dir.path()));
    ASSERT_TRUE(PlayerPrefs::Get().SetString("GameMainData", "5/0/0/29/0"));
    EXPECT_EQ(PlayerPrefs::Get().File(), dir.path() / "prefs.sqlite3");

    // Installing another store replaces the first, which closes with its data on disk.
    PlayerPrefs::Install(Prefs::OpenInMemory());
    EXPECT_EQ(PlayerPrefs::Get().GetString("GameMainData"), "");
    // Opening the same directory again shows that the replaced store had written its data.
    PlayerPrefs::Install(Prefs::Open(dir.path()));
    EXPECT_EQ(PlayerPrefs::Get().GetString("GameMainData"), "5/0/0/29/0");

    PlayerPrefs::Reset();
    EXPECT_FALSE(PlayerPrefs::IsInstalled());
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace engine
