// The diamond reward: copies of the diamond image burst out, fly to the counter, and each arrival
// adds its share to the stored diamond count.
#include <random>

#include "data/GameData.h"
#include "data/Saturating.h"
#include "engine/content/Template.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UISimple.h"

namespace quorvin {
namespace {

// Also the index of the last share, the one that takes the remainder.
constexpr int kEqualShares = UISimple::kFlierCount - 1;
constexpr float kBurstTime = 0.4f;
constexpr float kFlightMin = 0.2f;
constexpr float kFlightMax = 0.5f;
constexpr float kVanishDelay = 0.05f;

// Depth-first search through the node and everything below it; null when the id is not there.
engine::Node* FindBelow(engine::Node& node, std::uint64_t id) {
    if (node.id() == id) return &node;
    for (const auto& child : node.children()) {
        if (engine::Node* found = FindBelow(*child, id)) return found;
    }
    return nullptr;
}

// The flier, or null when something else removed it (or its layer) meanwhile.
engine::Node* LiveFlier(engine::World& world, std::uint64_t id) {
    for (const auto& root : world.roots()) {
        if (engine::Node* found = FindBelow(*root, id)) return found->IsPendingDestroy() ? nullptr : found;
    }
    return nullptr;
}

}  // namespace

// The shares always add up to the reward. For 200: 200 / 14 = 14, fourteen shares make 196, and
// the last gets 4. For 10 the division gives 0, so the last share carries all 10. Division
// truncates towards zero, so -200 splits into fourteen times -14 and a last -4.
std::array<std::int32_t, UISimple::kFlierCount> UISimple::DiamondShares(std::int32_t diamonds) {
    std::array<std::int32_t, kFlierCount> shares{};
    const std::int32_t share = diamonds / kEqualShares;
    shares.fill(share);
    shares[kEqualShares] = diamonds - kEqualShares * share;
    return shares;
}

void UISimple::PlayDiamondFlyAni() {
    // Set before the sequence starts, because WaitFlyToDestination reads it when a flier leaves
    // for the counter.
    diaFlyDestination = coinIconTrans;
    if (coinImage_BeCloned == nullptr) {
        Report("coinImage_BeCloned is not set; the reward of " + std::to_string(getDiaNum) +
               " diamonds is added without its flight");
        if (GameData* data = GameData::Instance()) data->CollectDiamonds(getDiaNum);
        return;
    }
    // Copies go under the same parent as the image, so they start at its place and in its layer.
    StartSequence(PlayDiaFlyAni(coinImage_BeCloned, coinImage_BeCloned->node().parent(), nullptr, false));
}

engine::Sequence UISimple::PlayDiaFlyAni(engine::Image* diaSp, engine::Node* dia_parent, engine::Text* /*collectDiaNum*/,
                                         bool isBox) {
    // A box reward leaves currentDiaNum as the caller set it.
    if (!isBox) currentDiaNum = getDiaNum;
    if (diaSp == nullptr) {
        Report("no diamond image to copy; the reward of " + std::to_string(getDiaNum) + " diamonds is added at once");
        if (GameData* data = GameData::Instance()) data->CollectDiamonds(getDiaNum);
        currentDiaNum = 0;
        co_return;
    }
    const std::array<std::int32_t, kFlierCount> shares = DiamondShares(getDiaNum);
    for (int i = 0; i < kFlierCount; ++i) {
        // A last share of nothing needs no flier.
        if (i == kEqualShares && shares[i] == 0) break;
        engine::Result<engine::Node*> copy = engine::Clone(diaSp->node(), world(), dia_parent);
        // A failed copy costs the player nothing: its share is stored at once and the loop goes on
        // with the next flier.
        if (!copy) {
            Report("a diamond flier could not be made (" + copy.error() + "); its " + std::to_string(shares[i]) +
                   " diamonds are added at once");
            if (GameData* data = GameData::Instance()) data->CollectDiamonds(shares[i]);
            currentDiaNum = SaturatingAdd(currentDiaNum, -shares[i]);
            continue;
        }
        engine::Node& flier = *copy.value();
        // The image being copied is kept inactive in the scene, so the copy has to be switched on.
        flier.SetActive(true);
        FlyOne(flier, shares[i]);
    }
    co_return;
}

// Starts the burst and, beside it, the sequence that later sends the flier to the counter and pays
// its share. The target lies up to 300 to either side and up to 399 above the start.
void UISimple::FlyOne(engine::Node& flier, std::int32_t addNum) {
    std::uniform_int_distribution<int> offsetX(-300, 299);
    std::uniform_int_distribution<int> offsetY(0, 399);
    const int x = offsetX(random);
    const int y = offsetY(random);
    // UI space is y down: the burst goes up and out, towards the counter at the top.
    const engine::Vec3 target = flier.localPosition() + engine::Vec3(static_cast<float>(x), -static_cast<float>(y), 0.0f);
    auto burst = engine::Tweens(world()).MoveLocal(flier, target, kBurstTime);
    if (!aniCurve.empty()) burst.SetCurve(aniCurve);
    StartSequence(WaitFlyToDestination(&flier, kBurstTime, 0, nullptr, addNum));
}

engine::Sequence UISimple::WaitFlyToDestination(engine::Node* diaTrans, float timer, int /*i*/,
                                                engine::Text* /*collectDiaNum*/, int addNum) {
    // The node can be destroyed during a wait, which would leave the pointer dangling. The id is
    // therefore taken now, and the node is looked up again after each wait.
    const std::uint64_t id = diaTrans != nullptr ? diaTrans->id() : 0;
    // Counted before the first wait, so that OnDestroy can pay the share if the HUD goes while it
    // is under way.
    diamondsInFlight += addNum;
    // With the burst time of 0.4 this is 0.4 * 0.75 + 0.2 = 0.5 seconds: the burst ends and the
    // flier rests for 0.1 before it leaves.
    co_await engine::Wait(timer * 0.75f + 0.2f);

    std::uniform_real_distribution<float> flightTime(kFlightMin, kFlightMax);
    // Drawn even when the flier is gone, so the random sequence does not shift for the fliers
    // after it.
    const float d = flightTime(random);
    // Without a flier or a destination just the movement is skipped; the wait and the payment
    // below still happen.
    if (engine::Node* flier = LiveFlier(world(), id); flier != nullptr && diaFlyDestination != nullptr) {
        auto flight = engine::Tweens(world()).MoveWorld(*flier, diaFlyDestination->position(), d);
        if (!aniCurve.empty()) flight.SetCurve(aniCurve);
    }
    co_await engine::Wait(d);

    // A reward started meanwhile reset the count; an older flier's share must not wrap it.
    currentDiaNum = SaturatingAdd(currentDiaNum, -addNum);
    // Taken off and stored with no wait in between, so OnDestroy can never pay the same share
    // again.
    diamondsInFlight -= addNum;
    if (GameData* data = GameData::Instance()) {
        data->CollectDiamonds(addNum);
        if (coinNumText != nullptr) coinNumText->SetText(std::to_string(data->CoinAllNum()));
    } else {
        Report("no GameData in the game; " + std::to_string(addNum) + " diamonds could not be added");
    }
    co_await engine::Wait(kVanishDelay);
    // Looked up once more, as the flier may have been removed during the last wait.
    if (engine::Node* flier = LiveFlier(world(), id)) world().Destroy(*flier);
}

}  // namespace quorvin
