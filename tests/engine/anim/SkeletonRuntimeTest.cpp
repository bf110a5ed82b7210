/*
 * Poses a small arm skeleton through the animation state and checks the bone values that come out:
 * key sampling, cross-fades, entry times and mirroring. Each test starts from a fresh Posed, sets
 * an animation on track 0 and then calls At, whose argument is a step added to the running time.
 * The expected angles are worked out from the keys and mix times in ArmData, so a change to that
 * fixture moves the numbers here.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "tests/engine/anim/SkeletonFixture.h"

namespace {

using anim_test::ArmData;

struct Posed {
    // Declared first because members initialise in declaration order and the other two are built
    // from it.
    std::shared_ptr<engine::SkeletonData> data = ArmData();
    engine::Skeleton skeleton{data};
    engine::AnimationState state{data};

    // Advance to `time` seconds after the last SetAnimation, then pose.
    void At(float time) {
        // The order matters: Update moves the clock, Apply writes the bones' local values, and
        // UpdateWorldTransform derives worldX and worldY from them. Steps add up, so At(1.5f)
        // followed by At(0.5f) leaves an entry at 2.0.
        state.Update(time);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
    }
    [[nodiscard]] float ArmRotation() { return skeleton.FindBone("arm")->rotation; }
};

struct SampleCase {
    const char* animation;
    bool loop;
    float time;
    float armRotation;
};

TEST(SkeletonSampling, AtAndBetweenKeysLinearAndStepped) {
    // Swing turns 90 degrees in one second, so 0.25 s gives 22.5, and a looped 1.25 s wraps to the
    // same place. Step holds each key until the next: 45 from 0.5 s up to, but not including, 1.0
    // s.
    const SampleCase cases[] = {
        {"swing", false, 0.0f, 0.0f},   {"swing", false, 0.25f, 22.5f}, {"swing", false, 1.0f, 90.0f},
        {"swing", false, 3.0f, 90.0f},  // a one-shot holds its last key
        {"swing", true, 1.25f, 22.5f},  // a loop wraps
        {"step", false, 0.49f, 0.0f},   {"step", false, 0.5f, 45.0f},   {"step", false, 0.99f, 45.0f},
        {"step", false, 1.0f, 90.0f},
    };
    for (const auto& c : cases) {
        // A new Posed for each row keeps the previous row's animation from fading into this one.
        Posed p;
        ASSERT_NE(p.state.SetAnimation(0, c.animation, c.loop), nullptr);
        p.At(c.time);
        EXPECT_NEAR(p.ArmRotation(), c.armRotation, 1e-4f) << c.animation << " at " << c.time;
    }
}

TEST(SkeletonSampling, TranslateAddsToAndScaleMultipliesTheSetupPose) {
    Posed p;
    p.state.SetAnimation(0, "swing", false);
    p.At(0.5f);
    const engine::Bone& root = *p.skeleton.FindBone("root");
    EXPECT_NEAR(root.x, 1.0f, 1e-5f);
    EXPECT_NEAR(root.y, -0.5f, 1e-5f);
    EXPECT_NEAR(root.scaleX, 2.0f, 1e-5f);
    // Arm is unkeyed on translate: setup x = 1, then through root's scale 2 and the arm's 45 degrees.
    const engine::Bone& hand = *p.skeleton.FindBone("hand");
    // 1 + 2 * 1.7071 = 4.4142.
    EXPECT_NEAR(hand.worldX, 1.0f + 2.0f * (1.0f + 0.70710678f), 1e-4f);
    // -0.5 + 0.7071 = 0.2071; root's x scale of 2 does not touch y.
    EXPECT_NEAR(hand.worldY, -0.5f + 0.70710678f, 1e-4f);
}

TEST(SkeletonMix, CrossFadesByTheDataMixTimeWhileTheOldAnimationRunsOn) {
    Posed p;
    p.state.SetAnimation(0, "swing", true);
    p.At(0.5f);  // swing at 45
    engine::TrackEntry* raise = p.state.SetAnimation(0, "raise", true);
    ASSERT_NE(raise, nullptr);
    EXPECT_FLOAT_EQ(raise->mixDuration(), 0.5f);
    // A zero step poses without advancing the fade.
    p.At(0.0f);
    EXPECT_NEAR(p.ArmRotation(), 45.0f, 1e-4f);  // the fade starts from what showed
    p.At(0.25f);
    // swing has moved on to 67.5; halfway towards raise's -90.
    EXPECT_NEAR(p.ArmRotation(), 67.5f + (-90.0f - 67.5f) * 0.5f, 1e-3f);
    // The two quarter seconds use up the 0.5 s mix, so the old entry is let go.
    p.At(0.25f);
    EXPECT_NEAR(p.ArmRotation(), -90.0f, 1e-4f);
    EXPECT_EQ(raise->mixingFrom(), nullptr);
}

TEST(SkeletonMix, WithoutAMixTimeTheNewAnimationShowsAtOnce) {
    Posed p;
    p.state.SetAnimation(0, "step", true);
    p.At(0.6f);
    engine::TrackEntry* swing = p.state.SetAnimation(0, "swing", false);  // default mix 0
    EXPECT_EQ(swing->mixingFrom(), nullptr);
    p.At(0.0f);
    EXPECT_NEAR(p.ArmRotation(), 0.0f, 1e-5f);
}

TEST(SkeletonMix, RapidChangesFadeFromTheBlendNotFromAJump) {
    Posed p;
    // Gives the change from raise back to swing a fade of its own; the key is the old animation,
    // then the new one.
    p.data->mixes_[{"raise", "swing"}] = 0.5f;
    p.state.SetAnimation(0, "swing", true);
    p.At(0.5f);
    p.state.SetAnimation(0, "raise", true);
    p.At(0.25f);
    const float blended = p.ArmRotation();
    p.state.SetAnimation(0, "swing", true);
    p.At(0.0f);
    EXPECT_NEAR(p.ArmRotation(), blended, 1e-3f);
}

TEST(SkeletonState, UnknownAnimationOrTrackIsLoggedAndChangesNothing) {
    engine::ScopedLogCapture logs;
    Posed p;
    p.state.SetLogName("Hero");
    engine::TrackEntry* swing = p.state.SetAnimation(0, "swing", true);
    EXPECT_EQ(p.state.SetAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(p.state.SetAnimation(1, "swing", true), nullptr);
    EXPECT_EQ(p.state.GetCurrent(0), swing);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "Hero: unknown animation 'dance'"));
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "only track 0"));
}

TEST(SkeletonState, EntryTimesAndCompletion) {
    Posed p;
    engine::TrackEntry* once = p.state.SetAnimation(0, "raise", false);
    p.At(1.5f);
    EXPECT_FALSE(once->IsComplete());
    p.At(0.5f);
    EXPECT_TRUE(once->IsComplete());
    EXPECT_FLOAT_EQ(once->AnimationTime(), 2.0f);
    engine::TrackEntry* looping = p.state.SetAnimation(0, "raise", true);
    p.At(5.0f);
    EXPECT_FALSE(looping->IsComplete());
    // Raise lasts 2 s, so 5 s is two full rounds plus 1 s.
    EXPECT_NEAR(looping->AnimationTime(), 1.0f, 1e-5f);
}

TEST(SkeletonPose, NegativeScaleXMirrorsTheWholeSkeleton) {
    Posed p;
    p.state.SetAnimation(0, "swing", false);
    p.At(0.5f);
    const engine::Bone& hand = *p.skeleton.FindBone("hand");
    // Copied before mirroring, because hand refers to the live bone and changes with the next
    // UpdateWorldTransform.
    const float x = hand.worldX;
    const float y = hand.worldY;
    p.skeleton.scaleX = -1.0f;
    p.skeleton.UpdateWorldTransform();
    EXPECT_NEAR(hand.worldX, -x, 1e-5f);
    EXPECT_NEAR(hand.worldY, y, 1e-5f);
}

}  // namespace
