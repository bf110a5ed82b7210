// The diamond reward: the split over the fliers, their burst and flight, and exact totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using ui_test::HudTest;
using ui_test::Launch;

// Checks the diamond reward by listening to the store and watching the flying copies. Reward sets
// a baseline and starts the animation; from then on the subscription turns each diamond event into
// an Arrival with the seconds since that start and the change in the total. The tests compare
// those records with DiamondShares, follow the fliers from burst to icon, and check that
// overlapping rewards and a destroyed HUD lose nothing.
struct Arrival {
    double time = 0.0;
    int added = 0;
};

class DiamondTest : public HudTest {
protected:
    void SetUp() override {
        WriteCatalogue({});
        Launch launch;
        launch.diamonds = 50;
        Boot(launch);
        subscription = data().GameDataChangeEvent.Subscribe([this](quorvin::GameDataType type) {
            if (type != quorvin::GameDataType::Diamond) return;
            // The total becomes a step by subtracting the last one seen: 50 to 64 is 14. A flier
            // with a share of 0 also raises the event and leaves an entry of 0.
            arrivals.push_back({tw.world().time() - start, data().CoinAllNum() - last});
            last = data().CoinAllNum();
        });
    }

    void Reward(int diamonds) {
        // The amount goes in before the animation starts, since PlayDiamondFlyAni takes no
        // argument. The baseline is set before it too, so that nothing from an earlier reward
        // counts.
        hud().getDiaNum = diamonds;
        arrivals.clear();
        last = data().CoinAllNum();
        start = tw.world().time();
        hud().PlayDiamondFlyAni();
    }

    // The copies flying in the layer (the inactive original stays).
    [[nodiscard]] std::vector<engine::Node*> Fliers() {
        std::vector<engine::Node*> out;
        for (const auto& child : Node("HUD/FlyLayer").children()) {
            // A copy marked for destruction can still be among the children, so it is filtered
            // out.
            if (child->activeSelf() && !child->IsPendingDestroy()) out.push_back(child.get());
        }
        return out;
    }

    [[nodiscard]] std::string Counter() { return Node("HUD/CoinBg/CoinNum").GetComponent<engine::Text>()->text(); }

    quorvin::Subscription subscription;
    std::vector<Arrival> arrivals;
    double start = 0.0;
    int last = 0;
};

TEST_F(DiamondTest, FourteenEqualSharesAndTheRestFlyToTheCounterAndAddExactlyTheReward) {
    struct Case {
        int reward;
        int share;
        int rest;
        std::size_t fliers;
    };
    // 200 / 14 is 14, with 4 left for the fifteenth flier. A reward of 10 gives fourteen shares of
    // 0 and a last one of 10; fourteen fliers leave even when the reward is 0.
    for (const Case& c : {Case{200, 14, 4, 15}, Case{28, 2, 0, 14}, Case{10, 0, 10, 15}, Case{0, 0, 0, 14}}) {
        SCOPED_TRACE("reward " + std::to_string(c.reward));
        std::array<std::int32_t, quorvin::UISimple::kFlierCount> expected{};
        expected.fill(c.share);
        expected.back() = c.rest;
        EXPECT_EQ(quorvin::UISimple::DiamondShares(c.reward), expected);

        const int before = data().CoinAllNum();
        Reward(c.reward);
        EXPECT_EQ(Fliers().size(), c.fliers) << "a last share of nothing has no flier";
        EXPECT_EQ(hud().currentDiaNum, c.reward);
        EXPECT_EQ(hud().DiamondsInFlight(), c.reward);
        EXPECT_FALSE(Node("HUD/FlyLayer/Diamond").activeSelf()) << "the original stays where it is, hidden";

        Seconds(1.2f);
        EXPECT_EQ(data().CoinAllNum(), before + c.reward);
        EXPECT_EQ(Counter(), std::to_string(before + c.reward));
        EXPECT_EQ(hud().currentDiaNum, 0);
        EXPECT_EQ(hud().DiamondsInFlight(), 0);
        EXPECT_TRUE(Fliers().empty()) << "every flier is gone after its arrival";

        // One arrival per flier, each adding its share, between 0.7 s and 1.0 s after the start.
        ASSERT_EQ(arrivals.size(), c.fliers);
        std::vector<int> added;
        for (const Arrival& a : arrivals) {
            added.push_back(a.added);
            EXPECT_GE(a.time, 0.7 - 1e-6);
            // Arrivals are noticed on frames, hence the two frames of slack; the lower bound
            // allows for rounding.
            EXPECT_LE(a.time, 1.0 + 2 * ui_test::kDt);
        }
        // Without a fifteenth flier the trailing 0 is left out. Both lists are sorted because the
        // order of arrival is not part of the check.
        std::vector<int> shares(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(c.fliers));
        std::sort(added.begin(), added.end());
        std::sort(shares.begin(), shares.end());
        EXPECT_EQ(added, shares);
    }
}

TEST_F(DiamondTest, FliersBurstUpAndOutWithinTheirBoxThenLandOnTheIcon) {
    Reward(200);
    const engine::Vec3 origin = Node("HUD/FlyLayer/Diamond").localPosition();
    Seconds(0.45f);  // the burst is over, the flight not begun
    const std::vector<engine::Node*> fliers = Fliers();
    ASSERT_EQ(fliers.size(), 15U);
    std::vector<float> xs;
    for (const engine::Node* f : fliers) {
        const engine::Vec3 offset = f->localPosition() - origin;
        EXPECT_GE(offset.x, -300.0f - 1e-3f);
        EXPECT_LE(offset.x, 299.0f + 1e-3f);
        // UI space runs down: "up to 399 units up" is a negative y.
        EXPECT_LE(offset.y, 1e-3f);
        EXPECT_GE(offset.y, -399.0f - 1e-3f);
        xs.push_back(offset.x);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_NE(xs.front(), xs.back()) << "the fliers spread out";

    // Each flier is last seen on the icon, where it waits a moment before it goes.
    const engine::Vec3 icon = Node("HUD/CoinBg/CoinIcon").position();
    std::map<std::uint64_t, engine::Vec3> lastSeen;
    for (int frame = 0; frame < 40; ++frame) {
        // The position is taken before the frame runs, so the last entry for a flier is from just
        // before it goes. Ids are the keys because the nodes are destroyed meanwhile.
        for (const engine::Node* f : Fliers()) lastSeen[f->id()] = f->position();
        Frame();
    }
    EXPECT_TRUE(Fliers().empty());
    ASSERT_EQ(lastSeen.size(), 15U);
    for (const auto& [id, position] : lastSeen) EXPECT_LT(glm::distance(position, icon), 1e-2f) << "flier " << id;
}

TEST_F(DiamondTest, OverlappingRewardsEachAddTheirOwnShares) {
    const int before = data().CoinAllNum();
    Reward(200);
    Seconds(0.3f);
    hud().getDiaNum = 28;
    hud().PlayDiamondFlyAni();
    // At 0.3 s none of the first fifteen has landed, and 28 leaves no rest, so the second reward
    // adds fourteen.
    EXPECT_EQ(Fliers().size(), 15U + 14U);
    Seconds(1.5f);
    EXPECT_EQ(data().CoinAllNum(), before + 228);
    EXPECT_EQ(hud().DiamondsInFlight(), 0);
}

// Rewards whose sum no 32-bit count holds: the store stops at its limit, and once every flier has
// landed nothing stays counted as in flight (the bot waits for that; the HUD's end would pay it out).
TEST_F(DiamondTest, OverlappingRewardsBeyondAnyCountLandToNothingInFlight) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    for (int i = 0; i < 3; ++i) Reward(kMax);
    EXPECT_EQ(hud().DiamondsInFlight(), 3 * static_cast<std::int64_t>(kMax));
    Seconds(1.2f);
    EXPECT_EQ(hud().DiamondsInFlight(), 0);
    EXPECT_EQ(data().CoinAllNum(), kMax);
}

TEST_F(DiamondTest, DiamondsStillInFlightAreNotLostWhenTheHudGoes) {
    const int before = data().CoinAllNum();
    Reward(200);
    Seconds(0.8f);  // some have landed, some are flying
    // These two make sure the HUD is destroyed in mid-reward; otherwise the final total would
    // prove nothing.
    ASSERT_GT(data().CoinAllNum(), before);
    ASSERT_LT(data().CoinAllNum(), before + 200);
    tw.world().Destroy(Node("HUD"));
    Frame();
    EXPECT_EQ(quorvin::UISimple::Instance(), nullptr);
    EXPECT_EQ(data().CoinAllNum(), before + 200);
    // The saved record must hold the completed total as well: 50 + 200 gives 1/250/0/0/0.
    EXPECT_EQ(engine::PlayerPrefs::Get().GetString("GameMainData"), "1/" + std::to_string(before + 200) + "/0/0/0");
}

}  // namespace
