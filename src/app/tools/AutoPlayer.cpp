#include "app/tools/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/overlays/AdOverlay.h"
#include "app/input/InputScript.h"
#include "data/GameData.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/InputRouter.h"
#include "flow/GameManager.h"
#include "level/DragCheck.h"
#include "level/LevelMake.h"
#include "ui/UISimple.h"

namespace app {

namespace {

// Nothing a player does takes this long; a bot still waiting is stuck on broken content or flow.
constexpr double kStuckAfter = 90.0;
// How long a player waits for the video icon, and for the video's reward, before playing without.
constexpr double kHintReadyWait = 6.0;
constexpr double kHintRewardWait = 60.0;
// A drag takes this many frames; closer than this (canvas units) to the aim counts as there.
constexpr int kDragFrames = 12;
constexpr float kAimSlack = 0.01f;
constexpr int kMaxCorrections = 3;
constexpr int kMaxFailuresWhenExact = 3;

bool Grown(const engine::Node* node) { return node != nullptr && node->localScale().x >= 0.999f; }

bool Shown(const engine::Node* node) { return node != nullptr && node->activeInHierarchy(); }

}  // namespace

AutoPlayer::AutoPlayer(AutoPlaySettings settings) : settings_(settings), random_(settings.seed) {}

float AutoPlayer::Uniform() {
    // 24 bits of the generator's output: the same numbers on every standard library.
    return static_cast<float>(random_() >> 8) / 16777216.0f;
}

float AutoPlayer::Think() { return 0.25f + 0.35f * Uniform(); }

void AutoPlayer::Enter(Phase phase, double now, float delay) {
    phase_ = phase;
    phaseSince_ = now;
    dueAt_ = now + static_cast<double>(delay);
}

const char* AutoPlayer::PhaseName(Phase phase) {
    switch (phase) {
        case Phase::WaitGame: return "waiting for the game";
        case Phase::Start: return "tapping start";
        case Phase::WaitSelection: return "waiting for the options";
        case Phase::Hint: return "waiting for the tip button";
        case Phase::WaitHint: return "watching the hint's video";
        case Phase::Choose: return "choosing an option";
        case Phase::WaitBar: return "waiting for the bar";
        case Phase::Drag: return "dragging the bar";
        case Phase::WaitOutcome: return "waiting for the outcome";
    }
    return "?";
}

// Draws the attempt: a hit is the right item released within tolerance; a miss is, by a coin,
// the wrong item or the right one released clearly outside the tolerance.
void AutoPlayer::Plan(const quorvin::LevelMake& level) {
    attempt_ = Attempt{};
    attempt_.hint = settings_.hints > 0.0 && Uniform() < settings_.hints;
    const bool hit = Uniform() < settings_.accuracy;
    const bool missByItem = Uniform() < 0.5f;

    const float min = level.transValue_right_min;
    const float max = level.transValue_right_max;
    const float distance = max - min;
    const float success = level.transValue_right_success;
    const float span = std::fabs(success - level.transValue_right_init);
    const float lo = std::min(min, max);
    const float hi = std::max(min, max);
    const auto barOf = [&](float value) { return distance != 0.0f ? (value - min) / distance : 0.0f; };

    if (hit) {
        // Not dead on: a finger lands somewhere in the middle of the tolerance.
        const float jitter = (2.0f * Uniform() - 1.0f) * 0.4f * level.offset_right * span;
        attempt_.targetBar = barOf(std::clamp(success + jitter, lo, hi));
        return;
    }
    // A clear miss by the bar: further from the answer than the tolerance, with a margin.
    const float margin = (level.offset_right * 1.5f + 0.1f) * span;
    const float below = std::max(0.0f, (success - margin) - lo);
    const float above = std::max(0.0f, hi - (success + margin));
    const bool canMissByBar = below + above > 0.0f;
    // With the hint only the right item can be chosen.
    if ((missByItem && !attempt_.hint) || !canMissByBar) {
        if (attempt_.hint) {
            attempt_.targetBar = barOf(success);  // nothing to miss by: play it right
            return;
        }
        attempt_.rightItem = false;
        attempt_.withinTolerance = false;
        attempt_.targetBar = Uniform();
        return;
    }
    attempt_.withinTolerance = false;
    const float pick = Uniform() * (below + above);
    const float value = pick < below ? lo + pick : success + margin + (pick - below);
    attempt_.targetBar = barOf(value);
}

bool AutoPlayer::Tap(engine::World& world, const engine::Node* node, std::string& error) {
    const std::optional<engine::Vec2> at = node != nullptr ? InputScript::CanvasCentre(*node) : std::nullopt;
    if (!at) {
        error = std::string("autoplay: ") + PhaseName(phase_) + ": the element to tap is not on a canvas";
        return false;
    }
    engine::InputRouter& router = engine::InputRouter::For(world);
    router.Push({engine::PointerPhase::Down, 0, *at});
    router.Push({engine::PointerPhase::Up, 0, *at});
    return true;
}

// One frame of the drag: press on the handle, move towards the aim a step a frame, look where the
// handle went and correct, then let go.
bool AutoPlayer::StepDrag(engine::World& world, std::string& error) {
    quorvin::UISimple* hud = quorvin::UISimple::Instance();
    quorvin::DragCheck* bar = hud != nullptr ? hud->dragCheck : nullptr;
    if (bar == nullptr || bar->barLength <= 0.0f) {
        error = "autoplay: the bar has no handle to drag";
        return false;
    }
    engine::InputRouter& router = engine::InputRouter::For(world);
    if (!pressed_) {
        const std::optional<engine::Vec2> at = InputScript::CanvasCentre(bar->node());
        if (!at) {
            error = "autoplay: the bar's handle is not on a canvas";
            return false;
        }
        pointer_ = *at;
        // The handle moves by the pointer's movement in canvas units.
        dragStep_ = (attempt_.targetBar - bar->GetProgress()) * bar->barLength / static_cast<float>(kDragFrames);
        dragStepsLeft_ = kDragFrames;
        corrections_ = 0;
        pressed_ = true;
        router.Push({engine::PointerPhase::Down, 0, pointer_});
        return true;
    }
    if (dragStepsLeft_ > 0) {
        --dragStepsLeft_;
        pointer_.x += dragStep_;
        router.Push({engine::PointerPhase::Drag, 0, pointer_});
        return true;
    }
    const float off = (attempt_.targetBar - bar->GetProgress()) * bar->barLength;
    const bool pinned = (attempt_.targetBar <= 0.0f && bar->GetProgress() <= 0.0f) ||
                        (attempt_.targetBar >= 1.0f && bar->GetProgress() >= 1.0f);
    if (std::fabs(off) > kAimSlack && !pinned && corrections_ < kMaxCorrections) {
        ++corrections_;
        pointer_.x += off;
        router.Push({engine::PointerPhase::Drag, 0, pointer_});
        return true;
    }
    router.Push({engine::PointerPhase::Up, 0, pointer_});
    pressed_ = false;
    return true;
}

// After a release: a completed level advances the progress; a passed first pair switches the flow
// to the template's next definition; anything else brings a fresh copy, a failure.
void AutoPlayer::Observe(double now) {
    const quorvin::GameData* data = quorvin::GameData::Instance();
    const quorvin::GameManager* flow = quorvin::GameManager::Instance();
    if (data == nullptr || flow == nullptr) return;
    if (data->LevelID() != levelIdAtRelease_) {
        ++tally_.completed;
        failuresInARow_ = 0;
    } else if (flow->currentLevelMake != levelAtRelease_) {
        if (flow->currentLevelMake != nullptr && flow->currentLevelMake == nextPairAtRelease_) {
            failuresInARow_ = 0;  // the first pair of a two-pair level passed
        } else {
            ++tally_.failures;
            ++failuresInARow_;
        }
    } else {
        return;
    }
    lastProgressAt_ = now;
    Enter(Phase::WaitSelection, now);
}

bool AutoPlayer::BeforeStep(engine::World& world, double frameTime, std::string& error) {
    const double now = world.time();
    quorvin::UISimple* hud = quorvin::UISimple::Instance();
    quorvin::GameManager* flow = quorvin::GameManager::Instance();
    quorvin::GameData* data = quorvin::GameData::Instance();
    if (Done()) return true;
    if (now - lastProgressAt_ > kStuckAfter) {
        error = std::string("autoplay: stuck ") + PhaseName(phase_) + " for " + std::to_string(static_cast<int>(kStuckAfter)) +
                " s at " + std::to_string(now) + " s (level id " + std::to_string(data != nullptr ? data->LevelID() : 0) + ")";
        return false;
    }
    if (hud == nullptr || flow == nullptr || data == nullptr) return true;
    // A full-screen ad takes every press: a player waits for it to end. The ad screen is always a
    // root of its own, so the roots are all there is to look through.
    const engine::Node* ad = world.FindRoot(AdOverlay::kScreenName);
    if (!pressed_ && ad != nullptr && ad->activeInHierarchy()) {
        dueAt_ = std::max(dueAt_, frameTime);
        return true;
    }
    const quorvin::LevelMake* level = flow->currentLevelMake;

    switch (phase_) {
        case Phase::WaitGame:
            if (level == nullptr) return true;
            lastProgressAt_ = now;
            if (Shown(hud->startBtnTrans)) {
                Enter(Phase::Start, now, Think());
            } else {
                Enter(Phase::WaitSelection, now);
            }
            return true;
        case Phase::Start:
            if (frameTime < dueAt_) return true;
            Enter(Phase::WaitSelection, now);
            return Tap(world, hud->startBtnTrans, error);
        case Phase::WaitSelection: {
            const bool open = level != nullptr && !hud->IsSelectionTaken() && hud->select_0 != nullptr &&
                              hud->select_1 != nullptr && hud->select_0->childCount() > 0 &&
                              hud->select_1->childCount() > 0 && Grown(hud->select_0) && Grown(hud->select_1);
            if (!open) return true;
            lastProgressAt_ = now;
            Plan(*level);
            Enter(attempt_.hint ? Phase::Hint : Phase::Choose, now, Think());
            return true;
        }
        case Phase::Hint:
            if (hud->isCurrentInTipState) {
                Enter(Phase::Choose, now, Think());
            } else if (frameTime >= dueAt_ && Grown(hud->tipTrans) && Shown(hud->vedioTrans)) {
                Enter(Phase::WaitHint, now);
                return Tap(world, hud->tipTrans, error);
            } else if (now - phaseSince_ > kHintReadyWait) {
                Enter(Phase::Choose, now, Think());  // no video to watch: play without the hint
                attempt_.hint = false;
            }
            return true;
        case Phase::WaitHint:
            if (hud->isCurrentInTipState) {
                Enter(Phase::Choose, now, Think());
            } else if (now - phaseSince_ > kHintRewardWait) {
                attempt_.hint = false;
                Enter(Phase::Choose, now, Think());
            }
            return true;
        case Phase::Choose: {
            if (frameTime < dueAt_ || level == nullptr) return true;
            // The right item sits in slot 0 when the level orders it first.
            const bool rightInSlot0 = level->isSelectOrder;
            const bool slot0 = attempt_.rightItem == rightInSlot0;
            Enter(Phase::WaitBar, now);
            return Tap(world, slot0 ? hud->select_0 : hud->select_1, error);
        }
        case Phase::WaitBar:
            if (hud->dragCheck == nullptr || !Shown(&hud->dragCheck->node())) {
                // A tap the HUD did not take (a wrong item while hinted) would leave the options open.
                if (!hud->IsSelectionTaken() && now - phaseSince_ > 1.0) Enter(Phase::WaitSelection, now);
                return true;
            }
            Enter(Phase::Drag, now, Think());
            return true;
        case Phase::Drag:
            if (frameTime < dueAt_) return true;
            if (!StepDrag(world, error)) return false;
            if (!pressed_) {
                ++tally_.attempts;
                lastProgressAt_ = now;
                levelIdAtRelease_ = data->LevelID();
                levelAtRelease_ = level;
                nextPairAtRelease_ = level != nullptr && level->isGoOnOtherTwoSelect ? level->theNextLevelMake : nullptr;
                Enter(Phase::WaitOutcome, now);
            }
            return true;
        case Phase::WaitOutcome:
            Observe(now);
            // Aiming right every time and still failing: the answer cannot be reached as authored.
            if (settings_.accuracy >= 1.0 && failuresInARow_ >= kMaxFailuresWhenExact) {
                error = "autoplay: level id " + std::to_string(data->LevelID()) + " failed " +
                        std::to_string(failuresInARow_) + " times in a row at accuracy 1 (see --validate)";
                return false;
            }
            return true;
    }
    return true;
}

bool AutoPlayer::Done() const {
    if (tally_.completed < settings_.levels) return false;
    // The last reward is still flying to the counter until it lands.
    const quorvin::UISimple* hud = quorvin::UISimple::Instance();
    return hud == nullptr || hud->DiamondsInFlight() == 0;
}

std::string AutoPlayer::SummaryLine(const engine::World& world) const {
    const quorvin::GameData* data = quorvin::GameData::Instance();
    // The progress it reports is what the player keeps only when it reached the disk.
    const bool unsaved = engine::PlayerPrefs::IsInstalled() && engine::PlayerPrefs::Get().HasUnsaved();
    char line[256];
    std::snprintf(line, sizeof line,
                  "{\"completed\": %d, \"attempts\": %d, \"failures\": %d, \"levelId\": %d, \"diamonds\": %d, "
                  "\"seconds\": %.3f, \"unsaved\": %s}",
                  tally_.completed, tally_.attempts, tally_.failures, data != nullptr ? data->LevelID() : 0,
                  data != nullptr ? data->CoinAllNum() : 0, world.time(), unsaved ? "true" : "false");
    return line;
}

bool AutoPlayer::Finish(engine::World& world, std::string& /*error*/) {
    if (finished_) return true;
    finished_ = true;
    std::printf("%s\n", SummaryLine(world).c_str());
    std::fflush(stdout);
    return true;
}

}  // namespace app
