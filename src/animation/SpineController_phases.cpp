// The outcome phases, their timers, walking and falling, and the whole plays of a reacting character.
#include <algorithm>
#include <iterator>
#include <string>

#include "animation/SpineController.h"
#include "data/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"

namespace quorvin {

// Loops until something else is set on track 0. It leaves isNeedWalk and isNeedFall alone, so a
// character that is moving keeps moving in its idle pose.
void SpineController::PlayIdleAni() { SetTrackAnimation(ani_idle, true); }

void SpineController::PlaySpaceAni() { SetTrackAnimation(ani_space, true); }

namespace {

using S = SpineController;

// Which fields make up a phase. A null member is an effect the phase does not have: the second
// lead-ins only animate and walk, the before-failed-0 phase has no sound, and only the failed one falls.
struct PhaseFields {
    // PlayPhase and PhaseDuration read animation, loop, duration and walk without a null test, so
    // each row of kPhases must set these four.
    std::string S::*animation = nullptr;
    bool S::*loop = nullptr;
    float S::*duration = nullptr;
    bool S::*walk = nullptr;
    // When swap is set, changeBackDelay, shownList and swappedInList must be set too: PlayPhase
    // tests only swap before it reads them.
    bool S::*swap = nullptr;
    float S::*changeBackDelay = nullptr;
    S::SpriteList S::*shownList = nullptr;
    S::SpriteList S::*swappedInList = nullptr;
    // Goes with clip in the same way: a row with a soundDelay must name its clip.
    float S::*soundDelay = nullptr;
    S::Clip S::*clip = nullptr;
    bool S::*fall = nullptr;
};

// In the order of SpineController::Phase.
constexpr PhaseFields kPhases[] = {
    {.animation = &S::ani_beforeSuccess,
     .loop = &S::aniBeforeSuccessAni_Loop,
     .duration = &S::aniBeforeSuccessAniTime,
     .walk = &S::isNeedReallyWalk_beforeSuccess,
     .swap = &S::isNeedChangeSprite_beforeSuccess,
     .changeBackDelay = &S::time_changeBack_beforeSuccess,
     .shownList = &S::currentShowSpList_beforeSuccess,
     .swappedInList = &S::waiToChangeSpList_beforeSuccess,
     .soundDelay = &S::time_playSound_beforeSuccess,
     .clip = &S::clip_beforeSuccess},
    {.animation = &S::ani_beforeSuccess_1,
     .loop = &S::aniBeforeSuccessAni_Loop_1,
     .duration = &S::aniBeforeSuccessAniTime_1,
     .walk = &S::isNeedReallyWalk_beforeSuccess_1},
    {.animation = &S::ani_success,
     .loop = &S::successAni_Loop,
     .duration = &S::successAniTime,
     .walk = &S::isNeedReallyWalk_Success,
     .swap = &S::isNeedChangeSprite_Success,
     .changeBackDelay = &S::time_changeBack_Success,
     .shownList = &S::currentShowSpList_Success,
     .swappedInList = &S::waiToChangeSpList_Success,
     .soundDelay = &S::time_playSound_Success,
     .clip = &S::clip_Success},
    {.animation = &S::ani_beforeFailed_0,
     .loop = &S::aniBeforeFailedAni_Loop_0,
     .duration = &S::aniBeforeFailedAniTime_0,
     .walk = &S::isNeedReallyWalk_beforeFailed_0,
     .swap = &S::isNeedChangeSprite_failed_0,
     .changeBackDelay = &S::time_changeBack_failed_0,
     .shownList = &S::currentShowSpList_failed_0,
     .swappedInList = &S::waiToChangeSpList_failed_0},
    {.animation = &S::ani_beforeFailed_1,
     .loop = &S::aniBeforeFailedAni_Loop_1,
     .duration = &S::aniBeforeFailedAniTime_1,
     .walk = &S::isNeedReallyWalk_beforeFailed_1},
    {.animation = &S::ani_failed,
     .loop = &S::failAni_Loop,
     .duration = &S::failAniTime,
     .walk = &S::isNeedReallyWalk_Failed,
     .swap = &S::isNeedChangeSprite_failed,
     .changeBackDelay = &S::time_changeBack_failed,
     .shownList = &S::currentShowSpList_failed,
     .swappedInList = &S::waiToChangeSpList_failed,
     .soundDelay = &S::time_playSound_Failed,
     .clip = &S::clip_Failed,
     .fall = &S::isNeedReallyFall_Failed},
};
// Checks the number of rows (6 == 5 + 1) but not their order, and relies on Failed staying the
// last enumerator. Two rows in the wrong order would still compile and play each other's fields.
static_assert(std::size(kPhases) == static_cast<std::size_t>(S::Phase::Failed) + 1, "one row per phase");

// The enum value is the row index and has no range check, so a phase must be one of the named
// enumerators.
const PhaseFields& FieldsOf(S::Phase phase) { return kPhases[static_cast<std::size_t>(phase)]; }

}  // namespace

// Holds pointers to members and not values, so one constant serves all characters and the flags
// are read from the character whose play is running.
const SpineController::Performance SpineController::kSuccessPerformance{
    &S::isPlayAniBeforeSuccess, Phase::BeforeSuccess, &S::isPlayAniBeforeSuccess_1, Phase::BeforeSuccess_1,
    Phase::Success};
const SpineController::Performance SpineController::kFailurePerformance{
    &S::isPlayAniBeforeFailed_0, Phase::BeforeFailed_0, &S::isPlayAniBeforeFailed_1, Phase::BeforeFailed_1,
    Phase::Failed};

void SpineController::PlayBeforeSuccessAni() { PlayPhase(Phase::BeforeSuccess); }

void SpineController::PlayBeforeSuccessAni_1() { PlayPhase(Phase::BeforeSuccess_1); }

void SpineController::PlaySuccessAni() { PlayPhase(Phase::Success); }

void SpineController::PlayBeforeFaileAni() { PlayPhase(Phase::BeforeFailed_0); }

void SpineController::PlayBeforeFaileAni_1() { PlayPhase(Phase::BeforeFailed_1); }

void SpineController::PlayFailAni() { PlayPhase(Phase::Failed); }

// Reads the live field, so a duration written by InitSomeValueWhenFailedOrSuccess shows up here at
// once.
float SpineController::PhaseDuration(Phase phase) const { return this->*FieldsOf(phase).duration; }

// Starts everything the phase has and returns without waiting: the delayed parts run as sequences
// of their own. A caller that wants the next phase to follow on has to wait PhaseDuration itself,
// as WaitPlayPerformance does.
void SpineController::PlayPhase(Phase which) {
    const PhaseFields& phase = FieldsOf(which);
    // The result is ignored on purpose of the flow below: without a skeleton the animation is
    // skipped, but the swap, sound, walk and fall still happen.
    SetTrackAnimation(this->*phase.animation, this->*phase.loop);
    if (phase.swap != nullptr && this->*phase.swap) {
        const SpriteList& shown = this->*phase.shownList;
        const SpriteList& swappedIn = this->*phase.swappedInList;
        CurrAndChangeActiveControl(shown, swappedIn, true);
        const float changeBackDelay = this->*phase.changeBackDelay;
        // A delay of 0 or less, such as the default -1, starts no change back, so the swapped-in
        // sprites stay.
        if (changeBackDelay > 0.0f) StartSequence(WaitChangeBackSpList(shown, swappedIn, changeBackDelay));
    }
    // Here 0 counts as a real delay, unlike the change back above; only a negative value means no
    // sound.
    if (phase.soundDelay != nullptr && this->*phase.soundDelay >= 0.0f) {
        StartSequence(WaitToPlaySound(this->*phase.soundDelay, this->*phase.clip));
    }
    if (this->*phase.walk) {
        isNeedWalk = true;
        StartSequence(WaitStopWalk(this->*phase.duration));
    }
    if (phase.fall != nullptr && this->*phase.fall) {
        // The fall takes over from any walk this phase just started.
        isNeedWalk = false;
        // Neither PlayPhase nor Update clears this again, so the fall goes on until other code
        // resets the flag.
        isNeedFall = true;
    }
}

// The order of the two loops decides for a sprite that is in both lists: changeList is handled
// last, so the sprite ends up on when isChangeNew is true and off when it is false. Null entries
// are skipped. It is the sprite's whole node that is switched, not just its drawing.
void SpineController::CurrAndChangeActiveControl(const SpriteList& currList, const SpriteList& changeList,
                                                 bool isChangeNew) {
    for (engine::SpriteRenderer* sprite : currList) {
        if (sprite != nullptr) sprite->node().SetActive(!isChangeNew);
    }
    for (engine::SpriteRenderer* sprite : changeList) {
        if (sprite != nullptr) sprite->node().SetActive(isChangeNew);
    }
}

// Moves by speed times frame time, so the distance does not depend on the frame rate: walkSpeed 5
// and dt 0.02 give a step of 0.1. isWalkToRightPositive is a plain factor, 1 for +x and -1 for -x,
// and 0 would stand still. The fall has constant speed and no acceleration.
void SpineController::Update(float dt) {
    if (isNeedWalk) {
        const float step = walkSpeed * dt * static_cast<float>(isWalkToRightPositive);
        node().SetPosition(node().position() + engine::Vec3(1.0f, 0.0f, 0.0f) * step);
    }
    if (isNeedFall) node().SetPosition(node().position() + engine::Vec3(0.0f, -1.0f, 0.0f) * (fallSpeed * dt));
}

// Has to run before the before-failed-0 phase starts, since PlayPhase and WaitPlayPerformance read
// the duration at that point and neither calls this. It overwrites aniBeforeFailedAniTime_0, and
// only for a character that really walks in that phase and has a height or width flag set.
void SpineController::InitSomeValueWhenFailedOrSuccess() {
    if (!isNeedReallyWalk_beforeFailed_0) return;
    if (!isNeedWalkTimeBaseLength_height && !isNeedWalkTimeBaseLength_width) return;
    const std::string where = "SpineController on '" + node().name() + "': ";
    // Guards the divisions below; a zero speed has no finite walk time and a negative one would
    // give a negative duration.
    if (walkSpeed <= 0.0f) {
        engine::Log::Error(where + "walkSpeed must be greater than 0 to time the walk; aniBeforeFailedAniTime_0 kept");
        return;
    }
    bool haveHeight = false;
    float tH = 0.0f;
    if (isNeedWalkTimeBaseLength_height) {
        if (sp_walkBaseLength == nullptr) {
            engine::Log::Error(where + "isNeedWalkTimeBaseLength_height is set but sp_walkBaseLength is not");
        } else {
            // Time is distance over speed: a base length of 2 plus a drawn height of 3 at
            // walkSpeed 5 takes 1 second.
            tH = (walkLength_baseNeed + sp_walkBaseLength->size().y) / walkSpeed;
            aniBeforeFailedAniTime_0 = tH;
            haveHeight = true;
        }
    }
    if (isNeedWalkTimeBaseLength_width) {
        if (sp_walkBaseLength_1 == nullptr) {
            engine::Log::Error(where + "isNeedWalkTimeBaseLength_width is set but sp_walkBaseLength_1 is not");
        } else {
            const float tW = (walkLength_baseNeed_1 + sp_walkBaseLength_1->size().x) / walkSpeed;
            // With both measures the longer time wins: tH 1.0 and tW 1.4 give 1.4. If the height
            // sprite was missing, haveHeight is false and the width decides alone, so the 0 in tH
            // is never compared.
            aniBeforeFailedAniTime_0 = haveHeight && tH > tW ? tH : tW;
        }
    }
}

// Returns at once; the play runs on as a sequence.
void SpineController::PlayAni_Other_Success() { StartSequence(WaitPlaySuccessAni()); }

void SpineController::PlayAni_Other_Failed() { StartSequence(WaitPlayFailedAni()); }

// The lists are taken by value so that the sequence owns them through the wait: it switches back
// the sprites that were swapped, even if the character's fields change meanwhile. The copies hold
// plain pointers, so the sprites themselves must still exist when the delay ends.
engine::Sequence SpineController::WaitChangeBackSpList(SpriteList currList, SpriteList changeList, float delay) {
    co_await engine::Wait(delay);
    CurrAndChangeActiveControl(currList, changeList, false);
}

engine::Sequence SpineController::WaitToPlaySound(float delay, Clip clip) {
    co_await engine::Wait(delay);
    // Looked up after the wait, so it is the manager present when the sound is due that counts.
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySoundEffect_Coomon(clip);
    } else {
        engine::Log::Error("SpineController on '" + node().name() + "': no AudioManager to play '" + clip.path + "'");
    }
}

// Clears only isNeedWalk. If the phase also started a fall, the flag is already false by then and
// the fall goes on.
engine::Sequence SpineController::WaitStopWalk(float duration) {
    co_await engine::Wait(duration);
    isNeedWalk = false;
}

// An ordinary function without a co_await of its own: it passes on the sequence that
// WaitPlayPerformance creates.
engine::Sequence SpineController::WaitPlaySuccessAni() { return WaitPlayPerformance(kSuccessPerformance); }

engine::Sequence SpineController::WaitPlayFailedAni() { return WaitPlayPerformance(kFailurePerformance); }

engine::Sequence SpineController::WaitPlayPerformance(const Performance& play) {
    if (this->*play.hasLeadIn0) {
        PlayPhase(play.leadIn0);
        co_await engine::Wait(PhaseDuration(play.leadIn0));
    }
    if (this->*play.hasLeadIn1) {
        PlayPhase(play.leadIn1);
        co_await engine::Wait(PhaseDuration(play.leadIn1));
    }
    // Nothing is awaited after this, so the sequence ends when the outcome phase begins, not when
    // its animation is over.
    PlayPhase(play.outcome);
}

}  // namespace quorvin
