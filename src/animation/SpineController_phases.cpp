// The outcome phases, their timers, walking and falling, and the whole plays of a reacting character.
#include <algorithm>
#include <string>

#include "animation/SpineController.h"
#include "data/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"

namespace quorvin {

// Only the track changes here: a walk or fall in progress goes on, since the movement flags are
// not touched.
void SpineController::PlayIdleAni() { SetTrackAnimation(ani_idle, true); }

void SpineController::PlaySpaceAni() { SetTrackAnimation(ani_space, true); }

// Phase holds pointers to the members, not copies. That works because PlayPhase reads them during
// the call and passes copies to the sequences that outlast it.
void SpineController::PlayBeforeSuccessAni() {
    Phase p;
    p.animation = &ani_beforeSuccess;
    p.loop = aniBeforeSuccessAni_Loop;
    p.swap = isNeedChangeSprite_beforeSuccess;
    p.changeBackDelay = time_changeBack_beforeSuccess;
    p.shownList = &currentShowSpList_beforeSuccess;
    p.swappedInList = &waiToChangeSpList_beforeSuccess;
    p.hasSound = true;
    p.soundDelay = time_playSound_beforeSuccess;
    p.clip = &clip_beforeSuccess;
    p.walk = isNeedReallyWalk_beforeSuccess;
    p.duration = aniBeforeSuccessAniTime;
    PlayPhase(p);
}

// This phase has no swap or sound settings, so those parts of Phase keep their defaults and
// PlayPhase skips them.
void SpineController::PlayBeforeSuccessAni_1() {
    Phase p;
    p.animation = &ani_beforeSuccess_1;
    p.loop = aniBeforeSuccessAni_Loop_1;
    p.walk = isNeedReallyWalk_beforeSuccess_1;
    p.duration = aniBeforeSuccessAniTime_1;
    PlayPhase(p);
}

void SpineController::PlaySuccessAni() {
    Phase p;
    p.animation = &ani_success;
    p.loop = successAni_Loop;
    p.swap = isNeedChangeSprite_Success;
    p.changeBackDelay = time_changeBack_Success;
    p.shownList = &currentShowSpList_Success;
    p.swappedInList = &waiToChangeSpList_Success;
    p.hasSound = true;
    p.soundDelay = time_playSound_Success;
    p.clip = &clip_Success;
    p.walk = isNeedReallyWalk_Success;
    p.duration = successAniTime;
    PlayPhase(p);
}

// The duration is read at the moment of the call, so InitSomeValueWhenFailedOrSuccess has to run
// first for its result to count. There is no sound in this phase.
void SpineController::PlayBeforeFaileAni() {
    Phase p;
    p.animation = &ani_beforeFailed_0;
    p.loop = aniBeforeFailedAni_Loop_0;
    p.swap = isNeedChangeSprite_failed_0;
    p.changeBackDelay = time_changeBack_failed_0;
    p.shownList = &currentShowSpList_failed_0;
    p.swappedInList = &waiToChangeSpList_failed_0;
    p.walk = isNeedReallyWalk_beforeFailed_0;
    p.duration = aniBeforeFailedAniTime_0;
    PlayPhase(p);
}

void SpineController::PlayBeforeFaileAni_1() {
    Phase p;
    p.animation = &ani_beforeFailed_1;
    p.loop = aniBeforeFailedAni_Loop_1;
    p.walk = isNeedReallyWalk_beforeFailed_1;
    p.duration = aniBeforeFailedAniTime_1;
    PlayPhase(p);
}

void SpineController::PlayFailAni() {
    Phase p;
    p.animation = &ani_failed;
    p.loop = failAni_Loop;
    p.swap = isNeedChangeSprite_failed;
    p.changeBackDelay = time_changeBack_failed;
    p.shownList = &currentShowSpList_failed;
    p.swappedInList = &waiToChangeSpList_failed;
    p.hasSound = true;
    p.soundDelay = time_playSound_Failed;
    p.clip = &clip_Failed;
    p.walk = isNeedReallyWalk_Failed;
    p.duration = failAniTime;
    PlayPhase(p);
    if (isNeedReallyFall_Failed) {
        // The fall takes over from any walk this phase just started.
        isNeedWalk = false;
        // Unlike a walk, the fall has no timer; Update moves the object down for as long as this
        // is set.
        isNeedFall = true;
    }
}

void SpineController::PlayPhase(const Phase& phase) {
    // The result is ignored on purpose of flow: without a skeleton the swap, sound and walk below
    // still happen.
    SetTrackAnimation(*phase.animation, phase.loop);
    if (phase.swap) {
        CurrAndChangeActiveControl(*phase.shownList, *phase.swappedInList, true);
        if (phase.changeBackDelay > 0.0f) {
            StartSequence(WaitChangeBackSpList(*phase.shownList, *phase.swappedInList, phase.changeBackDelay));
        }
    }
    if (phase.hasSound && phase.soundDelay >= 0.0f) StartSequence(WaitToPlaySound(phase.soundDelay, *phase.clip));
    if (phase.walk) {
        isNeedWalk = true;
        // The walk ends by its timer, not by the end of the animation, so a looping animation can
        // go on playing on the spot.
        StartSequence(WaitStopWalk(phase.duration));
    }
}

// The second list is handled last, so a sprite that is in both ends up active when isChangeNew is
// true and inactive when it is false. Null entries are skipped.
void SpineController::CurrAndChangeActiveControl(const SpriteList& currList, const SpriteList& changeList,
                                                 bool isChangeNew) {
    for (engine::SpriteRenderer* sprite : currList) {
        if (sprite != nullptr) sprite->node().SetActive(!isChangeNew);
    }
    for (engine::SpriteRenderer* sprite : changeList) {
        if (sprite != nullptr) sprite->node().SetActive(isChangeNew);
    }
}

void SpineController::Update(float dt) {
    if (isNeedWalk) {
        // Scaled by frame time: a speed of 5 over a frame of 0.02 s moves 0.1 units along world x,
        // with the sign taken from isWalkToRightPositive.
        const float step = walkSpeed * dt * static_cast<float>(isWalkToRightPositive);
        node().SetPosition(node().position() + engine::Vec3(1.0f, 0.0f, 0.0f) * step);
    }
    if (isNeedFall) node().SetPosition(node().position() + engine::Vec3(0.0f, -1.0f, 0.0f) * (fallSpeed * dt));
}

// Works out time as distance divided by speed, and only when the before-failed-0 phase walks and
// at least one of the two size switches is on. Otherwise the duration set in content stands.
void SpineController::InitSomeValueWhenFailedOrSuccess() {
    if (!isNeedReallyWalk_beforeFailed_0) return;
    if (!isNeedWalkTimeBaseLength_height && !isNeedWalkTimeBaseLength_width) return;
    const std::string where = "SpineController on '" + node().name() + "': ";
    // The speed is the divisor below: 0 would give no finite time and a negative speed a negative
    // one.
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
            // With a base length of 2, a sprite height of 3 and a speed of 5, the walk lasts (2 +
            // 3) / 5 = 1 second.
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
            // When both sizes count, the longer time wins: 1 s for the height and 2 s for the
            // width give 2 s. If the height gave no time, the width's is used alone.
            aniBeforeFailedAniTime_0 = haveHeight && tH > tW ? tH : tW;
        }
    }
}

void SpineController::PlayAni_Other_Success() { StartSequence(WaitPlaySuccessAni()); }

void SpineController::PlayAni_Other_Failed() { StartSequence(WaitPlayFailedAni()); }

// The lists are taken by value because the sequence resumes after its caller has returned;
// references could by then point to something gone.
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

engine::Sequence SpineController::WaitStopWalk(float duration) {
    co_await engine::Wait(duration);
    isNeedWalk = false;
}

// Plays the enabled lead-in phases in order, each held for its own duration, and then the success
// phase. A disabled lead-in adds no wait, so with both off the success phase starts without delay.
engine::Sequence SpineController::WaitPlaySuccessAni() {
    if (isPlayAniBeforeSuccess) {
        PlayBeforeSuccessAni();
        co_await engine::Wait(aniBeforeSuccessAniTime);
    }
    if (isPlayAniBeforeSuccess_1) {
        PlayBeforeSuccessAni_1();
        co_await engine::Wait(aniBeforeSuccessAniTime_1);
    }
    PlaySuccessAni();
}

engine::Sequence SpineController::WaitPlayFailedAni() {
    if (isPlayAniBeforeFailed_0) {
        PlayBeforeFaileAni();
        // Same value that times this phase's walk, so the next phase is due as the walk ends.
        co_await engine::Wait(aniBeforeFailedAniTime_0);
    }
    if (isPlayAniBeforeFailed_1) {
        PlayBeforeFaileAni_1();
        co_await engine::Wait(aniBeforeFailedAniTime_1);
    }
    // Runs whichever lead-ins were enabled, and comes last because it may switch from walking to
    // falling.
    PlayFailAni();
}

}  // namespace quorvin
