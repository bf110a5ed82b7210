#pragma once
// A level character (or animated prop) with a skeletal animation: its idle and space poses and the
// phases of its success and failure plays, with the sprite swaps, sounds, walking and falling that
// belong to each phase. The level decides when a phase plays; the controller does what it means.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {
class SkeletonAnimation;
class AnimationState;
class Skeleton;
class AudioClip;
class SpriteRenderer;
}  // namespace engine

namespace quorvin {

class SpineController : public engine::Component {
public:
    using SpriteList = std::vector<engine::SpriteRenderer*>;
    using Clip = engine::AssetRef<engine::AudioClip>;

    static constexpr const char* kTypeName = "SpineController";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    // The six outcome phases; each takes its animation, loop flag, duration and effects from its own fields.
    enum class Phase { BeforeSuccess, BeforeSuccess_1, Success, BeforeFailed_0, BeforeFailed_1, Failed };
    // An outcome's whole performance: each lead-in played when its flag is set, then the outcome phase.
    struct Performance {
        bool SpineController::*hasLeadIn0;
        Phase leadIn0;
        bool SpineController::*hasLeadIn1;
        Phase leadIn1;
        Phase outcome;
    };
    static const Performance kSuccessPerformance;
    static const Performance kFailurePerformance;

    void PlayPhase(Phase phase);
    // The phase's duration as it stands now (the walk length may have set the before-failed-0 one).
    [[nodiscard]] float PhaseDuration(Phase phase) const;

    void PlayIdleAni();
    void PlaySpaceAni();
    void PlayBeforeSuccessAni();
    void PlayBeforeSuccessAni_1();
    void PlaySuccessAni();
    void PlayBeforeFaileAni();
    void PlayBeforeFaileAni_1();
    void PlayFailAni();

    // The before-failed-0 walk may have to cover a sprite the bar has resized: sets its duration.
    void InitSomeValueWhenFailedOrSuccess();

    // This character's whole play by itself, for a character that only reacts to the outcome.
    void PlayAni_Other_Success();
    void PlayAni_Other_Failed();

    // isChangeNew: hide currList then show changeList; otherwise show currList then hide changeList.
    static void CurrAndChangeActiveControl(const SpriteList& currList, const SpriteList& changeList,
                                           bool isChangeNew);

    void SetAniMationTimeScale(float timeScale);
    void ModifySpineAniOrder(int tarIndex);
    [[nodiscard]] engine::Vec3 GetSlotPos(const std::string& slotName) const;
    void SetSkeletonXValue(float value);

    // Run-time handles, looked up when first active.
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    engine::AnimationState* animationState = nullptr;
    engine::Skeleton* skeleton = nullptr;

    std::string ani_space;
    std::string ani_idle;

    std::string ani_success;
    float successAniTime = -1.0f;
    bool successAni_Loop = false;
    bool isNeedChangeSprite_Success = false;
    float time_changeBack_Success = -1.0f;
    SpriteList currentShowSpList_Success;
    SpriteList waiToChangeSpList_Success;
    float time_playSound_Success = -1.0f;
    Clip clip_Success;

    bool isPlayAniBeforeSuccess = false;
    std::string ani_beforeSuccess;
    float aniBeforeSuccessAniTime = -1.0f;
    bool aniBeforeSuccessAni_Loop = false;
    bool isNeedChangeSprite_beforeSuccess = false;
    float time_changeBack_beforeSuccess = -1.0f;
    SpriteList currentShowSpList_beforeSuccess;
    SpriteList waiToChangeSpList_beforeSuccess;
    float time_playSound_beforeSuccess = -1.0f;
    Clip clip_beforeSuccess;

    bool isPlayAniBeforeSuccess_1 = false;
    std::string ani_beforeSuccess_1;
    float aniBeforeSuccessAniTime_1 = -1.0f;
    bool aniBeforeSuccessAni_Loop_1 = false;

    bool isPlayAniBeforeFailed_0 = false;
    std::string ani_beforeFailed_0;
    float aniBeforeFailedAniTime_0 = -1.0f;
    bool aniBeforeFailedAni_Loop_0 = false;
    bool isNeedChangeSprite_failed_0 = false;
    float time_changeBack_failed_0 = -1.0f;
    SpriteList currentShowSpList_failed_0;
    SpriteList waiToChangeSpList_failed_0;

    bool isPlayAniBeforeFailed_1 = false;
    std::string ani_beforeFailed_1;
    float aniBeforeFailedAniTime_1 = -1.0f;
    bool aniBeforeFailedAni_Loop_1 = false;

    std::string ani_failed;
    float failAniTime = -1.0f;
    bool failAni_Loop = false;
    bool isNeedChangeSprite_failed = false;
    float time_changeBack_failed = -1.0f;
    SpriteList currentShowSpList_failed;
    SpriteList waiToChangeSpList_failed;
    float time_playSound_Failed = -1.0f;
    Clip clip_Failed;

    bool isNeedReallyWalk_beforeSuccess = false;
    bool isNeedReallyWalk_beforeSuccess_1 = false;
    bool isNeedReallyWalk_Success = false;
    bool isNeedReallyWalk_beforeFailed_0 = false;
    bool isNeedReallyWalk_beforeFailed_1 = false;
    bool isNeedReallyWalk_Failed = false;
    bool isNeedReallyFall_Failed = false;
    std::int32_t isWalkToRightPositive = 1;
    float walkSpeed = 5.0f;
    float fallSpeed = 5.0f;
    bool isNeedWalkTimeBaseLength_height = false;
    bool isNeedWalkTimeBaseLength_width = false;
    float walkLength_baseNeed = 0.0f;
    float walkLength_baseNeed_1 = 0.0f;
    engine::SpriteRenderer* sp_walkBaseLength = nullptr;
    engine::SpriteRenderer* sp_walkBaseLength_1 = nullptr;

    // Movement state.
    bool isNeedWalk = false;
    bool isNeedFall = false;

protected:
    void Awake() override;
    void Update(float dt) override;

private:
    // False, logged once per character, when the object carries no skeletal animation.
    [[nodiscard]] bool HasSkeleton(const std::string& action) const;
    // Sets an animation on track 0; false when there is no skeleton to play it.
    bool SetTrackAnimation(const std::string& name, bool loop);

    engine::Sequence WaitChangeBackSpList(SpriteList currList, SpriteList changeList, float delay);
    engine::Sequence WaitToPlaySound(float delay, Clip clip);
    engine::Sequence WaitStopWalk(float duration);
    engine::Sequence WaitPlaySuccessAni();
    engine::Sequence WaitPlayFailedAni();
    // `play` names a constant of static storage, so the sequence may keep the reference.
    engine::Sequence WaitPlayPerformance(const Performance& play);

    mutable bool missingSkeletonReported_ = false;
};

}  // namespace quorvin
