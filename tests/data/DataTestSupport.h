#pragma once
// A test world for the data systems: an in-memory preferences store, a fresh level catalogue,
// a small catalogue in the test's resource root, and the game data store built from JSON.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "data/DataManager.h"
#include "data/DebugTool.h"
#include "data/GameData.h"
#include "data/RegisterDataComponents.h"
#include "engine/builtin/RegisterEngineComponents.h"
#include "engine/prefs/PlayerPrefs.h"
#include "flow/ProcessState.h"
#include "tests/support/TestWorld.h"

namespace data_test {

// Three play positions naming levels 3, 1 and 2, with titles for all three.
inline constexpr std::string_view kLevelIds = R"(<?xml version="1.0" encoding="utf-8"?>
<LevelIDDatas>
  <LevelIDData ID="1" Info="3" />
  <LevelIDData ID="2" Info="1" />
  <LevelIDData ID="3" Info="2" />
</LevelIDDatas>
)";
inline constexpr std::string_view kTitles = R"(<LevelDatas>
  <LevelData ID="1" Info="One" />
  <LevelData ID="2" Info="Two" />
  <LevelData ID="3" Info="Three" />
</LevelDatas>
)";
inline constexpr std::string_view kTitlesCn = R"(<LevelDatas>
  <LevelData ID="1" Info="一" />
  <LevelData ID="4" Info="四" />
</LevelDatas>
)";

class DataTest : public ::testing::Test {
protected:
    DataTest() {
        quorvin::ResetProcessState();
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        engine::RegisterEngineComponents();
        quorvin::RegisterDataComponents();
    }
    ~DataTest() override {
        tw.world().DestroyAll();
        quorvin::ResetProcessState();
    }

    void WriteCatalogue() {
        tw.WriteFile("Config/LevelIDData.xml", kLevelIds);
        tw.WriteFile("Config/LevelData.xml", kTitles);
        tw.WriteFile("Config/LevelData_CN.xml", kTitlesCn);
    }

    // The store as the start-up scene makes it; `fields` adds editor values (R"(, "isDebugVersion": true)").
    quorvin::GameData& CreateStore(std::string_view fields = "", bool isTest = true) {
        const std::string json = std::string(R"({"name": "Store", "components": [{"type": "GameData", "isTest": )") +
                                 (isTest ? "true" : "false") + std::string(fields) + "}]}";
        engine::Node* node = tw.Build(json);
        if (node == nullptr || node->GetComponent<quorvin::GameData>() == nullptr) {
            throw std::runtime_error("the store did not build");
        }
        return *node->GetComponent<quorvin::GameData>();
    }

    [[nodiscard]] static engine::Prefs& prefs() { return engine::PlayerPrefs::Get(); }
    [[nodiscard]] bool LoggedError(std::string_view text) { return tw.logs().Contains(engine::LogLevel::Error, text); }
    // A record whose whole message is `text`: for the fixed messages players' logs are searched for.
    [[nodiscard]] bool LoggedExactly(engine::LogLevel level, std::string_view text) {
        for (const engine::LogRecord& record : tw.logs().Records()) {
            if (record.level == level && record.message == text) return true;
        }
        return false;
    }

    testing_support::TestWorld tw;
};

}  // namespace data_test
