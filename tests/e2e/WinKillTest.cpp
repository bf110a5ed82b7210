// A win killed at any moment: a child process plays the shipped first level to a success and is
// SIGKILLed a chosen number of frames after the release, while the reward flies and the next level
// comes in. What the store holds afterwards must be the progress before the win or after it with
// exactly one reward, never the diamonds without the level.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <stdexcept>
#include <string>

#include "bridge/PlatformServices.h"
#include "data/GameData.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameComponents.h"
#include "flow/GameManager.h"
#include "flow/ProcessState.h"
#include "level/DragCheck.h"
#include "level/LevelMake.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kBeforeWin = "1/50/0/29/0";
constexpr const char* kAfterWin = "2/250/0/29/0";

// The whole game in this process, saving to `dataDir`, played through the UI as in the game loop test.
class ChildGame {
public:
    explicit ChildGame(const std::filesystem::path& dataDir) {
        quorvin::ResetProcessState();
        engine::PlayerPrefs::Install(engine::Prefs::Open(dataDir));
        quorvin::PlatformServicesConfig config;
        config.dataDir = dataDir;
        config.appVersion = "kill";
        std::string error;
        if (quorvin::PlatformServices::Install(world_, std::move(config), error) == nullptr) Fail(error);
        (void)engine::InputRouter::For(world_);
    }

    // Boots, starts the level, picks the right item and releases the bar at its answer.
    void PlayToTheRelease() {
        std::string error;
        if (!quorvin::BootGame(world_, error)) Fail(error);
        auto* scenes = world_.GetSystem<engine::SceneManager>();
        Steps(180);
        if (scenes->activeSceneIndex() != 1) Fail("the loading screen never switched");
        Steps(72);
        Tap("HUD/StartBtn");
        Steps(60);
        Tap("HUD/Select_0");
        Steps(42);
        auto* bar = Find("HUD/DragBar/BarHandle").GetComponent<quorvin::DragCheck>();
        const quorvin::LevelMake& level = *quorvin::GameManager::Instance()->currentLevelMake;
        const float target = (level.transValue_right_success - level.transValue_right_min) / level.transDistance_right;
        Drag((target - bar->GetProgress()) * bar->barLength);
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) world_.Step(kDt);
    }

    [[noreturn]] static void Fail(const std::string& why) {
        std::fprintf(stderr, "child: %s\n", why.c_str());
        _exit(3);
    }

private:
    engine::Node& Find(const std::string& path) {
        const std::size_t slash = path.find('/');
        engine::Node* root = world_.FindRoot(path.substr(0, slash));
        engine::Node* node = root != nullptr && slash != std::string::npos ? root->Find(path.substr(slash + 1)) : root;
        if (node == nullptr) Fail("no node " + path);
        return *node;
    }
    engine::Vec2 ScreenPoint(const std::string& path) {
        engine::Node& node = Find(path);
        engine::Vec3 corners[4];
        node.GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        const engine::Vec4 p = engine::Canvas::Of(node)->WorldToCanvas() * engine::Vec4((corners[0] + corners[2]) * 0.5f, 1.0f);
        return {p.x, p.y};
    }
    void Push(engine::PointerPhase phase, engine::Vec2 at) {
        engine::InputRouter::For(world_).Push({phase, 0, at});
        world_.Step(kDt);
    }
    void Tap(const std::string& path) {
        const engine::Vec2 at = ScreenPoint(path);
        Push(engine::PointerPhase::Down, at);
        Push(engine::PointerPhase::Up, at);
    }
    void Drag(float dx) {
        engine::Vec2 at = ScreenPoint("HUD/DragBar/BarHandle");
        Push(engine::PointerPhase::Down, at);
        for (int i = 0; i < 10; ++i) {
            at.x += dx / 10;
            Push(engine::PointerPhase::Drag, at);
        }
        Push(engine::PointerPhase::Up, at);
    }

    testing_support::ScopedResourceRoot assetRoot_{QUORVIN_SOURCE_ASSETS};
    engine::World world_;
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

}  // namespace
