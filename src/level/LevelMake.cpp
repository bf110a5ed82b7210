/*
 * Captures how a level's sprites stand before the drag bar moves them, and hands out the level's
 * camera and outcome settings. Fields binds the authored values by name; InitLevelShow then reads
 * the sprites into record lists per option and shows each option's start value. RightOption and
 * WrongOption wrap the two field sets in one OptionSide shape, so the same helpers serve both.
 * What a helper writes through an OptionSide, even a const one, is stored in the LevelMake itself.
 */
#include "level/LevelMake.h"

#include <string>

#include "animation/SpineController.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "level/OptionSide.h"
#include "level/ShadowControl.h"

namespace quorvin {
namespace {

engine::Vec3 DrawnSize(const engine::SpriteRenderer& sprite) {
    const engine::Vec2 size = sprite.size();
    return {size.x, size.y, 0.0f};
}

// What the set-up records per main sprite for a kind; nothing for Default and Pos.
bool RecordMainValue(TransType type, const engine::SpriteRenderer& sprite, engine::Vec3& out) {
    const engine::Node& node = sprite.node();
    switch (type) {
        case TransType::SliceLengthWidth:
        case TransType::SliceLengthHeight: out = DrawnSize(sprite); return true;
        case TransType::Rotate: out = node.localEulerAngles(); return true;
        case TransType::Scale: out = node.localScale(); return true;
        case TransType::Pos_X:
        case TransType::Pos_Y: out = node.localPosition(); return true;
        case TransType::Default:
        case TransType::Pos: return false;
    }
    return false;
}

// The component of a main sprite's record that the bar drives.
float ReferenceComponent(TransType type, const engine::Vec3& record) {
    // Has to agree with RecordMainValue, since it picks one axis of what that stored. A Pos_Y
    // record of (2, 5, 0) gives 5 and a Rotate record of (0, 0, 30) gives 30; SliceLengthWidth,
    // Scale and Pos_X fall to x.
    switch (type) {
        case TransType::SliceLengthHeight:
        case TransType::Pos_Y: return record.y;
        case TransType::Rotate: return record.z;
        default: return record.x;
    }
}

// These repeat the names registered in Fields, so that a log line points to the exact field to
// correct in the level's content; rename both together.
constexpr OptionFieldNames kRightNames{"transType_right",          "sp_trans_rightList",       "sp_trans_right_otherList",
                                       "transValue_right_max",     "isNeedChangeShadow_right", "sp_shadow_right",
                                       "sp_rightTarget"};
constexpr OptionFieldNames kWrongNames{"transType_wrong",          "sp_trans_wrongList",       "sp_trans_wrong_otherList",
                                       "transValue_wrong_max",     "isNeedChangeShadow_wrong", "sp_shadow_wrong",
                                       "sp_WrongTarget"};

std::string Where(const engine::Node& node) { return "LevelMake on '" + node.name() + "': "; }

std::string KindName(TransType type) {
    const engine::EnumEntry* entry = DescribeEnum(type).ByValue(static_cast<int>(type));
    return entry != nullptr ? std::string(entry->name) : std::to_string(static_cast<int>(type));
}

// Records the main sprites of one option and sets its reference value and distance.
void RecordMainSprites(const engine::Node& owner, const OptionSide& option) {
    const OptionFieldNames& names = option.names;
    if (!IsActingKind(option.type)) return;
    for (std::size_t i = 0; i < option.main.size(); ++i) {
        // Starts at zero so that an empty entry pushes a defined value: with Pos_X, the list
        // [null, sprite at x 3] gives records with x 0 and 3.
        engine::Vec3 record{0.0f};
        if (option.main[i] == nullptr) {
            engine::Log::Error(Where(owner) + names.list + "[" + std::to_string(i) + "] is empty");
        } else {
            RecordMainValue(option.type, *option.main[i], record);
        }
        // An empty entry still takes its slot, so records stay aligned with their sprites.
        option.mainRecords.push_back(record);
    }
    if (option.mainRecords.empty()) {
        engine::Log::Error(Where(owner) + names.type + " is " + KindName(option.type) + " but " + names.list +
                           " is empty");
    } else {
        // The first sprite alone sets the reference for the whole option, so list order matters;
        // if entry 0 is empty, the reference is 0.
        option.reference = ReferenceComponent(option.type, option.mainRecords.front());
    }
    // Signed: min 2 and max 6 give 4, min 6 and max 2 give -4. Only an exact zero is reported, and
    // set-up still goes on after it.
    option.distance = option.max - option.min;
    if (option.distance == 0.0f) {
        engine::Log::Error(Where(owner) + names.max + " equals the minimum, so the bar cannot drive " + names.type);
    }
}

// The wrong option never acts on follow-on sizes, so they are recorded for the right one only.
void RecordFollowOnSprites(const engine::Node& owner, const OptionSide& option) {
    const TransOtherType type = option.otherType;
    // A wrong option with SliceLengthHeight leaves with followOnRecords still empty, so code that
    // reads the records by index must not assume one per sprite.
    const bool recordsSomething = type == TransOtherType::Pos || type == TransOtherType::Rotate ||
                                  (option.isRight && type == TransOtherType::SliceLengthHeight);
    if (!recordsSomething) return;
    for (std::size_t i = 0; i < option.followOn.size(); ++i) {
        engine::Vec3 record{0.0f};
        const engine::SpriteRenderer* sprite = option.followOn[i];
        if (sprite == nullptr) {
            engine::Log::Error(Where(owner) + option.names.otherList + "[" + std::to_string(i) + "] is empty");
        } else if (type == TransOtherType::Pos) {
            // Uses position() here, while Pos_X and Pos_Y main sprites are recorded with
            // localPosition(); whatever applies these values must write them back in the same
            // space.
            record = sprite->node().position();
        } else if (type == TransOtherType::Rotate) {
            record = sprite->node().localEulerAngles();
        } else {
            record = DrawnSize(*sprite);
        }
        // Empty entries push zeros too, so record i belongs to followOn[i]. An empty list is not
        // logged here, unlike an empty main list.
        option.followOnRecords.push_back(record);
    }
}

void RecordShadow(const engine::Node& owner, const OptionSide& option) {
    // Overwrites a single value instead of appending, so InitLevelShow has nothing to clear for
    // it. With the flag off or the sprite absent, shadowScale keeps its former value.
    if (!option.changesShadow) return;
    if (option.shadow != nullptr) {
        option.shadowScale = option.shadow->node().localScale();
    } else {
        engine::Log::Error(Where(owner) + option.names.shadowFlag + " is set but " + option.names.shadow + " is not");
    }
}

}  // namespace

// The strings are the names content uses, so they must stay as spelled even when a member is
// renamed. Values worked out during set-up, such as trans_right_originalInfoList and
// transDistance_right, are left out because nobody authors them.
void LevelMake::Fields(engine::FieldList& f) {
    f.Add("bgColor", bgColor);
    f.Add("transType_right", transType_right);
    f.Add("isSliceLonggerPositive_right", isSliceLonggerPositive_right);
    f.Add("sp_trans_rightList", sp_trans_rightList);
    f.Add("transType_right_OtherType", transType_right_OtherType);
    f.Add("sp_trans_right_otherList", sp_trans_right_otherList);
    f.Add("transValue_right_min", transValue_right_min);
    f.Add("transValue_right_max", transValue_right_max);
    f.Add("transValue_right_init", transValue_right_init);
    f.Add("transValue_right_success", transValue_right_success);
    f.Add("offset_right", offset_right);

    f.Add("transType_wrong", transType_wrong);
    f.Add("isSliceLonggerPositive_wrong", isSliceLonggerPositive_wrong);
    f.Add("sp_trans_wrongList", sp_trans_wrongList);
    f.Add("transType_wrong_OtherType", transType_wrong_OtherType);
    f.Add("sp_trans_wrong_otherList", sp_trans_wrong_otherList);
    f.Add("transValue_wrong_min", transValue_wrong_min);
    f.Add("transValue_wrong_max", transValue_wrong_max);
    f.Add("transValue_wrong_init", transValue_wrong_init);

    f.Add("isNeedChangeShadow_right", isNeedChangeShadow_right);
    f.Add("sp_shadow_right", sp_shadow_right);
    f.Add("isNeedChangeShadow_wrong", isNeedChangeShadow_wrong);
    f.Add("sp_shadow_wrong", sp_shadow_wrong);
    f.Add("shadowControl_right", shadowControl_right);
    f.Add("shadowControl_wrong", shadowControl_wrong);
    f.Add("shadowControl_target_right", shadowControl_target_right);
    f.Add("shadowControl_target_wrong", shadowControl_target_wrong);

    f.Add("camera_pos_beforeStart", camera_pos_beforeStart);
    f.Add("camera_size_beforeStart", camera_size_beforeStart);
    f.Add("camera_pos_EnterGame", camera_pos_EnterGame);
    f.Add("camera_size_EnterGame", camera_size_EnterGame);
    f.Add("camera_pos_SelectRight", camera_pos_SelectRight);
    f.Add("camera_size_SelectRight", camera_size_SelectRight);
    f.Add("camera_pos_SelectWrong", camera_pos_SelectWrong);
    f.Add("camera_size_SelectWrong", camera_size_SelectWrong);
    f.Add("camera_pos_SelectRight_Over", camera_pos_SelectRight_Over);
    f.Add("camera_size_SelectRight_Over", camera_size_SelectRight_Over);
    f.Add("camera_pos_SelectWrong_Over", camera_pos_SelectWrong_Over);
    f.Add("camera_size_SelectWrong_Over", camera_size_SelectWrong_Over);
    f.Add("isFinalSuccessCameraNeed", isFinalSuccessCameraNeed);
    f.Add("camera_pos_SelectRight_Final", camera_pos_SelectRight_Final);
    f.Add("camera_size_SelectRight_Over_Final", camera_size_SelectRight_Over_Final);
    f.Add("isFinalFailedCameraNeed", isFinalFailedCameraNeed);
    f.Add("camera_pos_SelectWrong_Final", camera_pos_SelectWrong_Final);
    f.Add("camera_size_SelectWrong_Over_Final", camera_size_SelectWrong_Over_Final);

    f.Add("isSelectOrder", isSelectOrder);
    f.Add("isGoOnOtherTwoSelect", isGoOnOtherTwoSelect);
    f.Add("theNextLevelMake", theNextLevelMake);
    f.Add("currentLevelMakeSelectGroup", currentLevelMakeSelectGroup);
    f.Add("isNeedShowRightTarget", isNeedShowRightTarget);
    f.Add("sp_rightTarget", sp_rightTarget);
    f.Add("isNeedShowWrongTarget", isNeedShowWrongTarget);
    f.Add("sp_WrongTarget", sp_WrongTarget);

    f.Add("spineControl_right", spineControl_right);
    f.Add("spineControl_wrong", spineControl_wrong);
    f.Add("isNeedPlayOtherAni_wrong", isNeedPlayOtherAni_wrong);
    f.Add("isNeedPlayOtherAni_right", isNeedPlayOtherAni_right);
    f.Add("spineControl_other", spineControl_other);

    f.Add("isNeedShowProgressAni_right", isNeedShowProgressAni_right);
    f.Add("isNeedShowProgressAni_wrong", isNeedShowProgressAni_wrong);
    f.Add("isNeedWaitRightWrongAni_right_time", isNeedWaitRightWrongAni_right_time);
    f.Add("isNeedWaitRightWrongAni_wrong_time", isNeedWaitRightWrongAni_wrong_time);
}

// Filled by position, so the order has to match OptionSide's declaration; two neighbours of the
// same type, such as min and max, would swap without a compile error. The members that set-up
// writes through a const OptionSide are references into this LevelMake, so the view must not
// outlive it.
OptionSide LevelMake::RightOption() {
    return {kRightNames,
            true,
            transType_right,
            transType_right_OtherType,
            sp_trans_rightList,
            trans_right_originalInfoList,
            sp_trans_right_otherList,
            trans_right_originalInfoList_OtherList,
            transValue_right_min,
            transValue_right_max,
            transValue_right_init,
            transValue_right_default,
            transDistance_right,
            static_cast<float>(isSliceLonggerPositive_right),
            isNeedChangeShadow_right,
            sp_shadow_right,
            sp_shadow_originalValue_scale_right,
            isNeedShowRightTarget,
            sp_rightTarget,
            spineControl_right,
            shadowControl_right};
}

OptionSide LevelMake::WrongOption() {
    return {kWrongNames,
            false,
            transType_wrong,
            transType_wrong_OtherType,
            sp_trans_wrongList,
            trans_wrong_originalInfoList,
            sp_trans_wrong_otherList,
            trans_wrong_originalInfoList_OtherList,
            transValue_wrong_min,
            transValue_wrong_max,
            transValue_wrong_init,
            transValue_wrong_default,
            transDistance_wrong,
            isSliceLonggerPositive_wrong,
            isNeedChangeShadow_wrong,
            sp_shadow_wrong,
            sp_shadow_originalValue_scale_wrong,
            isNeedShowWrongTarget,
            sp_WrongTarget,
            spineControl_wrong,
            shadowControl_wrong};
}

OptionSide LevelMake::Option(bool isRight) { return isRight ? RightOption() : WrongOption(); }

// Reads the sprites as they stand at the moment of the call, so it has to run while they still
// show their authored state; once the bar has moved them, the moved values would become the new
// originals.
void LevelMake::InitLevelShow() {
    const OptionSide right = RightOption();
    const OptionSide wrong = WrongOption();
    // The record helpers append, so the lists must be emptied first. Otherwise a second call with
    // two sprites would leave four records, and both front() and the index pairing would still use
    // the old ones.
    for (const OptionSide* option : {&right, &wrong}) {
        option->mainRecords.clear();
        option->followOnRecords.clear();
    }
    // Both shadows are recorded before either option shows its start value: they may be one sprite.
    RecordMainSprites(node(), right);
    RecordFollowOnSprites(node(), right);
    RecordShadow(node(), right);
    RecordShadow(node(), wrong);
    ShowStartValue(right);
    // Taken after the right option's start value is shown, so a sprite listed in both options is
    // recorded here as the right option left it.
    RecordMainSprites(node(), wrong);
    RecordFollowOnSprites(node(), wrong);
    ShowStartValue(wrong);
}

// Pass false to prepare the sprites without starting the idle animation. The complete flag is
// raised before the sequence starts, because WaitPlayIdleAni tests it.
void LevelMake::InitBeforeGameState(bool isNeedChangeAni) {
    InitLevelShow();
    isInitComplete = true;
    ShadowTargetActiveControl(false);
    if (isNeedChangeAni) StartSequence(WaitPlayIdleAni());
}

engine::Sequence LevelMake::WaitPlayIdleAni() {
    co_await engine::Wait(0.05f);
    // Waits once more at most, not until the flag is set: after 0.05 + 0.05 = 0.1 the idle
    // animation plays either way. InitBeforeGameState raises the flag beforehand, so its run
    // normally needs the first wait only.
    if (!isInitComplete) co_await engine::Wait(0.05f);
    PlayIdleState();
}

void LevelMake::PlayIdleState() {
    if (spineControl_right != nullptr) spineControl_right->PlayIdleAni();
    if (spineControl_wrong != nullptr) spineControl_wrong->PlayIdleAni();
}

void LevelMake::ShadowTargetActiveControl(bool isActive) {
    if (shadowControl_target_right != nullptr) shadowControl_target_right->ActiveControl(isActive);
    if (shadowControl_target_wrong != nullptr) shadowControl_target_wrong->ActiveControl(isActive);
}

// With the flag off the sprite is left as it is, so passing false does not guarantee a hidden
// guide. The method can be const because it changes the sprite's node, not a LevelMake field.
void LevelMake::SetGuideActive(const OptionSide& option, bool active) const {
    if (!option.showsGuide) return;
    if (option.guide == nullptr) {
        engine::Log::Error(Where(node()) + "its guide flag is set but " + option.names.guide + " is not");
        return;
    }
    option.guide->node().SetActive(active);
}

LevelMake::CameraStage LevelMake::SelectStage(bool isRight) const {
    return isRight ? CameraStage{camera_pos_SelectRight, camera_size_SelectRight}
                   : CameraStage{camera_pos_SelectWrong, camera_size_SelectWrong};
}

LevelMake::CameraStage LevelMake::OverStage(bool isRight) const {
    return isRight ? CameraStage{camera_pos_SelectRight_Over, camera_size_SelectRight_Over}
                   : CameraStage{camera_pos_SelectWrong_Over, camera_size_SelectWrong_Over};
}

bool LevelMake::HasFinalStage(bool isSuccess) const { return isSuccess ? isFinalSuccessCameraNeed : isFinalFailedCameraNeed; }

// The argument is the outcome here, not the option: a missed right option takes OverStage(true)
// but FinalStage(false), the SelectWrong pair. Ask HasFinalStage first, since this method does not
// check the flag and returns the member defaults, position (0, 0, -20) and size 11, for a stage
// nobody set.
LevelMake::CameraStage LevelMake::FinalStage(bool isSuccess) const {
    return isSuccess ? CameraStage{camera_pos_SelectRight_Final, camera_size_SelectRight_Over_Final}
                     : CameraStage{camera_pos_SelectWrong_Final, camera_size_SelectWrong_Over_Final};
}

// With the member defaults a level gives false and -1 for both outcomes, so it shows no percentage
// display and has no mark delay.
LevelMake::OutcomeShow LevelMake::OutcomeShowOf(bool isSuccess) const {
    return isSuccess ? OutcomeShow{isNeedShowProgressAni_right, isNeedWaitRightWrongAni_right_time}
                     : OutcomeShow{isNeedShowProgressAni_wrong, isNeedWaitRightWrongAni_wrong_time};
}

}  // namespace quorvin
