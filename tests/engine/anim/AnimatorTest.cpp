/*
 * Plays a small controller on a two-node tree and checks the values its curves write to the nodes
 * and sprite. The fixture writes the controller file and builds the tree, then each test steps the
 * world by hand and reads back scale, position, rotation and alpha. The idle clip runs until a
 * trigger replaces it with a one-shot, and comes back when that ends. Disabling the component must
 * undo what both clips changed. The last test needs no world: it feeds broken JSON straight to the
 * parser and checks the messages.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// The two clips touch different properties: pulse scales the root, while appear drives the child
// Icon and the root's height. That lets a test tell which clip wrote a value. A curve without a
// path acts on the animator's own node.
constexpr const char* kMarkController = R"({
  "idle": "pulse",
  "clips": {
    "pulse": {"loop": true, "curves": [{"property": "scale", "keys": [[0, 1], [0.5, 1.2], [1, 1]]}]},
    "appear": {"curves": [
      {"path": "Icon", "property": "scale", "keys": [[0, 0], [0.2, 1.5], [0.4, 1]]},
      {"path": "Icon", "property": "alpha", "keys": [[0, 0], [0.4, 1]]},
      {"path": "Icon", "property": "rotation", "keys": [[0, -40], [0.4, 0]]},
      {"property": "position.y", "keys": [[0, -2], [0.4, 0]]}
    ]}
  },
  "triggers": {"tri_rw": "appear"}
})";

// The authored values (y 3, icon scale 2, alpha 0.8) differ from the end values of appear (0, 1
// and 1), so a restore cannot be mistaken for a clip that ran to its end.
constexpr const char* kMark = R"({"name": "Mark", "position": [0, 3, 0], "components": [
    {"type": "Animator", "controller": "Animators/Mark"}],
  "children": [{"name": "Icon", "scale": [2, 2, 1], "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 0.8]}]}]})";

class AnimatorTest : public testing::Test {
protected:
    // The controller file has to exist before Build, since the Animator refers to it by name.
    void SetUp() override {
        tw.WriteFile("Animators/Mark.json", kMarkController);
        ASSERT_NE(tw.Build(kMark), nullptr);
        animator = tw.Get<engine::Animator>("Mark");
        icon = tw.Find("Mark/Icon");
        ASSERT_NE(animator, nullptr);
        sprite = tw.Get<engine::SpriteRenderer>("Mark/Icon");
        ASSERT_NE(sprite, nullptr);
    }
    [[nodiscard]] float Alpha() const { return sprite->color().a; }

    TestWorld tw;
    // Borrowed pointers into the tree held by tw; they are good only while those nodes live.
    engine::Animator* animator = nullptr;
    engine::Node* icon = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
};

TEST_F(AnimatorTest, EnabledItLoopsTheIdleClip) {
    EXPECT_EQ(animator->currentClip(), "pulse");
    // Half a second reaches the middle key, 1.2. Ten more steps bring the clock to 1.5 s, which
    // wraps to 0.5 s in the 1 s loop.
    tw.Step(5, 0.1f);
    EXPECT_NEAR(animator->node().localScale().x, 1.2f, 1e-4f);
    tw.Step(10, 0.1f);
    EXPECT_NEAR(animator->node().localScale().y, 1.2f, 1e-4f);  // one round later, same place
}

TEST_F(AnimatorTest, ATriggerPlaysItsClipOnChildrenFromItsFirstFrame) {
    animator->SetTrigger("tri_rw");
    EXPECT_EQ(animator->currentClip(), "appear");
    // No step has run yet, so SetTrigger itself must write the keys at time 0; otherwise the icon
    // would show at its authored size for a frame.
    EXPECT_FLOAT_EQ(icon->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(animator->node().localPosition().y, -2.0f);
    tw.Step(1, 0.1f);
    // At 0.1 s the scale is halfway from 0 to 1.5, alpha is a quarter of the way to 1, and the
    // rotation is -40 + 10 = -30. Curve values replace the authored ones: the icon's scale of 2
    // plays no part.
    EXPECT_NEAR(icon->localScale().x, 0.75f, 1e-4f);
    EXPECT_NEAR(Alpha(), 0.25f, 1e-4f);
    EXPECT_NEAR(icon->localEulerAngles().z, 330.0f, 1e-3f);  // -30, read back in [0, 360)
    tw.Step(3, 0.1f);
    EXPECT_NEAR(icon->localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
    EXPECT_NEAR(animator->node().localPosition().y, 0.0f, 1e-4f);
    // The one-shot is over: the idle clip is back and the clip's last values stay.
    EXPECT_EQ(animator->currentClip(), "pulse");
    // Pulse has no curve for the icon, so nothing pulls it back to its authored scale of 2.
    tw.Step(2, 0.1f);
    EXPECT_NEAR(icon->localScale().x, 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, DisabledItStopsAndRestoresEverythingItChanged) {
    // Two idle steps take the root's scale to 1.08 before the trigger, so disabling has to restore
    // a property that the current clip does not animate.
    tw.Step(2, 0.1f);
    animator->SetTrigger("tri_rw");
    tw.Step(1, 0.1f);
    animator->SetEnabled(false);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(animator->node().localScale(), engine::Vec3(1.0f));
    EXPECT_EQ(animator->node().localPosition(), engine::Vec3(0, 3, 0));
    EXPECT_EQ(icon->localScale(), engine::Vec3(2, 2, 1));
    EXPECT_NEAR(icon->localEulerAngles().z, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Alpha(), 0.8f);
    tw.Step(3, 0.1f);
    EXPECT_EQ(animator->node().localScale(), engine::Vec3(1.0f));  // nothing runs while disabled
    animator->SetEnabled(true);
    EXPECT_EQ(animator->currentClip(), "pulse");
}

TEST_F(AnimatorTest, UnknownOrIdleTriggersChangeNothing) {
    animator->SetTrigger("tri_pro");
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Warning, "Mark: Animator (Animators/Mark): unknown trigger 'tri_pro'"));
    EXPECT_EQ(animator->currentClip(), "pulse");
    animator->node().SetActive(false);
    animator->SetTrigger("tri_rw");
    animator->node().SetActive(true);
    EXPECT_EQ(animator->currentClip(), "pulse");  // a trigger while inactive is not kept for later
}

// Each input breaks one rule, and the message must give the path to the field, with array indexes.
// The looping case has neither keys nor a length to repeat over.
TEST(AnimatorFormat, BadControllersNameTheField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"clips": {"a": {"curves": [{"property": "size", "keys": [[0, 1]]}]}}})", "clips.a.curves[0].property: 'size'"},
        {R"({"clips": {"a": {"curves": [{"property": "alpha", "keys": [[0, 1], [0, 2]]}]}}})",
         "clips.a.curves[0].keys[1]: key times must increase"},
        {R"({"clips": {"a": {"curves": [{"property": "alpha", "keys": [0, 1]}]}}})", "clips.a.curves[0].keys[0]: expected [time, value]"},
        {R"({"idle": "b", "clips": {"a": {"curves": []}}})", "idle: no clip named 'b'"},
        {R"({"clips": {"a": {"curves": []}}, "triggers": {"t": "b"}})", "triggers.t: no clip named 'b'"},
        {R"({"clips": {"a": {"loop": true, "curves": []}}})", "clips.a.length: a looping clip needs a length"},
        {R"({"clips": {}, "states": {}})", "states: unknown field"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(engine::AnimatorController::Parse(c.json, "Animators/T.json", error), nullptr) << c.expected;
        EXPECT_NE(error.find(std::string("Animators/T.json: ") + c.expected), std::string::npos) << error;
    }
}

}  // namespace
