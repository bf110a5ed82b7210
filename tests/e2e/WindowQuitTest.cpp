// A quit request in the window (what closing it or Esc sends) ends the process at once, with the
// ad service still waiting on a load, and the saved data intact. The bound here is generous, for
// loaded CI machines; scripts/measure-quit measures the real time against its 100 ms budget.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "tests/support/TestWorld.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The child's exit status once it has ended, waiting at most `limit`; nullopt while it still runs.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

TEST(WindowQuit, EndsPromptlyWhileAnAdIsLoadingAndKeepsTheSavedData) {
    testing_support::TempDir dir;
    const std::filesystem::path data = dir.path() / "data";
    std::vector<std::string> args = {QUORVIN_EXECUTABLE, "--data-dir", data.string(), "--platform", "android",
                                     "--ads-latency", "600"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::string(*e).rfind("SDL_", 0) != 0) env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Playing: the main scene is up and the ads are still loading (they answer after 600 s).
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    bool playing = false;
    while (!playing && Clock::now() < deadline) {
        playing = ReadAll(data / "quorvin.log").find("scene 1 (Scenes/Main) loaded") != std::string::npos;
        if (!playing) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!playing) kill(pid, SIGKILL);
    ASSERT_TRUE(playing) << ReadAll(data / "quorvin.log");

    // SDL turns the terminate signal into the same quit event as the window's close button.
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const std::optional<int> code = WaitFor(pid, std::chrono::seconds(3));
    if (!code) kill(pid, SIGKILL), (void)WaitFor(pid, std::chrono::seconds(5));
    ASSERT_TRUE(code.has_value()) << "still running 3 s after the quit request";
    EXPECT_EQ(*code, 0);

    const auto prefs = engine::Prefs::Open(data);
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->GetString("GameMainData"), "1/50/0/29/0");
    EXPECT_EQ(prefs->GetString("Music"), "True/True/True");
}

}  // namespace
