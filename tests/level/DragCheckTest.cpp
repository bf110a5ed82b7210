/*
 * Plays the drag bar as a player would and checks what the handle, the level and the sound log
 * show for it. The fixture ties a bar from a HUD fixture to a level whose right option runs from 0
 * to 10, so a bar value of 0.3 should leave the plank 3 wide. Tests show the bar first, then
 * press, drag and release through the input router, with one world step per event. The release is
 * judged by the level, and its verdict arrives in the sink inherited from LevelFixture.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/RectTransform.h"
#include "level/DragCheck.h"
#include "tests/level/LevelTestSupport.h"

namespace {

using level_test::LevelFixture;
using quorvin::DragCheck;

class DragBar : public LevelFixture {
protected:
    // A failed ASSERT here ends SetUp and keeps the test body from running, so the tests use hud
    // and bar without checking them again.
    void SetUp() override {
        LevelFixture::SetUp();
        audio = &level_test::MakeAudio(tw);
        effects = std::make_unique<level_test::EffectLog>(*audio);
        hud = tw.Build(level_test::ReadFixture("level/drag_bar.json"));
        ASSERT_NE(hud, nullptr);
        bar = tw.Get<DragCheck>("Hud/BarBg/Handle");
        ASSERT_NE(bar, nullptr);

        // With this range the start value is 2.5 / 10 = 0.25 of the bar and the success value 7.5
        // / 10 = 0.75. InitLevelShow must come after these fields, since it draws the plank from
        // them.
        level->transType_right = quorvin::TransType::SliceLengthWidth;
        level->transValue_right_min = 0.0f;
        level->transValue_right_max = 10.0f;
        level->transValue_right_init = 2.5f;
        level->transValue_right_success = 7.5f;
        level->InitLevelShow();
        bar->SetLevelMake(level);
    }

    // What the HUD does after a choice: show the bar at the option's starting value.
    void ShowBarAt(float progress) {
        bar->SetActive(true);
        bar->SetBarProgress(progress);
    }

    // Averages two opposite corners to get the centre in world space, then maps it into the canvas
    // space that the pointer events use. The fourth component is 1 so that the matrix's
    // translation applies.
    [[nodiscard]] engine::Vec2 HandleCentre() const {
        engine::Vec3 corners[4];
        bar->barRectTrans->GetWorldCorners(corners);
        const engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
        const auto* canvas = hud->GetComponent<engine::Canvas>();
        const engine::Vec4 p = canvas->WorldToCanvas() * engine::Vec4(centre, 1.0f);
        return {p.x, p.y};
    }

    // Takes the pointer position from where the handle is now, so the bar has to be placed before
    // this call.
    void Press() {
        pointer = HandleCentre();
        Push(engine::PointerPhase::Down);
    }
    // Moves relative to the last pointer position: three calls with 10 end 30 to the right of the
    // press.
    void DragBy(float dx) {
        pointer.x += dx;
        Push(engine::PointerPhase::Drag);
    }
    void Release() { Push(engine::PointerPhase::Up); }
    // The step lets the world handle the event before the caller checks anything.
    void Push(engine::PointerPhase phase) {
        engine::InputRouter::For(tw.world()).Push({phase, 0, pointer});
        tw.Step();
    }

    [[nodiscard]] float HandleX() const { return bar->barRectTrans->anchoredPosition().x; }
    // Stands for the value the level last received from the bar, as opposed to where the handle
    // was put.
    [[nodiscard]] float PlankWidth() const { return Sprite("Right/A").size().x; }
    [[nodiscard]] bool Active(const char* path) const { return hud->Find(path)->activeSelf(); }

    quorvin::AudioManager* audio = nullptr;
    std::unique_ptr<level_test::EffectLog> effects;
    engine::Node* hud = nullptr;
    DragCheck* bar = nullptr;
    engine::Vec2 pointer{0.0f};
};

// Nothing but SetUp has run here, so measuring the 600 long bar and hiding it must not depend on
// ShowBarAt.
TEST_F(DragBar, MeasuresItsLayoutWhenFirstActiveAndHides) {
    EXPECT_FLOAT_EQ(bar->barLength, 600.0f);
    EXPECT_EQ(&bar->barBgImage->node(), hud->Find("BarBg"));
    EXPECT_EQ(&bar->tipRectTrans->node(), hud->Find("BarBg/Tip"));
    EXPECT_FALSE(Active("BarBg"));
    EXPECT_FALSE(Active("BarBg/Tip"));
    EXPECT_TRUE(bar->isNeedPlayDragSound);
}

// The expected position is start + delta held within 0 and 600: 580 + 100 gives 600, not 680.
struct DragCase {
    float start;  // handle x on a 600 bar
    float delta;
    float expectedX;
};

class DragSteps : public DragBar, public ::testing::WithParamInterface<DragCase> {};

// The option is picked by hand because this test never asks the level for a starting progress.
// Without it the value might not reach the right option's plank.
TEST_P(DragSteps, MoveTheHandleWithinTheBarAndReportTheValue) {
    const DragCase c = GetParam();
    ShowBarAt(c.start / 600.0f);
    level->isCurrentOptionRight = true;
    Press();
    DragBy(c.delta);
    EXPECT_FLOAT_EQ(HandleX(), c.expectedX);
    EXPECT_FLOAT_EQ(bar->GetProgress(), c.expectedX / 600.0f);
    EXPECT_NEAR(PlankWidth(), 10.0f * c.expectedX / 600.0f, 1e-4f);  // the level saw the same value
}

// SetUp leaves the plank 2.5 wide, so the last two rows, where the handle cannot move, pass only
// if the value is reported anyway: 10 wide at 600 and 0 wide at 0.
INSTANTIATE_TEST_SUITE_P(Table, DragSteps,
                         ::testing::Values(DragCase{150, 30, 180},     // reports 0.3
                                           DragCase{300, -120, 180},
                                           DragCase{580, 100, 600},    // pinned at the end
                                           DragCase{20, -100, 0},      // pinned at the start
                                           DragCase{600, 50, 600},     // already at the end: unchanged, still reported
                                           DragCase{0, -5, 0}));

TEST_F(DragBar, ReleaseJudgesTheSettingPlaysItsSoundAndHidesTheBar) {
    ShowBarAt(level->GetRightProgress());
    Press();
    DragBy(300.0f);  // 0.25 + 0.5 = 0.75, the success value
    // Empties the log of the drag sound, so that the check below sees the release's sound alone.
    effects->Take();
    Release();
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_TRUE(sink.calls[0].success);
    EXPECT_EQ(effects->Take(), std::vector<std::string>{"Audio/PopHand"});
    EXPECT_FALSE(Active("BarBg"));
    EXPECT_TRUE(bar->isNeedPlayDragSound);
}

// The bar stays at 0.25, where the option starts. None of the way to 0.75 has been covered, hence
// a percentage of 0.
TEST_F(DragBar, ReleaseWithoutADragJudgesTheStartingValue) {
    ShowBarAt(level->GetRightProgress());
    Press();
    Release();
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_FALSE(sink.calls[0].success);
    EXPECT_EQ(sink.calls[0].percent, 0);
    EXPECT_TRUE(sink.calls[0].isFailOfRight);
}

// Take empties the log, so each check covers the events since the previous one. The release arms
// the drag sound again, which is why the second round hears it once more.
TEST_F(DragBar, OnlyTheFirstDragStepAfterTheBarIsShownPlaysTheDragSound) {
    ShowBarAt(0.5f);
    Press();
    for (int i = 0; i < 3; ++i) DragBy(10.0f);
    EXPECT_EQ(effects->Take(), std::vector<std::string>{"Audio/Plush"});
    Release();
    EXPECT_EQ(effects->Take(), std::vector<std::string>{"Audio/PopHand"});

    ShowBarAt(0.5f);
    Press();
    DragBy(10.0f);
    DragBy(10.0f);
    EXPECT_EQ(effects->Take(), std::vector<std::string>{"Audio/Plush"});
}

TEST_F(DragBar, TheTipMarksTheSuccessValueAndGoesWithTheBar) {
    ShowBarAt(0.25f);
    bar->SetBarProgress_TipProcess();
    EXPECT_TRUE(Active("BarBg/Tip"));
    EXPECT_FLOAT_EQ(bar->tipRectTrans->anchoredPosition().x, 0.75f * 600.0f);
    EXPECT_FLOAT_EQ(bar->tipRectTrans->anchoredPosition().y, 0.0f);

    bar->SetActive(false);
    EXPECT_FALSE(Active("BarBg/Tip"));
    ShowBarAt(0.25f);  // a new selection phase shows the tip only if the hint is granted again
    EXPECT_FALSE(Active("BarBg/Tip"));
}

// The handle goes to 0.9 * 600 = 540 while the plank keeps its width. Had the level been told, the
// plank would be 9 wide.
TEST_F(DragBar, PlacingTheHandleDoesNotTellTheLevel) {
    const float width = PlankWidth();
    ShowBarAt(0.9f);
    EXPECT_FLOAT_EQ(HandleX(), 540.0f);
    EXPECT_FLOAT_EQ(PlankWidth(), width);
}

// The handle's parent carries a Canvas but no Image, so there is no bar to measure. The later
// calls must still return, with a progress of 0.
TEST_F(DragBar, AHandleOutsideTheExpectedLayoutIsReported) {
    engine::Node* loose = tw.Build(
        R"({"name": "Loose", "components": [{"type": "Canvas"}], "children": [
              {"name": "Handle", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "DragCheck"}]}]})");
    ASSERT_NE(loose, nullptr);
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "the handle's parent has no Image"));
    auto* lost = tw.Get<DragCheck>("Loose/Handle");
    lost->SetLevelMake(level);
    lost->SetBarProgress_TipProcess();
    EXPECT_FLOAT_EQ(lost->GetProgress(), 0.0f);
}

// Replaces the level given in SetUp with null. Hiding the bar must not hang on the verdict, or it
// would stay on screen.
TEST_F(DragBar, AReleaseWithoutALevelIsReportedAndStillHidesTheBar) {
    bar->SetLevelMake(nullptr);
    ShowBarAt(0.5f);
    Press();
    Release();
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "no level set"));
    EXPECT_FALSE(Active("BarBg"));
    EXPECT_TRUE(sink.calls.empty());
}

}  // namespace
