// The level lifecycle: which template the progress plays, debug mode, the first "Level_start",
// the entering and selection phases, choosing an option and the interstitial gate.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "level/DragCheck.h"
#include "tests/flow/FlowTestSupport.h"

namespace {

using flow_test::ExpectNear;
using flow_test::FlowTest;
using flow_test::kDt;
using flow_test::kFrameTol;

// A saved progress and the template expected on screen for it. The two differ because progress
// keeps counting past the end of the catalogue while play positions repeat.
struct Resolution {
    int levelId;
    const char* level;
};

class LevelResolutionTest : public FlowTest, public ::testing::WithParamInterface<Resolution> {};

// Sixteen play positions naming levels 101 to 116.
TEST_P(LevelResolutionTest, TheProgressPicksThePlayPositionsTemplateAndFramesItBeforeStart) {
    // The catalogue has to be on disk before Boot, whose single frame is when the store counts it;
    // a count taken earlier would leave no positions to wrap around.
    WriteCatalogue(16, 101);
    Boot(GetParam().levelId);
    BuildMain();
    ASSERT_EQ(parent().childCount(), 1u);
    EXPECT_EQ(parent().child(0)->name(), GetParam().level);
    EXPECT_EQ(flow().CurrentLevelRoot(), parent().child(0));
    EXPECT_EQ(&level().node(), parent().child(0));
    ExpectNear(camera().node().position(), {0, 1, -20}, "before-start camera");
    EXPECT_FLOAT_EQ(camera().orthographicSize, 12.0f);
    const engine::Color bg = tw.Get<engine::SpriteRenderer>("Main/Background")->color();
    // 0x99 is 153, so the expected blue is 153 / 255 = 0.6. BuildMain has stepped one frame by
    // now, so a gradual fade towards the colour would fail here.
    EXPECT_NEAR(bg.b, 0x99 / 255.0f, 1e-3f) << "the background takes the level's colour at once";
    EXPECT_TRUE(level().isInitComplete);
}

// With 16 positions, progress 17 gives (17 - 1) % 16 + 1 = 1, hence Level_101, and 32 gives 16,
// hence Level_116. Zero and negative progress must fall back to position 1: wrapping -4 backwards
// would give position 12 instead.
INSTANTIATE_TEST_SUITE_P(Ids, LevelResolutionTest,
                         ::testing::Values(Resolution{1, "Level_101"}, Resolution{16, "Level_116"},
                                           Resolution{17, "Level_101"}, Resolution{32, "Level_116"},
                                           Resolution{33, "Level_101"}, Resolution{0, "Level_101"},
                                           Resolution{-4, "Level_101"}));

TEST_F(FlowTest, IncompleteContentIsNamedAndLeavesNoLevel) {
    WriteCatalogue(2, 7);
    // Replaces the id table WriteCatalogue has just written, so it must come after that call and
    // before Boot. Progress 2 then selects the entry whose number cannot be read.
    tw.WriteFile("Config/LevelIDData.xml",
                 R"(<LevelIDDatas><LevelIDData ID="1" Info="7" /><LevelIDData ID="2" Info="x9" /></LevelIDDatas>)");
    Boot(2);
    BuildMain();
    EXPECT_EQ(parent().childCount(), 0u);
    EXPECT_EQ(flow().currentLevelMake, nullptr);
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "'x9' is not a decimal level number"));
    flow().EnterGameFromBeforeGame();
    // 40 frames are about 0.67 s, past the 0.5 s after which entering would open the selection, so
    // a delayed step that needs a level would also have run by now.
    tw.Step(40, kDt);
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "no level is in play"));
}

// A GameManager alone in the world, without HUD, camera or level parent: each absent reference may
// cost a warning, but the level must still be playable to its end.
TEST_F(FlowTest, ASceneWithoutItsReferencesNamesThemAndStillStarts) {
    WriteCatalogue(1, 7);
    Boot(1);
    engine::Node* bare = tw.Build(R"({"name": "Bare", "components": [{"type": "GameManager"}]})");
    ASSERT_NE(bare, nullptr);
    tw.Step(1, kDt);
    for (const char* field : {"levelParentTrans", "effectControl", "levelTrans_loadThisLevel", "levelTrans_loadNextLevel",
                              "sp_bg"}) {
        // The expected text joins the node's name and the field's name, so a log line that names
        // the field without its object does not pass.
        EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Warning, std::string("GameManager on 'Bare': ") + field)) << field;
    }
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "no main camera"));
    ASSERT_NE(flow().currentLevelMake, nullptr) << "the level is still made, as a root";
    // The same route a player takes: choose the right option, release the bar at 0.6, then wait
    // for the change of level. Progress going from 1 to 2 shows that the missing references did
    // not stop the chain.
    flow().OnSelectRight(true, 0.5f);
    level().OnDragOver(0.6f);
    StepSeconds(3.0f);
    EXPECT_EQ(data().LevelID(), 2);
}

// A template that is missing or has no LevelMake at its root leaves no level behind.
struct BrokenTemplate {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores,
    // and must differ between rows.
    const char* label;
    const char* json;  // null: no file
    const char* logged;
};

class BrokenTemplateTest : public FlowTest, public ::testing::WithParamInterface<BrokenTemplate> {};

TEST_P(BrokenTemplateTest, IsLoggedWithItsNameAndLeavesNoLevel) {
    WriteCatalogue(1, 7);
    if (GetParam().json == nullptr) {
        // WriteCatalogue also writes the template of every position, so the missing case has to
        // delete the file again, before the flow asks for it.
        std::filesystem::remove(tw.assets() / "Prefab/Level/Level_7.json");
    } else {
        // WriteLevel swaps the quoted "Level_X" for "Level_7", which is why the expected message
        // speaks of Level_7 although the row's JSON does not.
        WriteLevel(7, GetParam().json);
    }
    Boot(1);
    BuildMain();
    EXPECT_EQ(parent().childCount(), 0u);
    EXPECT_EQ(flow().currentLevelMake, nullptr);
    EXPECT_EQ(flow().CurrentLevelRoot(), nullptr);
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, GetParam().logged)) << GetParam().logged;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BrokenTemplateTest,
    ::testing::Values(BrokenTemplate{"Missing", nullptr, "Prefab/Level/Level_7"},
                      BrokenTemplate{"NoLevelMake", R"({"name": "Level_X", "components": []})",
                                     "Level_7.json: the root of Level_7 has no LevelMake"}),
    [](const ::testing::TestParamInfo<BrokenTemplate>& p) { return std::string(p.param.label); });

// The saved progress is 2 and the forced one 5, so the checks can tell which of them won. The
// level placed in the scene is used first, and the catalogue takes over once it is completed.
TEST_F(FlowTest, DebugModePlaysThePlacedLevelWithTheForcedProgressThenGoesOnFromTheCatalogue) {
    WriteCatalogue(8, 11);
    Boot(2);
    // The callback runs after the scene is built but before its first frame, so the placed level
    // is already under LevelParent when the flow starts. The assertion inside leaves just the
    // callback, not the test.
    BuildMain(R"(, "isDebug": true, "debugLevelId": 5)", [this](engine::Node& main) {
        engine::Node* placed = tw.Build(flow_test::Replace(flow_test::ReadFixture("flow/level.json"), "Level_X", "Placed"),
                                        main.Find("LevelParent"));
        ASSERT_NE(placed, nullptr);
    });
    EXPECT_EQ(data().LevelID(), 5);
    EXPECT_EQ(engine::PlayerPrefs::Get().GetString("GameMainData").substr(0, 2), "5/") << "the forced progress is saved";
    // A single child means that the catalogue's own level for position 5 was not made beside the
    // placed one.
    ASSERT_EQ(parent().childCount(), 1u);
    EXPECT_EQ(level().node().name(), "Placed");

    flow().OnSelectRight(true, 0.5f);
    level().OnDragOver(0.6f);
    StepSeconds(2.5f);
    EXPECT_EQ(data().LevelID(), 6);
    ASSERT_EQ(parent().childCount(), 1u);
    // Numbering starts at 11, so position 6 is 11 + 6 - 1 = 16. The child count of one above also
    // shows that the placed level is gone.
    EXPECT_EQ(parent().child(0)->name(), "Level_16") << "position 6 of the catalogue";
}

// Progress 17 plays template Level_101, yet the event must carry the progress, padded to five
// digits, and not the template's number.
TEST_F(FlowTest, TheFirstLevelStartIsSentOneSecondAfterTheLevelWithTheLevelIdThenTheBannerIsAsked) {
    WriteCatalogue(16, 101);
    Boot(17);
    BuildMain();
    const double shown = tw.world().time();
    const double sent = StepUntil([this] { return !Events().empty(); }, 2.0f);
    ASSERT_GE(sent, 0.0) << "no event was recorded";
    // Time is counted from the end of BuildMain's frame. The half-frame tolerance, 1/120 s,
    // rejects an event sent one frame early or late.
    EXPECT_NEAR(tw.world().time() - shown, 1.0, kFrameTol);
    // Comparing the whole list also proves that nothing else was recorded before or together with
    // this event.
    EXPECT_EQ(Events(), (std::vector<std::pair<std::string, std::string>>{{"Level_start", "00017"}}));
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Info, "show banner"));
}

TEST_F(FlowTest, EnteringMovesTheCameraThenOpensTheSelectionHalfASecondLater) {
    WriteCatalogue(3, 4);
    Boot(2);
    BuildMain();
    // Checked before entering, because otherwise StepUntil below would return 0 at once and the
    // delay would go unmeasured.
    ASSERT_FALSE(Active("LevelParent/Level_5/TargetA"));

    flow().EnterGameFromBeforeGame();
    // Position 2 of a catalogue starting at 4 is Level_5. StepUntil tests the condition before
    // every step, so the result is the time of the first frame with the target active, 30 frames
    // after the call.
    const double opened = StepUntil([this] { return Active("LevelParent/Level_5/TargetA"); }, 1.0f);
    EXPECT_NEAR(opened, 0.5, kFrameTol);
    ExpectNear(camera().node().position(), {0, 2, -20}, "enter-game camera");
    EXPECT_NEAR(camera().orthographicSize, 10.0f, 1e-3f);
    EXPECT_TRUE(Active("LevelParent/Level_5/TargetB"));
    // The HUD has the level's pair in the level's order and the bar drives this level.
    engine::Node* slot0 = Node("Hud/Select_0");
    engine::Node* slot1 = Node("Hud/Select_1");
    ASSERT_EQ(slot0->childCount(), 1u);
    ASSERT_EQ(slot1->childCount(), 1u);
    EXPECT_EQ(slot0->child(0)->name(), "select_5_0");
    EXPECT_EQ(slot1->child(0)->name(), "select_5_1");
    EXPECT_TRUE(hud().tittle_text->node().activeSelf());
    // Compares addresses: a bar still bound to another level, even one with equal values, would
    // fail.
    EXPECT_EQ(hud().dragCheck->levelMake, &level());
}

TEST_F(FlowTest, ChoosingAnOptionFramesItsStageAndReturnsTheBarsStartingValue) {
    WriteCatalogue(1, 1);
    Boot(1);
    BuildMain();
    EXPECT_FLOAT_EQ(flow().OnSelectRight(true, 0.5f), 0.2f);  // (2 - 0) / 10
    StepSeconds(0.5f);
    ExpectNear(camera().node().position(), {1, 0, -20}, "right-option camera");
    EXPECT_NEAR(camera().orthographicSize, 9.0f, 1e-3f);

    EXPECT_FLOAT_EQ(flow().OnSelectRight(false, 0.25f), 0.25f);  // (0.5 - 0) / 2
    // Steps just the 0.25 s passed to the call, so a camera move with a fixed half-second length
    // would not have arrived yet.
    StepSeconds(0.25f);
    ExpectNear(camera().node().position(), {-1, 0, -20}, "wrong-option camera, over the given time");
    EXPECT_NEAR(camera().orthographicSize, 8.0f, 1e-3f);

    // With the start value on the minimum the bar must begin at exactly 0, (0 - 0) / 10. The
    // set-up is run again so that the level shows the changed start value.
    level().transValue_right_init = level().transValue_right_min;
    level().InitLevelShow();
    EXPECT_FLOAT_EQ(flow().OnSelectRight(true, 0.5f), 0.0f);
}

// Extra store fields and whether the interstitial is expected. The text is spliced into the
// start-up JSON right after an existing field, so a non-empty value has to begin with a comma.
struct Gate {
    const char* storeFields;
    bool shown;
};

class InterstitialGateTest : public FlowTest, public ::testing::WithParamInterface<Gate> {};

TEST_P(InterstitialGateTest, OnlyAnExactTrueShowsTheInterstitialForTheLevelJustCompleted) {
    WriteCatalogue(2, 1);
    // Progress 3 stands for the moment after level 2 was completed, which is why the event looked
    // for below carries 00002.
    Boot(3, GetParam().storeFields);
    BuildMain();
    StepSeconds(1.1f);  // the first "Level_start"
    flow().ChangeNextLevel();
    // Events builds a new list at each call, so it is kept in a variable: begin and end taken from
    // two separate calls would not belong to the same list.
    const auto events = Events();
    const auto begun = std::count(events.begin(), events.end(),
                                  std::make_pair(std::string("Interstitial_begin"), std::string("00002")));
    EXPECT_EQ(begun, GetParam().shown ? 1 : 0);
    EXPECT_EQ(tw.logs().Contains(engine::LogLevel::Info, "play Inser"), GetParam().shown);
}

// The desktop bridge answers "true"; a debug build answers "false".
INSTANTIATE_TEST_SUITE_P(Answers, InterstitialGateTest,
                         ::testing::Values(Gate{"", true}, Gate{R"(, "isDebugVersion": true)", false}));

}  // namespace
