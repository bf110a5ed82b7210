/*
 * Runs the skeleton component inside a world, from JSON content to the vertices it draws, using
 * the shared arm skeleton. Each test but the last writes the skeleton file, builds the same
 * character and takes its component. Stepping the world advances the track and poses the bones,
 * while ApplyPose does the posing without a step. World positions and drawn vertices then pass
 * through the node's transform, so the expected numbers combine the pose with the node's place and
 * scale. The last test checks how a broken skeleton is reported.
 */
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/content/Template.h"
#include "engine/core/World.h"
#include "engine/render/RenderContext.h"
#include "tests/engine/anim/SkeletonFixture.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// The offset and the scale of 2 make a missing node transform show up in the numbers: a skeleton
// point p lands at (3, 1) + 2 * p.
constexpr const char* kCharacter = R"({"name": "Hero", "position": [3, 1, 0], "scale": [2, 2, 1],
  "components": [{"type": "SkeletonAnimation", "skeletonData": "Skeletons/Arm", "animationName": "swing",
                  "loop": true, "timeScale": 1, "sortingOrder": 7}]})";

// No step is run, so the track must already be set once the node is built.
TEST(SkeletonAnimationComponent, LoadsFromContentAndStartsItsAnimation) {
    TestWorld tw;
    tw.WriteFile("Skeletons/Arm.json", anim_test::kArmSkeleton);
    ASSERT_NE(tw.Build(kCharacter), nullptr);
    auto* anim = tw.Get<engine::SkeletonAnimation>("Hero");
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(anim->valid());
    EXPECT_EQ(anim->sortingOrder, 7);
    ASSERT_NE(anim->state().GetCurrent(0), nullptr);
    EXPECT_EQ(anim->state().GetCurrent(0)->animation().name, "swing");
    EXPECT_TRUE(anim->state().GetCurrent(0)->loop());
}

TEST(SkeletonAnimationComponent, TimeScaleSpeedsTheClock) {
    TestWorld tw;
    tw.WriteFile("Skeletons/Arm.json", anim_test::kArmSkeleton);
    tw.Build(kCharacter);
    auto* anim = tw.Get<engine::SkeletonAnimation>("Hero");
    anim->timeScale = 2.0f;
    // Time scale 2 turns 0.3 s into 0.6 s of track time, and swing turns the arm 90 degrees a
    // second: 0.6 * 90 = 54.
    tw.Step(6, 0.05f);  // 0.3 s of frames
    EXPECT_NEAR(anim->state().GetCurrent(0)->trackTime(), 0.6f, 1e-4f);
    EXPECT_NEAR(anim->skeleton().FindBone("arm")->rotation, 54.0f, 1e-3f);
    // Zero freezes the track where it is; it neither resets nor ends it.
    anim->timeScale = 0.0f;
    tw.Step(3, 0.05f);
    EXPECT_NEAR(anim->state().GetCurrent(0)->trackTime(), 0.6f, 1e-4f);
}

TEST(SkeletonAnimationComponent, SlotWorldPositionFollowsAMovedScaledAndTurnedNode) {
    TestWorld tw;
    tw.WriteFile("Skeletons/Arm.json", anim_test::kArmSkeleton);
    tw.Build(kCharacter);
    auto* anim = tw.Get<engine::SkeletonAnimation>("Hero");
    const engine::Slot* palm = anim->skeleton().FindSlot("palm");
    ASSERT_NE(palm, nullptr);
    // Setup pose at time 0: the hand bone is at (2, 0) in skeleton space; node at (3, 1), scale 2.
    EXPECT_NEAR(anim->SlotWorldPosition(*palm).x, 7.0f, 1e-4f);
    // The hand is 4 world units from the node after scaling: 3 + 2 * 2 = 7 in x. Turned by 90
    // degrees that offset points up, giving (3, 5).
    EXPECT_NEAR(anim->SlotWorldPosition(*palm).y, 1.0f, 1e-4f);

    anim->node().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    // The node's turn counts at once, without a new pose, because it is not part of the skeleton.
    EXPECT_NEAR(anim->SlotWorldPosition(*palm).x, 3.0f, 1e-4f);
    EXPECT_NEAR(anim->SlotWorldPosition(*palm).y, 5.0f, 1e-4f);

    anim->node().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    anim->skeleton().scaleX = -1.0f;
    // The flip belongs to the skeleton, so the pose is applied again before reading. The offset
    // becomes -4, and 3 - 4 = -1.
    anim->ApplyPose();
    EXPECT_NEAR(anim->SlotWorldPosition(*palm).x, -1.0f, 1e-4f);
}

TEST(SkeletonAnimationComponent, ApplyPoseShowsANewAnimationAtOnce) {
    TestWorld tw;
    tw.WriteFile("Skeletons/Arm.json", anim_test::kArmSkeleton);
    tw.Build(kCharacter);
    auto* anim = tw.Get<engine::SkeletonAnimation>("Hero");
    tw.Step(1);
    // One default step is 1/60 s, and 90 / 60 = 1.5 degrees.
    EXPECT_NEAR(anim->skeleton().FindBone("arm")->rotation, 1.5f, 1e-4f);
    anim->state().SetAnimation(0, "step", false);  // no mix from swing: shows at once
    anim->ApplyPose();
    // The first key of step is 0. A leftover of swing's 1.5 degrees would mean that the change was
    // mixed or the pose was not refreshed.
    EXPECT_NEAR(anim->skeleton().FindBone("arm")->rotation, 0.0f, 1e-4f);
}

// Drawn at time 0, where swing's keys leave the setup pose as it is. Both shapes are untextured
// and must share one batch.
TEST(SkeletonAnimationComponent, DrawsEachAttachmentInSlotOrderThroughTheNodeMatrix) {
    TestWorld tw;
    tw.WriteFile("Skeletons/Arm.json", anim_test::kArmSkeleton);
    tw.Build(kCharacter);
    auto* anim = tw.Get<engine::SkeletonAnimation>("Hero");
    engine::RenderContext context;
    anim->Draw(context);
    ASSERT_EQ(context.batches().size(), 1u);
    // A 4-corner rect then a 24-point ellipse, fans of n - 2 triangles each.
    EXPECT_EQ(context.batches()[0].indexCount, (2u + 22u) * 3u);
    const auto& v = context.vertices();
    ASSERT_EQ(v.size(), 28u);
    // The body rect's first corner (-0.25, -0.25) lands at (3, 1) + 2 * corner.
    EXPECT_NEAR(v[0].position.x, 2.5f, 1e-4f);
    EXPECT_NEAR(v[0].position.y, 0.5f, 1e-4f);
    // The palm is red and centred on the hand, at x = 7.
    float sumX = 0.0f;
    // Skips the body's 4 corners. The ellipse's points are spread evenly around it, so their mean
    // is its centre.
    for (std::size_t i = 4; i < v.size(); ++i) sumX += v[i].position.x;
    EXPECT_NEAR(sumX / 24.0f, 7.0f, 1e-3f);
    EXPECT_FLOAT_EQ(v[4].color.g, 0.0f);
}

// The error has to lead from the prefab's component field to the skeleton file and the bone in it,
// so that content authors can find the mistake.
TEST(SkeletonAnimationComponent, BadSkeletonContentNamesTheFileAndField) {
    TestWorld tw;
    tw.WriteFile("Skeletons/Broken.json", R"({"bones": [{"name": "root"}, {"name": "leg", "parent": "hip"}]})");
    tw.WriteFile("Prefab/Hero.json", R"({"name": "Hero", "components": [{"type": "SkeletonAnimation",
                                        "skeletonData": "Skeletons/Broken"}]})");
    auto made = engine::Instantiate("Prefab/Hero", tw.world());
    ASSERT_FALSE(made);
    EXPECT_NE(made.error().find("SkeletonAnimation.skeletonData"), std::string::npos) << made.error();
    EXPECT_NE(made.error().find("Skeletons/Broken.json: bones[1].parent: no earlier bone named 'hip'"),
              std::string::npos)
        << made.error();
}

}  // namespace
