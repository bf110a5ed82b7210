#pragma once
// The definition of one level, on its template's root: the right and the wrong option, what the drag
// bar changes on each, the correct value and its tolerance, shadows, marks, camera stages and the
// characters. It records the sprites' authored state, shows the start state, applies bar values and
// judges the release.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "level/TransType.h"

namespace engine {
class SpriteRenderer;
}

namespace quorvin {

class SpineController;
class ShadowControl;
struct OptionSide;

class LevelMake : public engine::Component {
public:
    using SpriteList = std::vector<engine::SpriteRenderer*>;

    static constexpr const char* kTypeName = "LevelMake";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    // Set-up.
    void InitLevelShow();
    void InitBeforeGameState(bool isNeedChangeAni);
    void PlayIdleState();
    void ShadowTargetActiveControl(bool isActive);

    // Choosing an option and following the bar.
    float GetRightProgress();
    float GetWrongProgress();
    [[nodiscard]] float GetSuccessProcess() const;
    void OnBarValueChange(float currentBarValue);
    void UpdateSpList_Right_Show(float currentBarValue);
    void UpdateSpList_Wrong_Show(float currentBarValue);
    void UpdateShadowSize_Right(float sizeChange_offset);
    void UpdateShadowSize_Wrong(float sizeChange_offset);
    void PlaySplashAni(const SpriteList& splashList);

    // Judging the release and the level's side of the outcome.
    void OnDragOver(float currentBarValue);
    float ActionSuccessAndReturnSuccessProcessTime();
    float ActionFailedAndReturnFailProcessTime();

    // What the game flow reads of a level: its camera stages and its options for the HUD and the outcome.
    struct CameraStage {
        engine::Vec3 pos;
        float size;
    };
    [[nodiscard]] CameraStage BeforeStartStage() const { return {camera_pos_beforeStart, camera_size_beforeStart}; }
    [[nodiscard]] CameraStage EnterGameStage() const { return {camera_pos_EnterGame, camera_size_EnterGame}; }
    // While an option is dragged.
    [[nodiscard]] CameraStage SelectStage(bool isRight) const;
    // From the outcome on (a failure of the right option keeps to the right option's stage).
    [[nodiscard]] CameraStage OverStage(bool isRight) const;
    // The closing stage of a success or a failure, when the level asks for one.
    [[nodiscard]] bool HasFinalStage(bool isSuccess) const;
    [[nodiscard]] CameraStage FinalStage(bool isSuccess) const;
    // How an outcome shows: with the percentage display or not, and the seconds before its mark
    // (zero or less: none).
    struct OutcomeShow {
        bool showsPercent;
        float markDelay;
    };
    [[nodiscard]] OutcomeShow OutcomeShowOf(bool isSuccess) const;
    // The pair of option items the HUD offers and which slot the right one takes.
    struct SelectItems {
        std::int32_t group;
        bool isSelectOrder;
    };
    [[nodiscard]] SelectItems Items() const { return {currentLevelMakeSelectGroup, isSelectOrder}; }
    // After a success the same template goes on with SecondPair() (which may be missing: faulty content).
    [[nodiscard]] bool GoesOnWithSecondPair() const { return isGoOnOtherTwoSelect; }
    [[nodiscard]] LevelMake* SecondPair() const { return theNextLevelMake; }

    // Right option.
    engine::Color bgColor{0.0f, 0.0f, 0.0f, 0.0f};
    TransType transType_right = TransType::Default;
    std::int32_t isSliceLonggerPositive_right = -1;
    SpriteList sp_trans_rightList;
    std::vector<engine::Vec3> trans_right_originalInfoList;
    TransOtherType transType_right_OtherType = TransOtherType::Default;
    SpriteList sp_trans_right_otherList;
    std::vector<engine::Vec3> trans_right_originalInfoList_OtherList;
    float transValue_right_min = 0.0f;
    float transValue_right_max = 0.0f;
    float transValue_right_default = 0.0f;
    float transValue_right_init = 0.0f;
    float transValue_right_success = 0.0f;
    float offset_right = 0.05f;
    float transDistance_right = 0.0f;

    // Wrong option.
    TransType transType_wrong = TransType::Default;
    float isSliceLonggerPositive_wrong = -1.0f;
    SpriteList sp_trans_wrongList;
    std::vector<engine::Vec3> trans_wrong_originalInfoList;
    TransOtherType transType_wrong_OtherType = TransOtherType::Default;
    SpriteList sp_trans_wrong_otherList;
    std::vector<engine::Vec3> trans_wrong_originalInfoList_OtherList;
    float transValue_wrong_min = 0.0f;
    float transValue_wrong_max = 0.0f;
    float transValue_wrong_default = 0.0f;
    float transValue_wrong_init = 0.0f;
    float transDistance_wrong = 0.0f;

    // Shadows and marks.
    bool isNeedChangeShadow_right = false;
    engine::SpriteRenderer* sp_shadow_right = nullptr;
    engine::Vec3 sp_shadow_originalValue_scale_right{0.0f};
    bool isNeedChangeShadow_wrong = false;
    engine::SpriteRenderer* sp_shadow_wrong = nullptr;
    engine::Vec3 sp_shadow_originalValue_scale_wrong{0.0f};
    ShadowControl* shadowControl_right = nullptr;
    ShadowControl* shadowControl_wrong = nullptr;
    ShadowControl* shadowControl_target_right = nullptr;
    ShadowControl* shadowControl_target_wrong = nullptr;

    // Camera stages.
    engine::Vec3 camera_pos_beforeStart{0.0f, 0.0f, -20.0f};
    float camera_size_beforeStart = 11.0f;
    engine::Vec3 camera_pos_EnterGame{0.0f, 0.0f, -20.0f};
    float camera_size_EnterGame = 11.0f;
    engine::Vec3 camera_pos_SelectRight{0.0f, 0.0f, -20.0f};
    float camera_size_SelectRight = 11.0f;
    engine::Vec3 camera_pos_SelectWrong{0.0f, 0.0f, -20.0f};
    float camera_size_SelectWrong = 11.0f;
    engine::Vec3 camera_pos_SelectRight_Over{0.0f, 0.0f, -20.0f};
    float camera_size_SelectRight_Over = 11.0f;
    engine::Vec3 camera_pos_SelectWrong_Over{0.0f, 0.0f, -20.0f};
    float camera_size_SelectWrong_Over = 11.0f;
    bool isFinalSuccessCameraNeed = false;
    engine::Vec3 camera_pos_SelectRight_Final{0.0f, 0.0f, -20.0f};
    float camera_size_SelectRight_Over_Final = 11.0f;
    bool isFinalFailedCameraNeed = false;
    engine::Vec3 camera_pos_SelectWrong_Final{0.0f, 0.0f, -20.0f};
    float camera_size_SelectWrong_Over_Final = 11.0f;

    // Operation.
    bool isSelectOrder = false;
    bool isGoOnOtherTwoSelect = false;
    LevelMake* theNextLevelMake = nullptr;
    std::int32_t currentLevelMakeSelectGroup = 0;
    bool isNeedShowRightTarget = false;
    engine::SpriteRenderer* sp_rightTarget = nullptr;
    bool isNeedShowWrongTarget = false;
    engine::SpriteRenderer* sp_WrongTarget = nullptr;
    bool isCurrentOptionRight = true;

    // Characters.
    SpineController* spineControl_right = nullptr;
    SpineController* spineControl_wrong = nullptr;
    bool isNeedPlayOtherAni_wrong = false;
    bool isNeedPlayOtherAni_right = false;
    SpineController* spineControl_other = nullptr;
    bool isInitComplete = false;

    // Outcome.
    bool isNeedShowProgressAni_right = false;
    bool isNeedShowProgressAni_wrong = false;
    float isNeedWaitRightWrongAni_right_time = -1.0f;
    float isNeedWaitRightWrongAni_wrong_time = -1.0f;

private:
    // One option's fields together (level/OptionSide.h).
    OptionSide RightOption();
    OptionSide WrongOption();
    OptionSide Option(bool isRight);
    float ChooseOption(const OptionSide& option);
    // Applies a bar value to one option's sprites and shadow; the start value is init's bar value.
    static void ShowBarValue(const OptionSide& option, float currentBarValue);
    static void ShowStartValue(const OptionSide& option);
    // Shows or hides the option's guide sprite when its flag asks for it; a flag without its sprite is logged.
    void SetGuideActive(const OptionSide& option, bool active) const;
    // Whether the reacting character should play: its flag is set and it exists (else logged).
    [[nodiscard]] bool OtherCharacter(bool flag, const char* flagName) const;

    engine::Sequence WaitPlayIdleAni();
    engine::Sequence WaitPlaySplashAni(SpriteList splashList);
    engine::Sequence WaitPlauSuccessAni(float aniTime);
    engine::Sequence WaitPlauSuccessAni_0_1(float aniTime_0, float aniTime_1);
    engine::Sequence WaitPlauFailed_0_Ani(float aniTime);
    engine::Sequence WaitPlauFailed_0_1_Ani(float aniTime_0, float aniTime_1);

    // The outcome plays: success and failure are two sides of one timing (LevelMake_outcome.cpp).
    struct OutcomeSide;
    static const OutcomeSide kSuccessSide;
    static const OutcomeSide kFailureSide;
    float PlayOutcomeAndReturnItsTime(const OutcomeSide& side);
    // `side` names a constant of static storage, so the sequence may keep the reference.
    engine::Sequence LeadInsThenOutcome(const OutcomeSide& side, float aniTime_0, float aniTime_1, bool hasSecondLeadIn);
};

}  // namespace quorvin
