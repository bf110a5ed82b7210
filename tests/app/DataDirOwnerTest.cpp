// One game per data dir: a second one stops before touching the dir, and names who holds it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/DirLock.h"
#include "tests/support/RunQuorvin.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::RunQuorvin;
using testing_support::RunResult;

// The order of directory entries is unspecified, so comparing the whole list is sound just for a
// directory expected to hold at most one entry.
[[nodiscard]] std::vector<std::string> Entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
}

// The test process itself takes the lock, so the holder that the refused run must name is this
// process's own id.
TEST(DataDirOwner, SecondProcessStopsBeforeReadingOrWritingAndNamesTheHolder) {
    testing_support::TempDir dir;
    const std::filesystem::path data = dir.path() / "data";
    std::filesystem::create_directories(data);
    std::string error;
    auto held = engine::platform::DirLock::Acquire(data, error);
    ASSERT_NE(held, nullptr) << error;

    // Both runs use the same arguments, so the lock is the one thing that differs between refusal
    // and success. The quotes keep a path with spaces in one piece.
    const std::string args = "--headless --frames 3 --log-level warning --data-dir '" + data.string() + "'";
    const RunResult refused = RunQuorvin(args, dir.path());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(testing_support::CountLines(refused.stderrText), 1) << refused.stderrText;
    EXPECT_NE(refused.stderrText.find("data dir " + data.string() + " is in use by process " +
                                      std::to_string(::getpid())),
              std::string::npos)
        << refused.stderrText;
    // The lock file alone may be there: any other entry would mean the refused run had written
    // before it stopped.
    EXPECT_EQ(Entries(data), std::vector<std::string>{engine::platform::DirLock::kFileName});

    // Released (as the system does when the holder dies), the dir is free again.
    held.reset();
    const RunResult ran = RunQuorvin(args, dir.path());
    EXPECT_EQ(ran.exitCode, 0) << ran.stderrText;
    // Shows that an accepted run does write its preferences here, which gives the earlier check of
    // the directory its meaning.
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite3"));
}

}  // namespace
