// A win killed at any moment: a child process plays the shipped first level to a success and is
// SIGKILLed a chosen number of frames after the release, while the reward flies and the next level
// comes in. What the store holds afterwards must be the progress before the win or after it with
// exactly one reward, never the diamonds without the level.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "data/GameData.h"
#include "engine/prefs/Prefs.h"
#include "level/LevelMake.h"
#include "tests/support/ShippedGame.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr const char* kBeforeWin = "1/50/0/29/0";
constexpr const char* kAfterWin = "2/250/0/29/0";

// The whole game in this process, saving to `dataDir`, played through the UI. A failure ends the
// child with exit 3, since a forked test must not return into the test runner.
class ChildGame {
public:
    explicit ChildGame(const std::filesystem::path& dataDir) {
        try {
            game_.emplace(std::nullopt, dataDir);
        } catch (const std::exception& error) {
            Fail(error.what());
        }
    }

    // Boots, starts the level, picks the right item and releases the bar at its answer.
    void PlayToTheRelease() {
        try {
            std::string error;
            if (!game_->Boot(error)) Fail(error);
            game_->Tap("HUD/StartBtn");
            Steps(60);
            game_->Tap("HUD/Select_0");
            Steps(42);
            const quorvin::LevelMake& level = game_->level();
            game_->DragBarTo((level.transValue_right_success - level.transValue_right_min) / level.transDistance_right);
        } catch (const std::exception& error) {
            Fail(error.what());
        }
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) game_->world().Step(testing_support::ShippedGame::kDt);
    }

    [[noreturn]] static void Fail(const std::string& why) {
        std::fprintf(stderr, "child: %s\n", why.c_str());
        _exit(3);
    }

private:
    std::optional<testing_support::ShippedGame> game_;
};

// Runs the game in a child that kills itself `framesAfterRelease` frames after the release, or
// finishes the win and exits 0 when that is negative. Returns the saved "GameMainData".
std::string KilledAt(int framesAfterRelease) {
    testing_support::TempDir dir;
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ChildGame game(dir.path());
        game.PlayToTheRelease();
        if (framesAfterRelease < 0) {
            game.Steps(600);
            if (quorvin::GameData::Instance()->LevelID() != 2) ChildGame::Fail("the win never advanced the level");
            _exit(0);
        }
        game.Steps(framesAfterRelease);
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const bool expected = framesAfterRelease < 0 ? WIFEXITED(status) && WEXITSTATUS(status) == 0
                                                 : WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(expected) << "child status " << status << " at frame " << framesAfterRelease;
    auto prefs = engine::Prefs::Open(dir.path());
    return prefs != nullptr ? prefs->GetString("GameMainData") : "(no store)";
}

TEST(WinKill, AKillAtAnyFrameOfAWinSavesTheProgressBeforeOrAfterItWhole) {
    ASSERT_EQ(KilledAt(-1), kAfterWin) << "a win played to its end";
    std::set<std::string> seen;
    // From the release past the next level's entry (about four seconds), every other frame.
    for (int frames = 0; frames <= 300; frames += 2) {
        const std::string saved = KilledAt(frames);
        EXPECT_TRUE(saved == kBeforeWin || saved == kAfterWin) << "killed " << frames << " frames after the release: "
                                                               << saved;
        seen.insert(saved);
    }
    EXPECT_EQ(seen.count(kBeforeWin), 1u) << "the kills started too late to see the state before the win";
    EXPECT_EQ(seen.count(kAfterWin), 1u) << "the kills ended too early to see the state after the win";
}

// The children above never run a destructor: a game given its data dir must make no temporary dir
// of its own, or every run leaves one per child behind.
TEST(WinKill, AGameGivenItsDataDirMakesNoTemporaryDir) {
    testing_support::TempDir data;
    testing_support::TempDir tmp;
    const char* previous = std::getenv("TMPDIR");
    const std::string restore = previous != nullptr ? previous : "";
    setenv("TMPDIR", tmp.path().c_str(), 1);
    {
        testing_support::ShippedGame game(std::nullopt, data.path());
        EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
    }
    if (previous != nullptr) {
        setenv("TMPDIR", restore.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}

}  // namespace
