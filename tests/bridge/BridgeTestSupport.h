#pragma once
// A start-up scene for the bridge tests: the game data store, the bridge with its analytics
// facade and ad adapter, and (optionally) the platform services with a manual ad clock that
// moves with the world's fixed frame time. Every thread violation is recorded and fails the test
// unless the test expects it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/AdsManager.h"
#include "bridge/AndroidPermissionMgr.h"
#include "bridge/GameBridge.h"
#include "bridge/MainThread.h"
#include "bridge/PlatformServices.h"
#include "bridge/RegisterBridgeComponents.h"
#include "bridge/SDK_Event.h"
#include "bridge/bannerScenes.h"
#include "data/DataManager.h"
#include "data/DebugTool.h"
#include "data/GameData.h"
#include "data/RegisterDataComponents.h"
#include "engine/prefs/PlayerPrefs.h"
#include "flow/ProcessState.h"
#include "services/AdService.h"
#include "services/AnalyticsService.h"
#include "services/AttributionService.h"
#include "services/Clock.h"
#include "tests/support/TestWorld.h"

namespace bridge_test {

using quorvin::CallBackType;
using engine::RuntimePlatform;

struct Scene {
    RuntimePlatform platform = RuntimePlatform::Desktop;
    bool isTest = false;          // GameBridge.isTest
    bool isDebugVersion = false;  // GameData.isDebugVersion
    std::string bridgeFields;     // more GameBridge fields: ", \"channelIndex\": 3"
    std::string storeFields;      // more GameData fields
};

inline Scene On(RuntimePlatform platform, bool isTest = false, bool isDebugVersion = false) {
    Scene scene;
    scene.platform = platform;
    scene.isTest = isTest;
    scene.isDebugVersion = isDebugVersion;
    return scene;
}

// Shorter ads than the real 15 s, so that a fixed-step test stays quick.
inline services::AdSimulation QuickAds() {
    services::AdSimulation sim;
    sim.latencySeconds = 0.5;
    sim.adLengthSeconds = 2.0;
    sim.networkFirmIds = {15};
    sim.seed = 7;
    return sim;
}

class BridgeTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.1f;

    BridgeTest() {
        quorvin::ResetProcessState();
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        quorvin::RegisterDataComponents();
        quorvin::RegisterBridgeComponents();
        tw.WriteFile("Config/LevelIDData.xml",
                     R"(<LevelIDDatas><LevelIDData ID="1" Info="1" /><LevelIDData ID="2" Info="2" /></LevelIDDatas>)");
        tw.WriteFile("Config/LevelData.xml", R"(<LevelDatas><LevelData ID="1" Info="One" /></LevelDatas>)");
        tw.WriteFile("Config/LevelData_CN.xml", R"(<LevelDatas><LevelData ID="1" Info="一" /></LevelDatas>)");
        previousHandler_ = quorvin::SetThreadViolationHandler([this](std::string_view entry) {
            std::lock_guard lock(violationMutex_);
            violations_.emplace_back(entry);
        });
    }

    ~BridgeTest() override {
        tw.world().DestroyAll();
        // The services stop (and stop calling back) before anything they reach goes.
        tw.world().Step(kDt);
        quorvin::SetThreadViolationHandler(previousHandler_);
        for (const std::string& entry : Violations()) ADD_FAILURE() << entry << " was reached off the main thread";
        quorvin::ResetProcessState();
    }

    // The platform services in this test's data dir; call before BuildScene.
    quorvin::PlatformServices& InstallServices(services::AdSimulation sim = QuickAds(),
                                               quorvin::PlatformServicesConfig config = {}) {
        config.dataDir = dataDir.path();
        config.appVersion = "9.8.7";
        config.clock = clock;
        config.simulation = sim;
        std::string error;
        services = quorvin::PlatformServices::Install(tw.world(), std::move(config), error);
        if (services == nullptr) throw std::runtime_error(error);
        return *services;
    }

    // Builds the start-up scene and runs its first frame (every Start).
    void BuildScene(const Scene& scene = {}) {
        tw.world().settings().platform = scene.platform;
        const std::string json = R"({"name": "Startup", "children": [
            {"name": "Store", "components": [{"type": "GameData", "isTest": true, "RV_cd_time": 30,
              "isDebugVersion": )" + std::string(scene.isDebugVersion ? "true" : "false") +
                                 scene.storeFields + R"(}]},
            {"name": "Bridge", "components": [{"type": "GameBridge", "isTest": )" +
                                 std::string(scene.isTest ? "true" : "false") +
                                 R"(, "sDK_Event": "Bridge/Analytics", "homeScreen_ads": "Bridge/Ads")" +
                                 scene.bridgeFields + R"(}],
             "children": [
               {"name": "Analytics", "components": [{"type": "SDK_Event"}, {"type": "SDK_TalkingData"}]},
               {"name": "Ads", "components": [
                 {"type": "AdsManager", "banner": "Bridge/Ads", "video": "Bridge/Ads", "intersAds": "Bridge/Ads"},
                 {"type": "vidoeScenes"}, {"type": "interstitialScenes"}, {"type": "bannerScenes"}]}]}]})";
        if (tw.Build(json) == nullptr) throw std::runtime_error("the start-up scene did not build");
        Frames(1);
    }

    // What a HUD would do: listen to the bridge and note each kind, checking the thread.
    void Listen() {
        subscription = bridge().CallBackEvent.Subscribe([this](CallBackType type, const std::string& info) {
            EXPECT_TRUE(tw.world().IsMainThread());
            EXPECT_EQ(info, "");
            events.push_back(type);
        });
    }

    // One fixed frame: the ad clock moves with the world, the services finish what is due,
    // then the world drains what they posted.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(kDt);
            if (services != nullptr) services->WaitIdle();
            tw.Step(1, kDt);
        }
    }

    // Steps until `done` holds, for at most `maxFrames`; false when it never did.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 400) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    [[nodiscard]] std::vector<std::string> Violations() {
        std::lock_guard lock(violationMutex_);
        return violations_;
    }
    void ForgetViolations() {
        std::lock_guard lock(violationMutex_);
        violations_.clear();
    }

    [[nodiscard]] quorvin::GameBridge& bridge() { return *tw.Get<quorvin::GameBridge>("Startup/Bridge"); }
    [[nodiscard]] quorvin::GameData& data() { return *tw.Get<quorvin::GameData>("Startup/Store"); }
    [[nodiscard]] quorvin::AdsManager& ads() { return *tw.Get<quorvin::AdsManager>("Startup/Bridge/Ads"); }
    [[nodiscard]] quorvin::bannerScenes& banner() { return *tw.Get<quorvin::bannerScenes>("Startup/Bridge/Ads"); }
    [[nodiscard]] bool Logged(std::string_view text) { return tw.logs().Contains(engine::LogLevel::Info, text); }

    // The records a service wrote, once its worker is done.
    [[nodiscard]] std::vector<nlohmann::json> Records(const char* file) {
        services->WaitIdle();
        std::vector<nlohmann::json> lines;
        std::ifstream in(dataDir.path() / file);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    [[nodiscard]] std::vector<nlohmann::json> Where(const char* file, const char* key, const char* value) {
        std::vector<nlohmann::json> out;
        for (nlohmann::json& line : Records(file)) {
            if (line.contains(key) && line[key] == value) out.push_back(std::move(line));
        }
        return out;
    }

    testing_support::TempDir dataDir;  // first in, last out: the services write into it until they stop
    testing_support::TestWorld tw;
    std::shared_ptr<services::ManualClock> clock = std::make_shared<services::ManualClock>();
    quorvin::PlatformServices* services = nullptr;
    std::vector<CallBackType> events;
    quorvin::Subscription subscription;

private:
    quorvin::ThreadViolationHandler previousHandler_;
    std::mutex violationMutex_;
    std::vector<std::string> violations_;
};

}  // namespace bridge_test
