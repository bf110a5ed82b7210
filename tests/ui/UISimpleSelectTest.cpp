// The HUD at launch, its level texts, the option slots and the option taps, over the real game flow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "level/DragCheck.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using ui_test::Catalogue;
using ui_test::HudTest;
using ui_test::Launch;

// Both values are what DragCheck's GetProgress() must give once the bar appears. They differ on
// purpose to any reader of a failure: the start value alone tells which option the level was set
// up with.
constexpr float kRightStart = 0.2f;   // (init 2 − min 0) / 10 on the level fixture's right option
constexpr float kWrongStart = 0.25f;  // (init 0.5 − min 0) / 2 on its wrong option

// Looks at the first child alone, so a test that needs exactly one item in a slot checks
// childCount() as well. An empty slot gives "(empty)", which makes a comparison fail readably
// instead of reaching for a child that isn't there.
std::string ChildName(const engine::Node& slot) { return slot.childCount() > 0 ? slot.child(0)->name() : "(empty)"; }

// Each channel, alpha included, may differ by less than 1e-4, since exact equality is too strict
// for float colours.
bool SameColor(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

TEST_F(HudTest, AtLaunchOnlyTheStartButtonAndTheDiamondCountShow) {
    WriteCatalogue({});
    Launch launch;
    // Differs from the default of 50 in Launch, so the "75" read below must come from the saved
    // string, here "1/75/0/0/0".
    launch.diamonds = 75;
    Boot(launch);

    EXPECT_EQ(quorvin::UISimple::Instance(), &hud());
    EXPECT_FALSE(tw.world().settings().multiTouchEnabled);
    EXPECT_TRUE(Node("HUD/StartBtn").activeInHierarchy());
    EXPECT_EQ(Node("HUD/CoinBg/CoinNum").GetComponent<engine::Text>()->text(), "75");
    for (const char* hidden : {"HUD/LevelText", "HUD/LevelNum", "HUD/Title"}) {
        EXPECT_FALSE(Node(hidden).activeSelf()) << hidden;
    }
    // Filled already, for when the selection phase shows them.
    EXPECT_EQ(Node("HUD/LevelNum").GetComponent<engine::Text>()->text(), "1");
    EXPECT_EQ(Node("HUD/Title").GetComponent<engine::Text>()->text(), "Title 1");
    // These are checked by scale, not by their active flag; the later tests watch the same scale
    // grow from 0 to 1.
    for (const char* shrunk : {"HUD/Select_0", "HUD/Select_1", "HUD/TipBtn"}) {
        EXPECT_EQ(Node(shrunk).localScale(), engine::Vec3(0.0f)) << shrunk;
    }
    EXPECT_FALSE(Node("HUD/DragBar").activeSelf());
    // Addresses are compared, so each reference must be the very node of this scene and not merely
    // one of the same name.
    EXPECT_EQ(hud().coinIconTrans, &Node("HUD/CoinBg/CoinIcon"));
    EXPECT_EQ(hud().tipTrans, &Node("HUD/TipBtn"));
    EXPECT_EQ(hud().loadingTrans, &Node("HUD/TipBtn/TipIcon/Loading"));
    EXPECT_EQ(hud().vedioTrans, &Node("HUD/TipBtn/TipIcon/Video"));
    for (const engine::LogRecord& r : tw.logs().Records()) {
        EXPECT_NE(r.level, engine::LogLevel::Error) << r.message;
    }
}

TEST_F(HudTest, StartOpensTheSelectionPhaseAndOtherIndexesOnlyClick) {
    WriteCatalogue({});
    Boot();
    // Index 2 is the start button and is left out. Sounds() takes what was logged, so every pass
    // must find exactly its own one click.
    for (int index : {0, 1, 6, 99, -1}) {
        hud().OnClickBtn(index);
        Frame();
        EXPECT_EQ(Sounds(), std::vector<std::string>{"Audio/Click"}) << index;
        EXPECT_TRUE(Node("HUD/StartBtn").activeSelf()) << index;
        EXPECT_FALSE(hud().IsSelectionTaken()) << index;
    }
    EXPECT_EQ(Node("HUD/Select_0").childCount(), 0U);

    // Unlike the direct OnClickBtn calls above, this goes through the input router, so the
    // button's wiring is tested too.
    Tap("HUD/StartBtn");
    EXPECT_FALSE(Node("HUD/StartBtn").activeSelf());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Audio/Click"});
    Seconds(0.55f);
    // The camera has arrived: caption, number and title show, the level's pair fills the slots.
    for (const char* shown : {"HUD/LevelText", "HUD/LevelNum", "HUD/Title"}) EXPECT_TRUE(Node(shown).activeSelf());
    EXPECT_EQ(ChildName(Node("HUD/Select_0")), "select_1_0");
    EXPECT_EQ(ChildName(Node("HUD/Select_1")), "select_1_1");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Audio/PopSelect"});
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Node("HUD/Select_0").localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Node("HUD/TipBtn").localScale().x, 1.0f);
}

TEST_F(HudTest, TheNumberIsTheProgressWhileTitleAndItemsFollowTheWrappedPosition) {
    // Sixteen positions; position p plays level number 100 + p.
    Catalogue catalogue;
    // The catalogue starts with level 1 in its list; without clearing it, every position would be
    // shifted by one.
    catalogue.levelNumbers.clear();
    for (int p = 1; p <= 16; ++p) catalogue.levelNumbers.push_back(100 + p);
    WriteCatalogue(catalogue);
    Boot();
    OpenSelection();

    struct Case {
        int levelId;
        const char* number;
        const char* title;
        const char* right;
    };
    // With sixteen positions, progress 17 wraps to ((17 - 1) % 16) + 1 = 1 and so to level 101,
    // while 32 wraps to 16 and level 116. 5 needs no wrap and gives 105. The number text shows the
    // unwrapped progress in all three cases.
    for (const Case& c : {Case{17, "17", "Title 101", "select_101_0"}, Case{32, "32", "Title 116", "select_116_0"},
                          Case{5, "5", "Title 105", "select_105_0"}}) {
        data().SetLevelID(c.levelId);
        // A change of progress hides the texts at once.
        for (const char* hidden : {"HUD/LevelText", "HUD/LevelNum", "HUD/Title"}) {
            EXPECT_FALSE(Node(hidden).activeSelf()) << hidden << " at " << c.levelId;
        }
        EXPECT_EQ(hud().currentLevel, c.levelId);
        EXPECT_EQ(Node("HUD/LevelNum").GetComponent<engine::Text>()->text(), c.number);
        EXPECT_EQ(Node("HUD/Title").GetComponent<engine::Text>()->text(), c.title);

        // Called directly, with no frame before the checks, so the texts and the new items must be
        // there as soon as the calls return.
        hud().ShowTittleAndSelectItem();
        hud().LoadSelectItems(0, true);
        for (const char* shown : {"HUD/LevelText", "HUD/LevelNum", "HUD/Title"}) EXPECT_TRUE(Node(shown).activeSelf());
        EXPECT_EQ(ChildName(Node("HUD/Select_0")), c.right) << c.levelId;
        Frame();
    }
}

TEST_F(HudTest, PairGIsItemsTwoGAndTwoGPlusOneAndTheOldPairGoesAtOnce) {
    Catalogue catalogue;
    // Position 1 plays level 12, so an item name built from the progress instead of the level
    // number would show up as "select_1_".
    catalogue.levelNumbers = {12};
    WriteCatalogue(catalogue);
    Boot();
    OpenSelection();
    ASSERT_EQ(hud().currTittleLevelID, 12);

    struct Case {
        int group;
        bool isOrderPositive;
        const char* slot0;
        const char* slot1;
    };
    // Group 1 holds items 2 * 1 = 2 and 2 * 1 + 1 = 3; a negative order swaps the slots. The
    // selection phase has already put items 0 and 1 in place, and each case changes both slots, so
    // a pair left over from the step before can't pass.
    for (const Case& c : {Case{1, true, "select_12_2", "select_12_3"}, Case{1, false, "select_12_3", "select_12_2"},
                          Case{0, false, "select_12_1", "select_12_0"}}) {
        hud().LoadSelectItems(c.group, c.isOrderPositive);
        // Within the same frame: one item per slot, the new one.
        ASSERT_EQ(Node("HUD/Select_0").childCount(), 1U);
        // Counted before the next Frame(): an old item that stayed a child until the end of the
        // frame would make this 2.
        ASSERT_EQ(Node("HUD/Select_1").childCount(), 1U);
        EXPECT_EQ(ChildName(Node("HUD/Select_0")), c.slot0);
        EXPECT_EQ(ChildName(Node("HUD/Select_1")), c.slot1);
        EXPECT_EQ(hud().currentSlectIsBaseOrder, c.isOrderPositive);
        for (const char* slot : {"HUD/Select_0", "HUD/Select_1"}) {
            const auto* label = Node(slot).child(0)->GetComponentInChildren<engine::Text>();
            ASSERT_NE(label, nullptr);
            // WriteCatalogue gives these labels the colour #FFFFFF, so this tint can only have
            // been applied while the items were loaded.
            EXPECT_TRUE(SameColor(label->color, {0.556f, 0.4f, 0.4f, 1.0f})) << slot;
            EXPECT_GE(label->fontSize, 48) << slot;
        }
        Frame();
    }
}

// The slot tapped, with the level's order: which option it reports and how the level is set up.
struct SlotCase {
    bool isSelectOrder;
    int slot;
    // True when the tapped slot holds item 0 of the pair, the right option: slot 0 in the positive
    // order, slot 1 in the other.
    bool reportsRight;
};

class SlotMappingTest : public HudTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotMappingTest, ATapReportsTheOptionInThatSlotAndTheBarStartsAtItsValue) {
    const SlotCase c = GetParam();
    Catalogue catalogue;
    catalogue.isSelectOrder = c.isSelectOrder;
    WriteCatalogue(catalogue);
    Boot();
    OpenSelection();
    EXPECT_EQ(ChildName(Node("HUD/Select_0")), c.isSelectOrder ? "select_1_0" : "select_1_1");
    EXPECT_EQ(ChildName(Node("HUD/Select_1")), c.isSelectOrder ? "select_1_1" : "select_1_0");
    Seconds(0.4f);  // the slots have grown
    (void)Sounds();

    Tap(c.slot == 0 ? "HUD/Select_0" : "HUD/Select_1");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Audio/Click"});
    // Tap() runs a single frame, so the choice must be known to both the HUD and the level by
    // then, well before the bar appears.
    EXPECT_EQ(hud().curentSelectState, c.reportsRight);
    EXPECT_EQ(level().isCurrentOptionRight, c.reportsRight);
    EXPECT_FALSE(Node("HUD/Title").activeSelf());
    EXPECT_TRUE(Node("HUD/LevelText").activeSelf());
    EXPECT_TRUE(Node("HUD/LevelNum").activeSelf());
    EXPECT_FALSE(Node("HUD/DragBar").activeSelf()) << "the bar waits for the options to shrink";

    Seconds(0.5f);
    EXPECT_EQ(Node("HUD/Select_0").localScale(), engine::Vec3(0.0f));
    EXPECT_EQ(Node("HUD/TipBtn").localScale(), engine::Vec3(0.0f));
    ASSERT_TRUE(Node("HUD/DragBar").activeSelf());
    auto* bar = Node("HUD/DragBar/BarHandle").GetComponent<quorvin::DragCheck>();
    EXPECT_NEAR(bar->GetProgress(), c.reportsRight ? kRightStart : kWrongStart, 1e-5f);
    EXPECT_EQ(bar->levelMake, &level());
    EXPECT_FALSE(Node("HUD/DragBar/TipMarker").activeSelf()) << "no hint was granted";
    // The two options' stages lie on opposite sides of x = 0, so the camera's place shows which
    // one was carried out.
    const engine::Vec3 stage = c.reportsRight ? engine::Vec3(1, 0, -20) : engine::Vec3(-1, 0, -20);
    EXPECT_NEAR(glm::distance(flow().camera->node().position(), stage), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Slots, SlotMappingTest,
                         ::testing::Values(SlotCase{true, 0, true}, SlotCase{true, 1, false},
                                           SlotCase{false, 0, false}, SlotCase{false, 1, true}));

TEST_F(HudTest, TapsDuringTheSelectionSequenceAreIgnoredUntilTheNextSelectionPhase) {
    WriteCatalogue({});
    Boot();
    OpenSelection();
    Seconds(0.4f);
    (void)Sounds();

    // Each tap takes one frame, so all three fall within about 0.05 s, while the options are still
    // shrinking.
    Tap("HUD/Select_0");  // the right option
    Tap("HUD/Select_0");  // a double tap
    Tap("HUD/Select_1");  // and the other option while both shrink
    // Guards the test itself: had the slot already shrunk away, the third tap would have hit
    // nothing and proved nothing.
    EXPECT_GT(Node("HUD/Select_1").localScale().x, 0.5f) << "the slot was still there to be tapped";
    // An ignored tap still clicks; what it must not do is change the choice.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Audio/Click", "Audio/Click", "Audio/Click"}));
    EXPECT_TRUE(hud().IsSelectionTaken());
    EXPECT_TRUE(hud().curentSelectState);

    Seconds(0.6f);
    // Only the first choice was carried out: the right option's stage and starting value.
    EXPECT_TRUE(level().isCurrentOptionRight);
    // Had the tap on the other option counted, the camera would stand at x = -1 and the bar would
    // start at 0.25 instead of 0.2.
    EXPECT_NEAR(glm::distance(flow().camera->node().position(), engine::Vec3(1, 0, -20)), 0.0f, 1e-3f);
    EXPECT_NEAR(Node("HUD/DragBar/BarHandle").GetComponent<quorvin::DragCheck>()->GetProgress(), kRightStart, 1e-5f);

    // The next selection phase takes a tap again.
    hud().ShowTittleAndSelectItem();
    EXPECT_FALSE(hud().IsSelectionTaken());
    // Index 4 is the tap on slot 1, which holds the wrong option in this order. The state was true
    // from the first choice, so reading false shows that the new tap was really taken.
    hud().OnClickBtn(4);
    EXPECT_FALSE(hud().curentSelectState);
    EXPECT_TRUE(hud().IsSelectionTaken());
}

TEST_F(HudTest, TheTipButtonGrowsAFifthOfASecondAfterTheOptionsAndShrinksAtATap) {
    WriteCatalogue({});
    Boot();
    // OpenSelection() would run past the moment of interest, so the start is clicked directly and
    // the frames are stepped one at a time.
    hud().OnClickBtn(2);
    // The first frame the options have begun to grow is the one the selection phase opened in.
    for (int i = 0; i < 60 && Node("HUD/Select_0").localScale().x == 0.0f; ++i) Frame();
    // The loop above gives up after 60 frames, about a second, so options that never grow fail
    // here instead of hanging the test.
    ASSERT_GT(Node("HUD/Select_0").localScale().x, 0.0f);
    EXPECT_EQ(Node("HUD/TipBtn").localScale().x, 0.0f);
    // The two waits bracket the 0.2 s delay: at 0.15 s the button must still be at zero, and at
    // 0.15 + 0.1 = 0.25 s it must have begun to grow.
    Seconds(0.15f);
    EXPECT_EQ(Node("HUD/TipBtn").localScale().x, 0.0f);
    Seconds(0.1f);
    EXPECT_GT(Node("HUD/TipBtn").localScale().x, 0.0f);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(Node("HUD/TipBtn").localScale().x, 1.0f);

    Tap("HUD/Select_1");
    EXPECT_LT(Node("HUD/TipBtn").localScale().x, 1.0f) << "it shrinks at once";
    Seconds(0.2f);
    EXPECT_EQ(Node("HUD/TipBtn").localScale().x, 0.0f);
}

}  // namespace
