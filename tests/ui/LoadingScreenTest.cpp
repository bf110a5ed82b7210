// The loading screen over the start-up scene's real store, bridge and platform services: the bar's
// timeline, the attribution start at half way, the switch to the main scene, the collection mode,
// and the scene loader on its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/LevelDataManager.h"
#include "engine/content/LaterAssets.h"
#include "engine/content/SceneManager.h"
#include "engine/content/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/ProcessState.h"
#include "tests/bridge/BridgeTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/GlyphCollection.h"
#include "ui/LoadPanel.h"
#include "ui/LoadSceneManager.h"
#include "ui/RegisterUiComponents.h"

namespace {

using quorvin::LoadPanel;
using quorvin::LoadSceneManager;

// At the bar's 0.5 per second, one such frame adds 1/120, so 60 frames make half and 120 make a
// full bar.
constexpr float kFrame = 1.0f / 60.0f;

class LoadingScreenTest : public bridge_test::BridgeTest {
protected:
    // The component types are registered before any template naming them is built. The order of
    // the list gives the scene indexes: Boot is 0 and Game is 1. The world owns the scene manager,
    // and `scenes` only points to it.
    LoadingScreenTest() {
        quorvin::RegisterUiComponents();
        tw.WriteFile("Scenes/Boot.json", R"({"name": "Boot"})");
        tw.WriteFile("Scenes/Game.json", R"({"name": "Game", "children": [{"name": "GameMarker"}]})");
        scenes = &tw.world().AddSystem(
            std::make_unique<engine::SceneManager>(tw.world(), std::vector<std::string>{"Scenes/Boot", "Scenes/Game"}));
    }

    // The store and bridge with their services, then the loading screen as the start-up scene lays it out.
    void Boot(bool collectionMode = false, bool waitsForLaterAssets = false) {
        InstallServices();
        // A debug build, so that the collection mode's log lines are written.
        BuildScene(bridge_test::On(engine::RuntimePlatform::Desktop, false, collectionMode));
        std::string json = ui_test::ReadFixture("ui/loading_screen.json");
        if (collectionMode) {
            // The fixture's text is edited before parsing, so the key must match it to the letter.
            // If it is not found, find gives npos and replace throws std::out_of_range, which
            // fails the test at once.
            const std::string key = R"("type": "LoadPanel",)";
            json.replace(json.find(key), key.size(), key + R"( "isNeedGetChineseWord": true,)");
        }
        if (waitsForLaterAssets) {
            // The key ends with the brace that closes its component, so the added text becomes a
            // further component in the same list.
            const std::string key = R"("text_pro": "LoadingCanvas/Percent"})";
            json.replace(json.find(key), key.size(), key + R"(, {"type": "LaterAssetsWait"})");
        }
        auto parsed = engine::Template::Parse(json, "loading_screen.json");
        // An ASSERT in a helper returns from the helper only. After a failure here the calling
        // test still runs on, without a loading screen.
        ASSERT_TRUE(parsed) << parsed.error();
        auto roots = engine::InstantiateRoots(*parsed.value(), tw.world());
        ASSERT_TRUE(roots) << roots.error();
    }

    // Steps one frame at a time, each with the fixed frame time, so that frame counts in the tests
    // turn directly into bar progress.
    void StepFrames(int count) {
        for (int i = 0; i < count; ++i) tw.Step(1, kFrame);
    }

    [[nodiscard]] LoadPanel* panel() const { return LoadPanel::Instance(); }
    // "(gone)" once the loading screen has left with its scene.
    [[nodiscard]] std::string Label() {
        const auto* text = tw.Get<engine::Text>("LoadingCanvas/Percent");
        return text != nullptr ? text->text() : "(gone)";
    }
    // Returns -1 once the image is gone, a value that no real fill has.
    [[nodiscard]] float Fill() {
        const auto* image = tw.Get<engine::Image>("LoadingCanvas/BarBg/BarFill");
        return image != nullptr ? image->fillAmount() : -1.0f;
    }
    // Frames stepped until the label reads `wanted`, at most `limit`; 0 when it never did.
    int StepUntilLabel(const std::string& wanted, int limit) {
        // Counting starts at 1, which leaves 0 free to mean that the label never appeared.
        for (int frame = 1; frame <= limit; ++frame) {
            StepFrames(1);
            if (Label() == wanted) return frame;
        }
        return 0;
    }
    // Counts the "init" records in the attribution log. A second start would therefore show as 2,
    // where a plain flag would hide it.
    [[nodiscard]] std::size_t AttributionStarts() { return Where("attribution.jsonl", "event", "init").size(); }

    engine::SceneManager* scenes = nullptr;
};

TEST_F(LoadingScreenTest, FillsInTwoSecondsStartingAttributionAtHalfThenSwitchesToTheMainScene) {
    Boot();
    StepFrames(1);  // the first frame runs every Start; the bar then begins to move
    EXPECT_EQ(Label(), "0%");
    EXPECT_FLOAT_EQ(Fill(), panel()->currentProgressValue);

    // 0.5 per second at 60 frames per second: half way after about 60 frames.
    const int half = StepUntilLabel("50%", 80);
    // The range leaves room for rounding: adding 1/120 sixty times in floats may land just under
    // or over one half, and that moves the label by a frame.
    EXPECT_GE(half, 58);
    EXPECT_LE(half, 61);
    EXPECT_EQ(AttributionStarts(), 1U);
    EXPECT_TRUE(panel()->isNeedUpdateProgress);

    // The bar fills after about 120 frames, and the switch comes at the end of that same frame: the
    // loading screen goes, the loader and the store stay.
    int full = 0;
    // Goes on from the half-way frame, so `full` counts only the second half and the sum of both
    // is the whole run. The limit of 80 stops the loop if the switch never comes.
    for (int frame = 1; frame <= 80 && scenes->activeSceneIndex() != LoadPanel::kMainSceneIndex; ++frame) {
        StepFrames(1);
        full = frame;
    }
    ASSERT_EQ(scenes->activeSceneIndex(), LoadPanel::kMainSceneIndex) << "the main scene was never loaded";
    EXPECT_GE(half + full, 118);
    EXPECT_LE(half + full, 122);
    EXPECT_NE(tw.Find("GameMarker"), nullptr);
    EXPECT_EQ(tw.Find("LoadingCanvas"), nullptr);
    EXPECT_EQ(LoadPanel::Instance(), nullptr);
    ASSERT_NE(LoadSceneManager::Instance(), nullptr);
    // The loader must outlive the screen that asked for the switch, and it must already report
    // index 1 as the active scene.
    EXPECT_TRUE(LoadSceneManager::Instance()->JudgeIsMainScene(1));
    EXPECT_NE(quorvin::GameData::Instance(), nullptr);
    EXPECT_EQ(AttributionStarts(), 1U);
}

TEST_F(LoadingScreenTest, NinetyNinePointNinePercentReadsNinetyNineUntilTheBarIsClamped) {
    Boot();
    StepFrames(1);
    // With the speed at zero the bar stands still just below the end, so the label can be read at
    // a value the normal run would step over.
    panel()->currentProgressValue = 0.999f;
    panel()->currentAddSpeed = 0.0f;
    StepFrames(3);
    EXPECT_EQ(Label(), "99%");
    EXPECT_FLOAT_EQ(Fill(), 0.999f);
    EXPECT_TRUE(panel()->isNeedUpdateProgress);

    // Held at the end (as in the collection mode) so that the full bar can be read.
    panel()->isCanChangeScene = false;
    // One frame adds 0.5/60, about 0.0083, which takes 0.999 past 1. The fill must then read
    // exactly 1.
    panel()->currentAddSpeed = 0.5f;
    StepFrames(1);
    EXPECT_EQ(Label(), "100%");
    EXPECT_FLOAT_EQ(Fill(), 1.0f);

    struct Case {
        float progress;
        const char* label;
    };
    // Percentages are cut off, not rounded: 0.0099 is 0.99 percent and reads 0%, and 0.9999 is
    // 99.99 percent and reads 99%. Only a full bar reads 100%.
    for (const Case& c : {Case{0.0f, "0%"}, Case{0.0099f, "0%"}, Case{0.5f, "50%"}, Case{0.999f, "99%"},
                          Case{0.9999f, "99%"}, Case{1.0f, "100%"}}) {
        EXPECT_EQ(LoadPanel::ProgressLabel(c.progress), c.label) << c.progress;
    }
}

TEST_F(LoadingScreenTest, AFrameThatJumpsPastTheEndStillStartsAttributionOnce) {
    Boot();
    StepFrames(1);
    // A single frame of 2.5 s adds 1.25, so the half-way mark and the end are crossed in the same
    // update. The attribution start must not be skipped then, nor happen twice.
    tw.Step(1, 2.5f);
    EXPECT_EQ(scenes->activeSceneIndex(), 1);
    EXPECT_EQ(AttributionStarts(), 1U);
}

TEST_F(LoadingScreenTest, CollectionModeWithNoLevelsLogsTheBaseCharactersAndHoldsAtFullWithAttribution) {
    // The empty level list has to be on disk before Boot builds the store that reads it.
    tw.WriteFile("Config/LevelIDData.xml", R"(<LevelIDDatas></LevelIDDatas>)");
    Boot(/*collectionMode=*/true);
    StepFrames(1);
    ASSERT_EQ(quorvin::GameData::Instance()->allNum(), 0);
    // The base text holds no character twice, so all of it is listed, in its order.
    EXPECT_TRUE(Logged("length:24"));
    EXPECT_TRUE(Logged(std::string(quorvin::kGlyphBaseText)));

    // Three seconds are well past the two the bar needs, so a switch would have happened by now if
    // the mode allowed one.
    StepFrames(60 * 3);
    EXPECT_EQ(Label(), "100%");
    EXPECT_TRUE(panel()->isNeedUpdateProgress) << "the collection mode keeps setting the label";
    // The fixture builds the loading screen directly and loads no scene through the manager, so -1
    // means that no switch was ever made.
    EXPECT_EQ(scenes->activeSceneIndex(), -1);
    EXPECT_NE(tw.Find("LoadingCanvas"), nullptr);
    EXPECT_EQ(AttributionStarts(), 1U);
}

TEST(GlyphCollectionTest, ListsEachCharacterOnceInOrderOfFirstAppearance) {
    struct Case {
        const char* text;
        int length;
        const char* characters;
    };
    // Characters are counted, not bytes: the emoji takes four bytes in UTF-8 but adds one to the
    // length. The space counts as a character too, so "关卡关 卡!" gives four.
    for (const Case& c : {Case{"", 0, ""}, Case{"aabba", 2, "ab"}, Case{"关卡关 卡!", 4, "关卡 !"},
                          Case{"😀a😀", 2, "😀a"}}) {
        const quorvin::GlyphList glyphs = quorvin::DistinctCharacters(c.text);
        EXPECT_EQ(glyphs.length, c.length) << c.text;
        EXPECT_EQ(glyphs.characters, c.characters) << c.text;
        EXPECT_EQ(glyphs.LengthLine(), "length:" + std::to_string(c.length));
        EXPECT_TRUE(glyphs.malformedAt.empty());
    }
    // The literal is split because a hex escape takes every hex digit after it, and "\xFFb" would
    // be read as one escape. The bytes are a, FF, b, E5, 85: FF is invalid at offset 1, and the
    // cut-off sequence is reported byte by byte at 3 and 4.
    const quorvin::GlyphList broken = quorvin::DistinctCharacters("a\xFF" "b\xE5\x85");
    EXPECT_EQ(broken.characters, "ab");
    EXPECT_EQ(broken.malformedAt, (std::vector<std::size_t>{1, 3, 4}));
}

TEST(GlyphCollectionTest, AddsEveryLevelTitleAfterTheBaseTextAndNamesTheLevelsWithoutOne) {
    testing_support::TestWorld tw;
    quorvin::ResetProcessState();
    // Three levels are listed but only two titles are written below, which leaves level 3 as the
    // missing one.
    tw.WriteFile("Config/LevelIDData.xml",
                 R"(<LevelIDDatas><LevelIDData ID="1" Info="4" /><LevelIDData ID="2" Info="9" />)"
                 R"(<LevelIDData ID="3" Info="2" /></LevelIDDatas>)");
    tw.WriteFile("Config/LevelData.xml",
                 R"(<LevelDatas><LevelData ID="1" Info="关卡一" /><LevelData ID="2" Info="Go 游戏!" /></LevelDatas>)");

    const quorvin::GlyphList glyphs = quorvin::CollectGlyphsFromCatalogue();
    // Only four characters are new to the base text: 一 from the first title, then G, the space and
    // ! from the second. The others are already in it, so the length is 24 + 4 = 28.
    EXPECT_EQ(glyphs.characters, std::string(quorvin::kGlyphBaseText) + "一G !");
    EXPECT_EQ(glyphs.LengthLine(), "length:28");
    // Titles go by level number 1 to the count of play positions, so level 3 is asked for and missing.
    EXPECT_EQ(glyphs.missingTitles, std::vector<int>{3});
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "level 3 has no title"));
    quorvin::ResetProcessState();
}

// Tests the loader without the loading screen. Here the first scene is loaded through the manager,
// so the active index starts at 0 and a refused load can be told from a switch.
class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() {
        quorvin::RegisterUiComponents();
        tw.WriteFile("Scenes/Boot.json", R"({"name": "Boot"})");
        tw.WriteFile("Scenes/Game.json", R"({"name": "Game", "children": [{"name": "GameMarker"}]})");
        scenes = &tw.world().AddSystem(
            std::make_unique<engine::SceneManager>(tw.world(), std::vector<std::string>{"Scenes/Boot", "Scenes/Game"}));
        EXPECT_TRUE(scenes->LoadScene(0));
        loader = tw.Build(R"({"name": "Loader", "components": [{"type": "LoadSceneManager"}]})")
                     ->GetComponent<LoadSceneManager>();
        // One step lets the new loader start before a test uses it.
        tw.Step();
    }

    testing_support::TestWorld tw;
    engine::SceneManager* scenes = nullptr;
    LoadSceneManager* loader = nullptr;
};

TEST_F(SceneLoaderTest, LoadsInTheBackgroundReportingProgressAndSurvivesTheSwitch) {
    EXPECT_EQ(LoadSceneManager::Instance(), loader);
    EXPECT_TRUE(loader->JudgeIsMainScene(0));
    loader->LoadEasyScene(1, "unused");
    EXPECT_TRUE(loader->IsLoading());

    // Progress is sampled after every frame, since the stages between start and end last only a
    // few frames and could not be seen afterwards. Six frames are the limit for the whole load.
    std::vector<float> seen;
    for (int i = 0; i < 6 && loader->IsLoading(); ++i) {
        tw.Step();
        seen.push_back(loader->LoadProgress());
    }
    EXPECT_FALSE(loader->IsLoading());
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.front(), 0.0f);
    EXPECT_FLOAT_EQ(loader->LoadProgress(), 1.0f) << "the last value stays once the load is done";
    // This is an exact float comparison, so the loader has to report 0.9f itself and not a
    // computed value close to it.
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0.9f), seen.end()) << "the read-but-not-switched stage shows";
    EXPECT_TRUE(loader->JudgeIsMainScene(1));
    EXPECT_FALSE(loader->JudgeIsMainScene(0));
    EXPECT_NE(tw.Find("GameMarker"), nullptr);
    EXPECT_EQ(LoadSceneManager::Instance(), loader);
}

TEST_F(SceneLoaderTest, AnIndexOutsideTheBuildListIsRefusedAndTheSceneStays) {
    EXPECT_FALSE(loader->LoadSceneDirect(7));
    tw.Step();
    EXPECT_TRUE(loader->JudgeIsMainScene(0));
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "scene index 7 is not in the build list"));

    // The background call gives no result to check here. Its refusal shows in that no load is
    // running two frames later and scene 0 is still active.
    loader->LoadEasyScene(-1, "");
    tw.Step(2);
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_TRUE(loader->JudgeIsMainScene(0));
}

TEST(SceneLoaderSingletonTest, ATestLoaderGoesWithItsSceneAndClearsTheInstance) {
    quorvin::RegisterUiComponents();
    testing_support::TestWorld tw;
    tw.WriteFile("Scenes/Boot.json", R"({"name": "Boot"})");
    tw.WriteFile("Scenes/Game.json", R"({"name": "Game"})");
    auto& scenes = tw.world().AddSystem(
        std::make_unique<engine::SceneManager>(tw.world(), std::vector<std::string>{"Scenes/Boot", "Scenes/Game"}));
    // With isTest set the loader is not kept across the switch, unlike the loader in the tests
    // above. Instance() must then give null and not a pointer to the destroyed component.
    ASSERT_NE(tw.Build(R"({"name": "Loader", "components": [{"type": "LoadSceneManager", "isTest": true}]})"), nullptr);
    tw.Step();
    ASSERT_NE(LoadSceneManager::Instance(), nullptr);
    EXPECT_TRUE(LoadSceneManager::Instance()->LoadSceneDirect(1));
    tw.Step();
    EXPECT_EQ(scenes.activeSceneIndex(), 1);
    EXPECT_EQ(LoadSceneManager::Instance(), nullptr);
}

// Assets still on their way when the bar fills hold it at 100% until they arrive; assets that arrive
// in time, or that no scene awaits, leave the bar's timing as it is.
struct LaterAssetsCase {
    const char* what;
    bool awaited;
    int arrivesAtFrame;  // 0: never during the bar
    // The first and last frame, both included, at which the switch to the main scene may come.
    int switchFrom, switchTo;
};

class LoadingScreenLaterAssetsTest : public LoadingScreenTest, public ::testing::WithParamInterface<LaterAssetsCase> {
protected:
    // The expected assets are static state that outlives a test, so without the reset one case's
    // pending assets could hold up the next case's bar.
    ~LoadingScreenLaterAssetsTest() override { engine::LaterAssets::Reset(); }
};

TEST_P(LoadingScreenLaterAssetsTest, TheMainSceneWaitsForAwaitedAssetsOnlyWhenTheyAreLate) {
    const LaterAssetsCase& c = GetParam();
    // Announced before the screen is built, so the assets are already pending when the bar begins
    // to move.
    engine::LaterAssets::Expect("rest", {"Prefab/Level/Level_1.json"}, c.awaited);
    Boot(false, true);
    int frame = 0;
    while (frame < 300 && scenes->activeSceneIndex() != LoadPanel::kMainSceneIndex) {
        StepFrames(1);
        ++frame;
        // The arrival is reported after the frame was stepped, so the screen can first react to it
        // in the next frame.
        if (frame == c.arrivesAtFrame) engine::LaterAssets::Arrived("rest");
        // Applies to the late case alone. Frame 150 lies after the bar has filled, at about 120,
        // and before the arrival at 200.
        if (frame == 150 && c.arrivesAtFrame > 150) {
            EXPECT_EQ(Label(), "100%") << "the bar keeps its pace while it waits";
            EXPECT_NE(scenes->activeSceneIndex(), LoadPanel::kMainSceneIndex);
        }
    }
    EXPECT_GE(frame, c.switchFrom);
    EXPECT_LE(frame, c.switchTo);
}

// Late assets move the switch from about frame 120 to the frame of their arrival. The other two
// cases keep the usual 118 to 122. The text becomes part of the test's name, so it may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LoadingScreenLaterAssetsTest,
                         ::testing::Values(LaterAssetsCase{"late_awaited", true, 200, 200, 202},
                                           LaterAssetsCase{"in_time_awaited", true, 60, 118, 122},
                                           LaterAssetsCase{"never_not_awaited", false, 0, 118, 122}),
                         [](const auto& param) { return std::string(param.param.what); });

}  // namespace
