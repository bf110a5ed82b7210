#pragma once
// Shared pieces of the screens' tests: fixtures, and a main scene with the real game flow, a level
// from the catalogue and the HUD of tests/fixtures/ui/hud.json over the start-up objects (store,
// bridge with its platform services, audio).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bridge/AndroidPermissionMgr.h"
#include "bridge/GameBridge.h"
#include "bridge/PlatformServices.h"
#include "data/AudioManager.h"
#include "data/DataManager.h"
#include "data/DebugTool.h"
#include "data/GameData.h"
#include "engine/content/Template.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameComponents.h"
#include "flow/GameManager.h"
#include "level/LevelMake.h"
#include "services/Clock.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/support/AnalyticsEvents.h"
#include "tests/support/GameTestSetup.h"
#include "tests/support/TestWorld.h"
#include "ui/UISimple.h"

namespace ui_test {

// The step of every frame, in seconds: waiting 0.5 s takes about 30 frames.
constexpr float kDt = 1.0f / 60.0f;

using testing_support::ReadAsset;
using testing_support::ReadFixture;



// Replaces the first occurrence only. If `from` is absent, the test is marked as failed but runs
// on with the text unchanged, so a fixture that has drifted shows up by name. The text is taken by
// value, which lets a caller reuse its own copy as a pattern.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) ADD_FAILURE() << "'" << from << "' is not in the text";
    else text.replace(at, from.size(), to);
    return text;
}

// What a UI subtree shows, one line a node: its path, own flag, scale, every graphic's alpha and
// every text. Two equal snapshots: nothing on it changed.
// A subtree named `skip` is left out.
inline std::string UiSnapshot(const engine::Node& node, const std::string& skip = "", const std::string& path = "") {
    if (!skip.empty() && node.name() == skip) return "";
    std::ostringstream out;
    out << path << node.name() << (node.activeSelf() ? " on" : " off") << " scale " << node.localScale().x << ","
        << node.localScale().y;
    for (const auto* graphic : node.GetComponents<engine::Graphic>()) out << " alpha " << graphic->color.a;
    for (const auto* text : node.GetComponents<engine::Text>()) out << " '" << text->text() << "'";
    out << "\n";
    for (const auto& child : node.children()) out << UiSnapshot(*child, skip, path + node.name() + "/");
    return out.str();
}

// Play positions and level numbers are separate: {3, 1} plays level 3 first and level 1 second.
struct Catalogue {
    // Level number of each play position, from position 1.
    std::vector<int> levelNumbers{1};
    // Applies to every level written. True is what the fixture already holds, so only false leads
    // to an edit.
    bool isSelectOrder = true;
};

// What the start-up objects find saved, and where they run.
struct Launch {
    // Saved with the diamonds as the first two fields of the player's record; the defaults give
    // "1/50/0/0/0".
    int levelId = 1;
    int diamonds = 50;
    engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop;
    bool bridgeIsTest = true;                   // simulated advertisements
    std::optional<services::AdSimulation> ads;  // the ad networks' behaviour on a device
};

class HudTest : public ::testing::Test {
protected:
    HudTest() {
        testing_support::PrepareGameWorld(tw);
        tw.WriteFile("Animators/HintPulse.json", ReadAsset("Animators/HintPulse.json"));
        tw.WriteFile("Animators/MarkAppear.json", ReadAsset("Animators/MarkAppear.json"));
        // The labels are drawn (and measured) in the shipped font.
        std::filesystem::create_directories(tw.assets() / "Fonts");
        // A copy: a symlink out of the asset root is refused like a '..' path.
        std::filesystem::copy_file(std::filesystem::path(QUORVIN_SOURCE_ASSETS) / "Fonts/WenQuanYiMicroHei.ttf",
                                   tw.assets() / "Fonts/WenQuanYiMicroHei.ttf");
    }
    ~HudTest() override { testing_support::TearDownGameWorld(tw, kDt); }

    // Every position's level template, title ("Title <n>") and option items: level 1's are the
    // shipped ones, the others name themselves in their label.
    void WriteCatalogue(const Catalogue& catalogue) {
        // The two tables chain together: the first maps a position to a level number, the second a
        // level number to its title. For levelNumbers {3} they hold ID="1" Info="3" and ID="3"
        // Info="Title 3".
        std::string ids = "<LevelIDDatas>";
        std::string titles = "<LevelDatas>";
        std::string level = ReadFixture("ui/level.json");
        if (!catalogue.isSelectOrder) level = Replace(level, "\"isSelectOrder\": true", "\"isSelectOrder\": false");
        for (std::size_t p = 0; p < catalogue.levelNumbers.size(); ++p) {
            const std::string number = std::to_string(catalogue.levelNumbers[p]);
            ids += "<LevelIDData ID=\"" + std::to_string(p + 1) + "\" Info=\"" + number + "\" />";
            titles += "<LevelData ID=\"" + number + "\" Info=\"Title " + number + "\" />";
            // The quotes in the pattern limit the match to the complete name. `level` itself keeps
            // "Level_X", so the next position can be filled in from it too.
            tw.WriteFile("Prefab/Level/Level_" + number + ".json", Replace(level, "\"Level_X\"", "\"Level_" + number + "\""));
            for (int item = 0; item < 4; ++item) {
                const std::string name = "select_" + number + "_" + std::to_string(item);
                const std::string file = "Prefab/Select/" + name + ".json";
                // Only the first two items of level 1 are copied from the shipped assets:
                // select_1_0 is a copy, while select_1_2 is generated below like any other level's
                // items.
                if (number == "1" && item < 2) {
                    tw.WriteFile(file, ReadAsset(file));
                    continue;
                }
                tw.WriteFile(file, R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}],
                    "children": [{"name": "Label", "components": [{"type": "RectTransform"},
                    {"type": "Text", "text": ")" + name + R"(", "color": "#FFFFFF"}]}]})");
            }
        }
        tw.WriteFile("Config/LevelIDData.xml", ids + "</LevelIDDatas>");
        tw.WriteFile("Config/LevelData.xml", titles + "</LevelDatas>");
        tw.WriteFile("Config/LevelData_CN.xml", "<LevelDatas></LevelDatas>");
    }

    // The platform services and the start-up objects with `levelId` and `diamonds` saved; then the
    // main scene (flow, level, verdict effects, HUD), and one frame so that everything has started.
    void Boot() { Boot(Launch{}); }
    void Boot(const Launch& launch) {
        const int levelId = launch.levelId;
        const int diamonds = launch.diamonds;
        const std::optional<services::AdSimulation>& ads = launch.ads;
        // Set before the services are installed and the scenes built, so that both find the chosen
        // platform from the start.
        tw.world().settings().platform = launch.platform;
        quorvin::PlatformServicesConfig config;
        config.dataDir = dataDir.path();
        config.appVersion = "test";
        // The services share the clock that Frame advances, so an advertisement's latency passes
        // in simulated frames, not in real time.
        config.clock = clock;
        config.simulation = ads;
        std::string error;
        services = quorvin::PlatformServices::Install(tw.world(), std::move(config), error);
        // Without services nothing below can work; the exception carries the installer's reason
        // into the test's failure message.
        if (services == nullptr) throw std::runtime_error(error);
        // Written before the Store object is built, so the record is already there when GameData
        // starts.
        engine::PlayerPrefs::Get().SetString("GameMainData",
                                             std::to_string(levelId) + "/" + std::to_string(diamonds) + "/0/0/0");
        Build(R"({"name": "Startup", "children": [
            {"name": "Store", "components": [{"type": "GameData", "isTest": true, "RV_cd_time": 30}]},
            {"name": "Bridge", "components": [
              {"type": "GameBridge", "isTest": )" + std::string(launch.bridgeIsTest ? "true" : "false") + R"(, "sDK_Event": "Bridge/Analytics", "homeScreen_ads": "Bridge/Ads"}],
             "children": [
              {"name": "Analytics", "components": [{"type": "SDK_Event"}, {"type": "SDK_TalkingData"}]},
              {"name": "Ads", "components": [
                {"type": "AdsManager", "banner": "Bridge/Ads", "video": "Bridge/Ads", "intersAds": "Bridge/Ads"},
                {"type": "vidoeScenes"}, {"type": "interstitialScenes"}, {"type": "bannerScenes"}]}]},
            {"name": "Audio", "components": [{"type": "AudioManager", "isTest": true,
              "commonAudioClipList": ["Audio/Click", "Audio/PopSelect", "Audio/Plush", "Audio/SelectRight",
                                      "Audio/SelectWrong", "Audio/PopHand"]}]}]})");
        // Gives the start-up objects a frame of their own before the main scene, which relies on
        // them, is built.
        Frame();
        if (auto* audio = quorvin::AudioManager::Instance()) audio->isCanPlaySound = true;
        // Components refer to nodes by path from a root, such as "Effects/Marks/Right", so
        // renaming a node means changing those strings too. The burst, both verdict marks and the
        // percentage start inactive.
        Build(R"({"name": "Main", "children": [
            {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -20], "components": [
              {"type": "Camera", "orthographicSize": 11}]},
            {"name": "Background", "components": [{"type": "SpriteRenderer", "size": [50, 50]}]},
            {"name": "LevelParent"},
            {"name": "LoadThisLevel", "position": [0, -30, 0]},
            {"name": "LoadNextLevel", "position": [20, 0, 0]},
            {"name": "Flow", "components": [{"type": "GameManager", "levelParentTrans": "LevelParent",
              "levelTrans_loadThisLevel": "LoadThisLevel", "levelTrans_loadNextLevel": "LoadNextLevel",
              "sp_bg": "Background", "effectControl": "Effects"}]},
            {"name": "Effects", "components": [
              {"type": "Canvas", "sortingOrder": 1},
              {"type": "EffectController", "ani_right_wrong": "Effects/Marks", "ani_progress": "Effects/Percent",
               "effect_success": "Effects/Marks/Burst", "trans_right": "Effects/Marks/Right",
               "trans_wrong": "Effects/Marks/Wrong", "text_progress": "Effects/Percent"}], "children": [
              {"name": "Marks", "components": [{"type": "RectTransform"},
                {"type": "Animator", "controller": "Animators/MarkAppear"}], "children": [
                {"name": "Burst", "active": false, "components": [{"type": "RectTransform"}]},
                {"name": "Right", "active": false, "components": [{"type": "RectTransform"}]},
                {"name": "Wrong", "active": false, "components": [{"type": "RectTransform"}]}]},
              {"name": "Percent", "active": false, "components": [{"type": "RectTransform"},
                {"type": "Text", "raycastTarget": false}, {"type": "Animator", "controller": "Animators/MarkAppear"}]}]}]})");
        Build(ReadFixture("ui/hud.json"));
        Frame();
        // The log needs a live AudioManager, which the start-up scene has created by now.
        sounds = std::make_unique<level_test::EffectLog>(*quorvin::AudioManager::Instance());
    }

    // A scene file's roots, as the scene loader creates them.
    void Build(const std::string& json) {
        // Malformed JSON and a scene that cannot be instantiated both end in an exception with the
        // engine's message, so a test never carries on with half a scene.
        auto parsed = engine::Template::Parse(json, "test scene");
        if (!parsed) throw std::runtime_error(parsed.error());
        auto roots = engine::InstantiateRoots(*parsed.value(), tw.world());
        if (!roots) throw std::runtime_error(roots.error());
    }

    // The order matters: the clock moves first, the services finish the work they have, and only
    // then does the world step. Results therefore arrive in the same frame on each run, whatever
    // the speed of background work.
    void Frame() {
        clock->Advance(kDt);
        if (services != nullptr) services->WaitIdle();
        tw.Step(1, kDt);
    }
    // Counts world time in whole frames, so the wait may overrun by part of a frame. The 1e-6
    // slack in the loop keeps a rounding error from adding a frame: a sum of 0.4999999 already
    // counts as 0.5. Zero runs no frame.
    void Seconds(float seconds) {
        const double start = tw.world().time();
        while (tw.world().time() - start < seconds - 1e-6) Frame();
    }
    // Start, then the 0.5 s camera move: the selection phase is open.
    void OpenSelection() {
        hud().OnClickBtn(2);
        // The 0.05 s beyond the camera move is three frames of margin.
        Seconds(0.55f);
    }

    // The centre of a UI node's rectangle, in canvas units.
    [[nodiscard]] engine::Vec2 CanvasPoint(const std::string& path) {
        return engine::Canvas::PointOn(Node(path), engine::Vec2(0.5f)).value();
    }
    // A press and a release on the node, delivered in one frame.
    void Tap(const std::string& path) {
        // The press is sent to a position, not to the node itself, so the router decides what it
        // hits, as with a real touch. The position is taken before the frame runs; a node still
        // moving is tapped where it stands now.
        const engine::Vec2 at = CanvasPoint(path);
        engine::InputRouter& router = engine::InputRouter::For(tw.world());
        router.Push({engine::PointerPhase::Down, 0, at});
        router.Push({engine::PointerPhase::Up, 0, at});
        // A tap therefore costs one kDt of game time, which counts in tests that add up durations.
        Frame();
    }

    [[nodiscard]] engine::Node& Node(const std::string& path) {
        engine::Node* n = tw.Find(path);
        // A mistyped path fails with its name instead of a null dereference.
        if (n == nullptr) throw std::runtime_error("no node " + path);
        return *n;
    }
    [[nodiscard]] quorvin::UISimple& hud() { return *quorvin::UISimple::Instance(); }
    // The HUD as the player sees it, without the first-play guide's layer, which animates on its own.
    [[nodiscard]] std::string HudSnapshot() { return UiSnapshot(Node("HUD"), "GuideLayer"); }
    [[nodiscard]] quorvin::GameManager& flow() { return *quorvin::GameManager::Instance(); }
    [[nodiscard]] quorvin::GameData& data() { return *quorvin::GameData::Instance(); }
    // Looked up through the flow on each call, so it follows a change of level; a reference kept
    // across such a change would still mean the old one.
    [[nodiscard]] quorvin::LevelMake& level() { return *flow().currentLevelMake; }
    [[nodiscard]] std::vector<std::string> Sounds() { return sounds->Take(); }

    // The analytics events recorded, as (name, level parameter) pairs.
    [[nodiscard]] testing_support::AnalyticsEventList Events() {
        // Reads through the services and their data directory, so Boot must have run.
        return testing_support::AnalyticsEvents(*services, dataDir.path());
    }

    testing_support::TempDir dataDir;  // first in, last out: the services write into it until they stop
    testing_support::TestWorld tw;
    // Shared because the services' configuration receives it as well; the fixture keeps its own
    // handle to advance it.
    std::shared_ptr<services::ManualClock> clock = std::make_shared<services::ManualClock>();
    // Null until Boot has installed the services, which is why Frame checks it. The fixture only
    // borrows the pointer and does not delete it.
    quorvin::PlatformServices* services = nullptr;
    // Created at the end of Boot, since it is built on the AudioManager; Sounds must not be called
    // earlier.
    std::unique_ptr<level_test::EffectLog> sounds;
};

}  // namespace ui_test
