// scripts/test's summary names each failed test with its first failed check, from ctest's log:
// a failed expectation by file, line and message, a crash as a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/RunQuorvin.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(TestFailuresScript, NamesEachFailedTestWithItsFirstFailureLine) {
    testing_support::TempDir dir;
    const std::filesystem::path root = std::filesystem::path(QUORVIN_SOURCE_ASSETS).parent_path();
    const testing_support::RunResult r = testing_support::RunCommand(
        "bash -c 'source \"" + (root / "scripts/lib/test-failures.sh").string() +
            "\"; test_failures=(); failed_logs=(); collect_test_failures release \"" QUORVIN_TEST_FIXTURES
            "/scripts/ctest-failed.log\"; printf \"%s\\n\" \"${test_failures[@]}\" \"${failed_logs[@]}\"'",
        dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.stdoutText,
              "release|Foo.Bar|/home/dev/quorvin/tests/FooTest.cpp:42: Expected equality of these values: / a / Which is: 1 / b\n"
              "release|Foo.Crash|no failed check printed: it crashed or timed out (see the log)\n"
              "build/test-logs/ctest-release.log\n");
}

}  // namespace
