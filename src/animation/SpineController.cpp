/*
 * Lists the character's settings under the keys that content uses. The values are grouped by
 * phase, and the phase methods later copy each group into a Phase that PlayPhase carries out. The
 * skeleton handles and the isNeedWalk and isNeedFall flags are left out because they are run-time
 * state.
 */
#include "animation/SpineController.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/SpriteRenderer.h"

namespace quorvin {

// Each key repeats its member's spelling, odd ones included. Renaming a key would cut it off from
// content saved under the old one.
void SpineController::Fields(engine::FieldList& f) {
    f.Add("ani_space", ani_space);
    f.Add("ani_idle", ani_idle);
    f.Add("ani_success", ani_success);
    // Only ends the success walk; no later phase waits for it.
    f.Add("successAniTime", successAniTime);
    f.Add("successAni_Loop", successAni_Loop);
    f.Add("isNeedChangeSprite_Success", isNeedChangeSprite_Success);
    // The swap is undone only for a delay above 0; with the default of -1 the swapped-in sprites
    // stay.
    f.Add("time_changeBack_Success", time_changeBack_Success);
    f.Add("currentShowSpList_Success", currentShowSpList_Success);
    f.Add("waiToChangeSpList_Success", waiToChangeSpList_Success);
    // A delay of 0 still plays the sound, while a negative one, such as the default, means no
    // sound.
    f.Add("time_playSound_Success", time_playSound_Success);
    f.Add("clip_Success", clip_Success);
    // Read only by WaitPlaySuccessAni; a direct call to PlayBeforeSuccessAni plays the phase
    // whatever this says.
    f.Add("isPlayAniBeforeSuccess", isPlayAniBeforeSuccess);
    f.Add("ani_beforeSuccess", ani_beforeSuccess);
    // Does two jobs: it ends this phase's walk and holds back the next phase in
    // WaitPlaySuccessAni.
    f.Add("aniBeforeSuccessAniTime", aniBeforeSuccessAniTime);
    f.Add("aniBeforeSuccessAni_Loop", aniBeforeSuccessAni_Loop);
    f.Add("isNeedChangeSprite_beforeSuccess", isNeedChangeSprite_beforeSuccess);
    f.Add("time_changeBack_beforeSuccess", time_changeBack_beforeSuccess);
    f.Add("currentShowSpList_beforeSuccess", currentShowSpList_beforeSuccess);
    f.Add("waiToChangeSpList_beforeSuccess", waiToChangeSpList_beforeSuccess);
    f.Add("time_playSound_beforeSuccess", time_playSound_beforeSuccess);
    f.Add("clip_beforeSuccess", clip_beforeSuccess);
    f.Add("isPlayAniBeforeSuccess_1", isPlayAniBeforeSuccess_1);
    f.Add("ani_beforeSuccess_1", ani_beforeSuccess_1);
    f.Add("aniBeforeSuccessAniTime_1", aniBeforeSuccessAniTime_1);
    f.Add("aniBeforeSuccessAni_Loop_1", aniBeforeSuccessAni_Loop_1);
    f.Add("isPlayAniBeforeFailed_0", isPlayAniBeforeFailed_0);
    f.Add("ani_beforeFailed_0", ani_beforeFailed_0);
    // InitSomeValueWhenFailedOrSuccess may overwrite this with a time worked out from a sprite's
    // size.
    f.Add("aniBeforeFailedAniTime_0", aniBeforeFailedAniTime_0);
    f.Add("aniBeforeFailedAni_Loop_0", aniBeforeFailedAni_Loop_0);
    f.Add("isNeedChangeSprite_failed_0", isNeedChangeSprite_failed_0);
    f.Add("time_changeBack_failed_0", time_changeBack_failed_0);
    f.Add("currentShowSpList_failed_0", currentShowSpList_failed_0);
    f.Add("waiToChangeSpList_failed_0", waiToChangeSpList_failed_0);
    f.Add("isPlayAniBeforeFailed_1", isPlayAniBeforeFailed_1);
    f.Add("ani_beforeFailed_1", ani_beforeFailed_1);
    f.Add("aniBeforeFailedAniTime_1", aniBeforeFailedAniTime_1);
    f.Add("aniBeforeFailedAni_Loop_1", aniBeforeFailedAni_Loop_1);
    f.Add("ani_failed", ani_failed);
    f.Add("failAniTime", failAniTime);
    f.Add("failAni_Loop", failAni_Loop);
    f.Add("isNeedChangeSprite_failed", isNeedChangeSprite_failed);
    f.Add("time_changeBack_failed", time_changeBack_failed);
    f.Add("currentShowSpList_failed", currentShowSpList_failed);
    f.Add("waiToChangeSpList_failed", waiToChangeSpList_failed);
    f.Add("time_playSound_Failed", time_playSound_Failed);
    f.Add("clip_Failed", clip_Failed);
    f.Add("isNeedReallyWalk_beforeSuccess", isNeedReallyWalk_beforeSuccess);
    f.Add("isNeedReallyWalk_beforeSuccess_1", isNeedReallyWalk_beforeSuccess_1);
    f.Add("isNeedReallyWalk_Success", isNeedReallyWalk_Success);
    f.Add("isNeedReallyWalk_beforeFailed_0", isNeedReallyWalk_beforeFailed_0);
    f.Add("isNeedReallyWalk_beforeFailed_1", isNeedReallyWalk_beforeFailed_1);
    f.Add("isNeedReallyWalk_Failed", isNeedReallyWalk_Failed);
    f.Add("isNeedReallyFall_Failed", isNeedReallyFall_Failed);
    // A factor on the walking step: 1 walks towards positive x, -1 towards negative x, and 0
    // stands still.
    f.Add("isWalkToRightPositive", isWalkToRightPositive);
    f.Add("walkSpeed", walkSpeed);
    f.Add("fallSpeed", fallSpeed);
    f.Add("isNeedWalkTimeBaseLength_height", isNeedWalkTimeBaseLength_height);
    f.Add("isNeedWalkTimeBaseLength_width", isNeedWalkTimeBaseLength_width);
    f.Add("walkLength_baseNeed", walkLength_baseNeed);
    f.Add("walkLength_baseNeed_1", walkLength_baseNeed_1);
    f.Add("sp_walkBaseLength", sp_walkBaseLength);
    f.Add("sp_walkBaseLength_1", sp_walkBaseLength_1);
}

}  // namespace quorvin
