// A long --input script is read as it plays: the game's memory does not grow with the script.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

extern char** environ;

namespace {

// Runs the game headless on `script` and answers its peak resident memory in KiB (-1 if it failed).
long PeakKibibytes(const std::filesystem::path& script, const std::filesystem::path& dataDir) {
    std::vector<std::string> args = {QUORVIN_EXECUTABLE, "--headless", "--frames", "2",     "--input",
                                     script.string(),    "--data-dir", dataDir.string(), "--log-level", "off"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

TEST(InputMemory, APeakThatDoesNotGrowWithTheScript) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine, so the peak says nothing here";
#endif
    testing_support::TempDir dir;
    const std::filesystem::path shortScript = dir.path() / "short.jsonl";
    const std::filesystem::path longScript = dir.path() / "long.jsonl";
    std::ofstream(shortScript) << "{\"t\": 100.0, \"type\": \"down\", \"x\": 540, \"y\": 1500}\n";
    {
        // About 24 MB of drags, all due long after the two frames the run plays.
        std::ofstream out(longScript);
        out.setf(std::ios::fixed);
        out.precision(4);
        out << "{\"t\": 100.0, \"type\": \"down\", \"x\": 540, \"y\": 1500}\n";
        for (int i = 1; i <= 440000; ++i)
            out << "{\"t\": " << 100.0 + i * 1e-4 << ", \"type\": \"drag\", \"x\": " << 540 + i % 200
                << ", \"y\": 1500}\n";
    }
    ASSERT_GT(std::filesystem::file_size(longScript), 20u << 20);

    const long base = PeakKibibytes(shortScript, dir.path() / "short-data");
    const long withLong = PeakKibibytes(longScript, dir.path() / "long-data");
    ASSERT_GT(base, 0) << "the short run failed";
    ASSERT_GT(withLong, 0) << "the long run failed";
    // Holding the script whole (text, lines and events) would add several times its 24 MB.
    EXPECT_LT(withLong - base, 8 * 1024) << "peak " << withLong << " KiB against " << base << " KiB";
}

}  // namespace
