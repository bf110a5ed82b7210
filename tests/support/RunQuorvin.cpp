/*
 * Runs shell command lines and gathers exit code, stdout and stderr. RunQuorvin only builds a line
 * for RunCommand, which reads stdout through a pipe and stderr from a file once the command has
 * ended.
 */
#include "tests/support/RunQuorvin.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace testing_support {

RunResult RunQuorvin(const std::string& args, const std::filesystem::path& dir) {
    return RunCommand(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + QUORVIN_EXECUTABLE + "' " + args, dir);
}

RunResult RunCommand(const std::string& line, const std::filesystem::path& dir) {
    const std::filesystem::path err = dir / "stderr.txt";
    const std::string command = line + " 2>'" + err.string() + "'";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    // The result still holds exit code -1 and empty texts here.
    if (pipe == nullptr) return r;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.stdoutText.append(buffer.data(), n);
    // Stdout has been drained by now, so the command cannot be stuck on a full pipe while pclose
    // waits.
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* f = std::fopen(err.string().c_str(), "r")) {
        while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) r.stderrText.append(buffer.data(), n);
        std::fclose(f);
    }
    return r;
}

int CountLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    return lines;
}

}  // namespace testing_support
