#pragma once
// A test world for the game flow: an in-memory preferences store, a catalogue of level templates
// made from one fixture, the start-up objects (store, bridge with analytics, audio) and a main
// scene with the flow, the HUD and the verdict effects. The analytics record is read back from the
// platform services' data dir.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "animation/EffectController.h"
#include "bridge/AndroidPermissionMgr.h"
#include "bridge/GameBridge.h"
#include "bridge/PlatformServices.h"
#include "data/DataManager.h"
#include "data/DebugTool.h"
#include "data/GameData.h"
#include "engine/core/Node.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "flow/GameComponents.h"
#include "flow/GameManager.h"
#include "level/DragCheck.h"
#include "level/LevelMake.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/support/AnalyticsEvents.h"
#include "tests/support/GameTestSetup.h"
#include "tests/support/TestWorld.h"
#include "ui/UISimple.h"

namespace flow_test {

constexpr float kDt = 1.0f / 60.0f;
// Timed steps land on whole frames at 60 fps; half a frame separates "at" from "one frame later".
constexpr double kFrameTol = kDt / 2.0;

inline std::string ReadFixture(const std::string& relative) { return level_test::ReadFixture(relative); }

inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

class FlowTest : public ::testing::Test {
protected:
    FlowTest() {
        testing_support::PrepareGameWorld(tw);
        tw.WriteFile("Animators/Verdict.json",
                     R"({"clips": {"appear": {"curves": [{"property": "scale", "keys": [[0, 0.5], [0.2, 1]]}]}},
                         "triggers": {"tri_rw": "appear", "tri_pro": "appear"}})");
    }
    ~FlowTest() override { testing_support::TearDownGameWorld(tw, kDt); }

    // `count` play positions; position p plays level number `firstNumber` + p − 1, whose template is
    // the level fixture named "Level_<n>", with a title and both option items of pairs 0 and 1.
    void WriteCatalogue(int count, int firstNumber, const std::string& levelFixture = "flow/level.json") {
        std::string ids = "<LevelIDDatas>";
        std::string titles = "<LevelDatas>";
        const std::string level = ReadFixture(levelFixture);
        for (int p = 1; p <= count; ++p) {
            const int n = firstNumber + p - 1;
            const std::string number = std::to_string(n);
            ids += "<LevelIDData ID=\"" + std::to_string(p) + "\" Info=\"" + number + "\" />";
            titles += "<LevelData ID=\"" + number + "\" Info=\"Title " + number + "\" />";
            WriteLevel(n, level);
            for (int item = 0; item < 4; ++item) {
                const std::string name = "select_" + number + "_" + std::to_string(item);
                tw.WriteFile("Prefab/Select/" + name + ".json",
                             R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Text", "text": ")" +
                                 name + R"("}]})");
            }
        }
        tw.WriteFile("Config/LevelIDData.xml", ids + "</LevelIDDatas>");
        tw.WriteFile("Config/LevelData.xml", titles + "</LevelDatas>");
        tw.WriteFile("Config/LevelData_CN.xml", "<LevelDatas></LevelDatas>");
    }
    void WriteLevel(int number, const std::string& levelJson) {
        tw.WriteFile("Prefab/Level/Level_" + std::to_string(number) + ".json",
                     Replace(levelJson, "\"Level_X\"", "\"Level_" + std::to_string(number) + "\""));
    }

    // The platform services, the start-up objects with the progress `levelId` already saved, then
    // one frame so that the store counts the catalogue.
    void Boot(int levelId, const std::string& storeFields = "") {
        quorvin::PlatformServicesConfig config;
        config.dataDir = dataDir.path();
        config.appVersion = "test";
        std::string error;
        services = quorvin::PlatformServices::Install(tw.world(), std::move(config), error);
        if (services == nullptr) throw std::runtime_error(error);
        engine::PlayerPrefs::Get().SetString("GameMainData", std::to_string(levelId) + "/0/0/0/0");
        std::string startup = ReadFixture("flow/startup.json");
        if (!storeFields.empty()) startup = Replace(startup, "\"RV_cd_time\": 30", "\"RV_cd_time\": 30" + storeFields);
        if (tw.Build(startup) == nullptr) throw std::runtime_error("the start-up fixture did not build");
        tw.Step(1, kDt);
    }
    // The main scene's objects; `flowFields` adds GameManager editor values. The flow starts at the
    // next frame.
    void BuildMain(const std::string& flowFields = "", std::function<void(engine::Node&)> beforeStart = {}) {
        std::string main = ReadFixture("flow/main.json");
        if (!flowFields.empty()) main = Replace(main, "\"sp_bg\": \"Background\"", "\"sp_bg\": \"Background\"" + flowFields);
        engine::Node* root = tw.Build(main);
        if (root == nullptr) throw std::runtime_error("the main fixture did not build");
        if (beforeStart) beforeStart(*root);
        tw.Step(1, kDt);
    }

    [[nodiscard]] quorvin::GameManager& flow() { return *quorvin::GameManager::Instance(); }
    [[nodiscard]] quorvin::GameData& data() { return *quorvin::GameData::Instance(); }
    [[nodiscard]] quorvin::UISimple& hud() { return *quorvin::UISimple::Instance(); }
    [[nodiscard]] quorvin::LevelMake& level() { return *flow().currentLevelMake; }
    [[nodiscard]] engine::Camera& camera() { return *flow().camera; }
    [[nodiscard]] engine::Node& parent() { return *tw.Find("Main/LevelParent"); }
    [[nodiscard]] engine::Node* Node(const std::string& path) { return tw.Find("Main/" + path); }
    [[nodiscard]] bool Active(const std::string& path) {
        engine::Node* n = Node(path);
        return n != nullptr && n->activeSelf();
    }

    // The custom events the analytics service recorded, as (name, level) pairs.
    [[nodiscard]] testing_support::AnalyticsEventList Events() {
        return testing_support::AnalyticsEvents(*services, dataDir.path());
    }

    // Steps until `done`, at most `seconds`; the time it took since the call, or −1.
    double StepUntil(const std::function<bool()>& done, float seconds) {
        const double start = tw.world().time();
        while (tw.world().time() - start < seconds) {
            if (done()) return tw.world().time() - start;
            tw.Step(1, kDt);
        }
        return done() ? tw.world().time() - start : -1.0;
    }
    void StepSeconds(float seconds) {
        const double start = tw.world().time();
        while (tw.world().time() - start < seconds - 1e-6) tw.Step(1, kDt);
    }

    testing_support::TempDir dataDir;  // first in, last out: the services write into it until they stop
    testing_support::TestWorld tw;
    quorvin::PlatformServices* services = nullptr;
};

inline void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected, const std::string& what,
                       float tol = 1e-3f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tol) << what << "[" << i << "]";
}

}  // namespace flow_test
