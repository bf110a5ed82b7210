// Every character in assets/Skeletons is one the level templates can cast in any role: it loads,
// it has the five animations the templates name, each of them visibly moves it, and its fall ends
// with it tipped over, so a failure reads as one.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "tests/support/Fixtures.h"

namespace {

namespace fs = std::filesystem;

const char* const kRoleAnimations[] = {"idle", "space", "walk", "cheer", "fall"};

// A visible move at the size the levels draw characters (about 2.5 units tall): an idle breath at least.
constexpr float kVisibleMove = 0.03f;

std::vector<std::string> ShippedSkeletons() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(QUORVIN_SOURCE_ASSETS) / "Skeletons")) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    return names;
}

std::shared_ptr<engine::SkeletonData> LoadShipped(const std::string& name) {
    const std::string source = "Skeletons/" + name + ".json";
    std::string error;
    auto data = engine::SkeletonData::Parse(testing_support::ReadAsset(source), source, error);
    EXPECT_NE(data, nullptr) << error;
    return data;
}

// Bone origins, then the centres of the drawn parts: a turn of a bone moves what hangs on it.
std::vector<engine::Vec2> BonePositions(const engine::Skeleton& skeleton) {
    std::vector<engine::Vec2> positions;
    for (const auto& bone : skeleton.bones()) positions.push_back({bone.worldX, bone.worldY});
    return positions;
}

std::vector<engine::Vec2> PartPositions(const engine::Skeleton& skeleton) {
    auto positions = BonePositions(skeleton);
    for (const auto& slot : skeleton.slots()) {
        if (slot.attachment) positions.push_back(slot.bone->LocalToSkeleton({slot.attachment->x, slot.attachment->y}));
    }
    return positions;
}

// Bone and part positions after playing `animation` for `seconds` from the setup pose.
std::vector<engine::Vec2> PoseAt(const std::shared_ptr<engine::SkeletonData>& data, const std::string& animation,
                                 float seconds, bool withParts = false) {
    engine::Skeleton skeleton(data);
    engine::AnimationState state(data);
    state.SetAnimation(0, animation, false);
    state.Update(seconds);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    return withParts ? PartPositions(skeleton) : BonePositions(skeleton);
}

float LargestMove(const std::vector<engine::Vec2>& from, const std::vector<engine::Vec2>& to) {
    float largest = 0.0f;
    for (std::size_t i = 0; i < from.size(); ++i) {
        largest = std::max(largest, std::hypot(to[i].x - from[i].x, to[i].y - from[i].y));
    }
    return largest;
}

engine::Vec2 Centroid(const std::vector<engine::Vec2>& points) {
    engine::Vec2 sum{0.0f, 0.0f};
    for (const auto& p : points) sum = {sum.x + p.x, sum.y + p.y};
    return {sum.x / static_cast<float>(points.size()), sum.y / static_cast<float>(points.size())};
}

TEST(ShippedSkeletons, TheCastTheLevelsUseIsThere) {
    const auto names = ShippedSkeletons();
    const std::set<std::string> shipped(names.begin(), names.end());
    for (const char* name : {"Hopper", "Pup", "Bolt", "Lulu", "Pingo"}) EXPECT_TRUE(shipped.count(name)) << name;
}

TEST(ShippedSkeletons, EachLoadsWithTheFiveRoleAnimationsAndEachOneMovesIt) {
    for (const auto& name : ShippedSkeletons()) {
        if (name == "Walker") continue;  // the engine demo's figure, not a cast member
        SCOPED_TRACE(name);
        const auto data = LoadShipped(name);
        if (!data) continue;
        engine::Skeleton setup(data);
        setup.UpdateWorldTransform();
        const auto rest = PartPositions(setup);
        for (const char* animation : kRoleAnimations) {
            const auto* found = data->FindAnimation(animation);
            ASSERT_NE(found, nullptr) << "no animation '" << animation << "'";
            ASSERT_GT(found->duration, 0.0f) << animation;
            float moved = 0.0f;
            for (int step = 1; step <= 8; ++step) {
                moved = std::max(moved, LargestMove(rest, PoseAt(data, animation, found->duration * step / 8.0f, true)));
            }
            EXPECT_GT(moved, kVisibleMove) << animation << " leaves the character standing still";
        }
    }
}

TEST(ShippedSkeletons, TheFallEndsTippedOver) {
    for (const auto& name : ShippedSkeletons()) {
        if (name == "Walker") continue;
        SCOPED_TRACE(name);
        const auto data = LoadShipped(name);
        if (!data || !data->FindAnimation("fall")) continue;
        engine::Skeleton setup(data);
        setup.UpdateWorldTransform();
        const auto rest = BonePositions(setup);
        const auto end = PoseAt(data, "fall", data->FindAnimation("fall")->duration);
        // The direction from the body's middle to its highest bone turns by more than a right angle.
        std::size_t top = 0;
        for (std::size_t i = 1; i < rest.size(); ++i) {
            if (rest[i].y > rest[top].y) top = i;
        }
        const auto c0 = Centroid(rest);
        const auto c1 = Centroid(end);
        const float ux = rest[top].x - c0.x, uy = rest[top].y - c0.y;
        const float vx = end[top].x - c1.x, vy = end[top].y - c1.y;
        const float cosine = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
        EXPECT_LT(cosine, 0.0f) << "the fall ends with the character still upright";
    }
}

}  // namespace
