#pragma once
// Runs the built quorvin executable as a user would (dummy SDL drivers), capturing its output.
#include <filesystem>
#include <string>

namespace testing_support {

struct RunResult {
    int exitCode = -1;
    std::string stdoutText;
    std::string stderrText;
};

// `args` is passed through the shell as written; stderr goes through a file in `dir`.
[[nodiscard]] RunResult RunQuorvin(const std::string& args, const std::filesystem::path& dir);

// Any shell command line, captured the same way.
[[nodiscard]] RunResult RunCommand(const std::string& line, const std::filesystem::path& dir);

[[nodiscard]] int CountLines(const std::string& text);

}  // namespace testing_support
