// Pointer routing on the canvas: the topmost element gets the press, its drags and its release;
// a release only for a press that began on it; deltas in canvas units; clicks; the multi-touch switch.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputRouter.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using ui_test::Down;
using ui_test::Drag;
using ui_test::Up;

// Two overlapping buttons, B drawn after A; a label on A that must not swallow presses; a hidden
// (zero-scale) element on top of everything; a pass-through image.
constexpr const char* kCanvas = R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
  {"name": "A", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
     "anchoredPosition": [100, 100], "sizeDelta": [400, 200]},
    {"type": "Image"}, {"type": "PointerProbe"}], "children": [
    {"name": "Label", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Text", "text": "A"}]}]},
  {"name": "B", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
     "anchoredPosition": [300, 200], "sizeDelta": [400, 200]},
    {"type": "Image"}, {"type": "PointerProbe"}]},
  {"name": "Shrunk", "scale": [0, 0, 1], "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Image"}, {"type": "PointerProbe"}]},
  {"name": "Glass", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Image", "raycastTarget": false}, {"type": "PointerProbe"}]}
]})";

// Every test starts from a newly built canvas and an empty journal. What the elements receive ends
// up in received, in order, and the tests compare that list with the expected one.
class InputRouting : public ::testing::Test {
protected:
    void SetUp() override {
        // The probe type is registered before Build because kCanvas names PointerProbe as a
        // component.
        ui_test::RegisterProbe();
        ui_test::journal = &received;
        ASSERT_NE(tw.Build(kCanvas), nullptr);
    }
    // The journal is a global pointer into this fixture. It is cleared before received is
    // destroyed, so it does not dangle into the next test.
    void TearDown() override { ui_test::journal = nullptr; }

    // Keeps only the texts, in the order they arrived, so a whole gesture can be compared as one
    // list. Deltas are checked separately.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& r : received) out.push_back(r.what);
        return out;
    }

    testing_support::TestWorld tw;
    std::vector<ui_test::Received> received;
};

// A covers x 100 to 500 and y 100 to 300, B covers x 300 to 700 and y 200 to 400. Their overlap
// therefore holds (350, 250), while (150, 150) lies in A alone and (650, 350) in B alone.
TEST_F(InputRouting, HitTestFindsTheTopmostElementAndBubblesToItsBehaviour) {
    struct Case {
        engine::Vec2 point;
        const char* expected;  // null: nothing
    };
    const Case cases[] = {
        {{150, 150}, "A"},    // only A; the label on it passes the press to A
        {{350, 250}, "B"},    // the overlap: B is drawn later, so it is on top
        {{650, 350}, "B"},
        {{50, 50}, nullptr},  // nothing there but the pass-through glass and the shrunk element
    };
    for (const Case& c : cases) {
        engine::Node* hit = engine::InputRouter::HitTest(tw.world(), c.point);
        if (c.expected == nullptr) {
            EXPECT_EQ(hit, nullptr) << c.point.x << "," << c.point.y;
        } else {
            // Asserts first, since the next line reads the name through the pointer.
            ASSERT_NE(hit, nullptr) << c.point.x << "," << c.point.y;
            EXPECT_EQ(hit->name(), c.expected);
        }
    }
}

TEST_F(InputRouting, DragAndReleaseFollowThePressedElementWithCanvasDeltas) {
    ui_test::Send(tw, {Down(150, 150)});
    ui_test::Send(tw, {Drag(180, 140)});
    ui_test::Send(tw, {Drag(800, 900)});  // far outside A: still A's drag
    ui_test::Send(tw, {Up(800, 900)});
    EXPECT_EQ(Names(), (std::vector<std::string>{"down A", "drag A", "drag A", "up A"}))
        << "released away from A: an up but no click";
    // Guards the reads of elements 1 and 2 below.
    ASSERT_EQ(received.size(), 4u);
    // A delta is measured from the previous pointer position, not from the press: (180, 140) -
    // (150, 150) = (30, -10), and then (800, 900) - (180, 140) = (620, 760).
    EXPECT_EQ(received[1].delta, engine::Vec2(30, -10));
    EXPECT_EQ(received[2].delta, engine::Vec2(620, 760));
}

TEST_F(InputRouting, ReleaseOnlyForAPressThatBeganThere) {
    ui_test::Send(tw, {Down(50, 50), Drag(150, 150), Up(150, 150)});  // began on nothing, ends on A
    ui_test::Send(tw, {Down(150, 150), Drag(650, 350), Up(650, 350)});  // began on A, ends on B
    // The first gesture leaves no trace, although its drag and release are over A. In the second,
    // everything goes to A, B hears nothing of the release over it, and there is no click because
    // the pointer ended off A.
    EXPECT_EQ(Names(), (std::vector<std::string>{"down A", "drag A", "up A"}));
}

// A small move between press and release does not cancel the click, as (660, 360) is still inside
// B. The up arrives before the click.
TEST_F(InputRouting, ReleaseOverThePressedElementIsAClick) {
    ui_test::Send(tw, {Down(650, 350), Drag(660, 360), Up(660, 360)});
    EXPECT_EQ(Names(), (std::vector<std::string>{"down B", "drag B", "up B", "click B"}));
}

TEST_F(InputRouting, MultiTouchSwitchIgnoresASecondFingerWhileOneIsDown) {
    tw.world().settings().multiTouchEnabled = false;
    ui_test::Send(tw, {Down(150, 150, 1), Down(650, 350, 2), Up(650, 350, 2), Up(150, 150, 1)});
    // The second finger's press on B is dropped, and so is its release, while the first finger
    // still completes its click on A.
    EXPECT_EQ(Names(), (std::vector<std::string>{"down A", "up A", "click A"}));

    // Empties the journal so that the second run is compared on its own.
    received.clear();
    tw.world().settings().multiTouchEnabled = true;
    ui_test::Send(tw, {Down(150, 150, 1), Down(650, 350, 2), Up(650, 350, 2), Up(150, 150, 1)});
    // With the switch on, each finger keeps its own pressed element, so B gets its release and
    // click while A is still held.
    EXPECT_EQ(Names(), (std::vector<std::string>{"down A", "down B", "up B", "click B", "up A", "click A"}));
}

// Covers two ways for a pressed element to go away: A is destroyed and the world stepped, B is
// only deactivated, with no step before the release. In both cases the press is the last thing
// recorded.
TEST_F(InputRouting, ElementDestroyedOrHiddenWhilePressedGetsNothingMore) {
    ui_test::Send(tw, {Down(150, 150)});
    tw.world().Destroy(*tw.Find("UI/A"));
    tw.Step();
    ui_test::Send(tw, {Drag(160, 160), Up(160, 160)});
    ui_test::Send(tw, {Down(650, 350)});
    tw.Find("UI/B")->SetActive(false);
    ui_test::Send(tw, {Up(650, 350)});
    EXPECT_EQ(Names(), (std::vector<std::string>{"down A", "down B"}));
}

// Records the index of each click it is told about. The content below finds this type by the
// string in kTypeName, so the two must match.
class Receiver : public engine::Component, public engine::ButtonClickReceiver {
public:
    static constexpr const char* kTypeName = "TestClickReceiver";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void OnButtonClick(int index, engine::Button&) override { clicks.push_back(index); }
    std::vector<int> clicks;
};

TEST(Button, ClickCallsTheTargetWithItsContentIndexOrTheCodeHandler) {
    testing_support::TestWorld tw;
    // Registered before Build, because the canvas node lists TestClickReceiver among its
    // components.
    engine::ComponentRegistry::Instance().Register<Receiver>();
    engine::Node* ui = tw.Build(R"({"name": "UI", "components": [{"type": "Canvas"}, {"type": "TestClickReceiver"}],
      "children": [{"name": "Start", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
        {"type": "Button", "target": "", "index": 2}]}]})");
    ASSERT_NE(ui, nullptr);
    auto* receiver = ui->GetComponent<Receiver>();
    // The button sits at the canvas centre (540, 960).
    ui_test::Send(tw, {Down(540, 960), Up(560, 980)});
    ui_test::Send(tw, {Down(540, 960), Up(900, 100)});  // released elsewhere: no click
    // The button spans x 440 to 640 and y 910 to 1010, so the release at (560, 980) counts and the
    // one at (900, 100) does not. The single entry is the index 2 from the content.
    EXPECT_EQ(receiver->clicks, (std::vector<int>{2}));

    auto* button = tw.Get<engine::Button>("UI/Start");
    // The starting value -1 differs from the button's index, so the checks can tell a call from no
    // call.
    int fromCode = -1;
    button->SetOnClick([&](int index) { fromCode = index; });
    ui_test::Send(tw, {Down(540, 960), Up(540, 960)});
    EXPECT_EQ(fromCode, 2);
    // The count is still 1: once a code handler is set, it gets the click in place of the
    // receiver.
    EXPECT_EQ(receiver->clicks.size(), 1u);

    button->interactable = false;
    // Reset, because the previous click left 2 here and would hide whether the disabled button
    // called the handler.
    fromCode = -1;
    ui_test::Send(tw, {Down(540, 960), Up(540, 960)});
    EXPECT_EQ(fromCode, -1);
}

// The canvas node has no click receiver here. No click is sent and the world is not stepped, so
// the error has to come from building the content.
TEST(Button, TargetWithoutAReceiverIsReportedAtLoad) {
    testing_support::TestWorld tw;
    tw.Build(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Start", "components": [{"type": "RectTransform"}, {"type": "Button", "target": ""}]}]})");
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "Start: Button.target"));
}

}  // namespace
