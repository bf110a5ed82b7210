/*
 * Applies one rule, chosen by currType, that ties a sprite to another sprite or to a value. Start
 * checks that the needed sprites are bound, takes the starting measurements and raises the rule's
 * flag; Update then acts on the raised flags each frame. Two rules differ: Sp_Scale is handed to a
 * tween and raises no flag, and Sp_FixPosWithSliceHeight raises its flag only after a short wait.
 * Since Update looks at the flags and not at currType, changing currType after Start does not
 * switch the rule. The sprites are checked in Start only, so they must stay bound and alive while
 * a rule runs.
 */
#include "animation/ThirdController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

namespace quorvin {
namespace {

constexpr float kFixPosDelay = 0.3f;
constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

float DrawnHeight(const engine::SpriteRenderer& sprite) { return sprite.size().y; }

}  // namespace

// The unnamed parameter only selects the overload; its value is not used. The table is built on
// the first call and lives on, so the returned reference stays valid. Names and numbers must be
// kept in step with the enum by hand.
const engine::EnumInfo& DescribeEnum(ThirdControllType) {
    static const engine::EnumInfo info{"ThirdControllType",
                                       {{"Default", 0},
                                        {"Sp_Scale", 1},
                                        {"Sp_FixPosWithSliceHeight", 2},
                                        {"Sp_ColorRTGWithHeight", 3},
                                        {"Sp_TarScaleCheck", 4},
                                        {"Sp_KeepScaleChange", 5},
                                        {"Sp_Fade_ChangeWithScale", 6},
                                        {"FixPos", 7},
                                        {"FixRotate", 8}}};
    return info;
}

void ThirdController::Fields(engine::FieldList& f) {
    f.Add("currType", currType);
    f.Add("aniTime_scale", aniTime_scale);
    f.Add("tarValue_scale", tarValue_scale);
    f.Add("sp_control", sp_control);
    f.Add("sp_control_1", sp_control_1);
    f.Add("color_minSizeY", color_minSizeY);
    f.Add("color_maxSizeY", color_maxSizeY);
    f.Add("scaleSensity", scaleSensity);
}

bool ThirdController::HasSprites(bool needsFirst, bool needsSecond) const {
    const char* missing = nullptr;
    // Reports one field at a time: if both are missing, only sp_control is named.
    if (needsFirst && sp_control == nullptr) missing = "sp_control";
    else if (needsSecond && sp_control_1 == nullptr) missing = "sp_control_1";
    if (missing == nullptr) return true;
    const engine::EnumEntry* entry = DescribeEnum(currType).ByValue(static_cast<int>(currType));
    // A number with no entry in the table is logged as the number itself.
    const std::string rule = entry != nullptr ? std::string(entry->name) : std::to_string(static_cast<int>(currType));
    engine::Log::Error("ThirdController on '" + node().name() + "': " + rule + " needs " +
                       missing + ", which is not set; the rule stays off");
    return false;
}

void ThirdController::Start() {
    switch (currType) {
        case ThirdControllType::Default: break;
        case ThirdControllType::Sp_Scale:
            // A single tween that runs by itself; Update has no part in it. The default target of
            // zero shrinks the sprite to nothing.
            if (HasSprites(true, false)) engine::Tweens(world()).ScaleLocal(sp_control->node(), tarValue_scale, aniTime_scale);
            break;
        case ThirdControllType::Sp_FixPosWithSliceHeight:
            if (HasSprites(true, true)) StartSequence(WaitFixPos());
            break;
        case ThirdControllType::Sp_ColorRTGWithHeight:
            if (!HasSprites(true, false)) break;
            colorOffset = color_maxSizeY - color_minSizeY;
            isNeedFixColorChange = true;
            break;
        case ThirdControllType::Sp_TarScaleCheck:
            if (!HasSprites(true, true)) break;
            scaleX_change = sp_control->node().localScale().x;
            scaleX_Tar = sp_control_1->node().localScale().x;
            // The whole distance at the start, kept as the fixed measure against which
            // CheckTargetScale compares what is left.
            scaleOffset = std::fabs(scaleX_change - scaleX_Tar);
            isNeedCheckScale = true;
            if (node().childCount() == 0) {
                engine::Log::Error("ThirdController on '" + node().name() +
                                   "': Sp_TarScaleCheck shows its first child as the marker, but it has none");
            }
            break;
        // The result of the check is the flag itself, so a missing sprite leaves the rule off.
        case ThirdControllType::Sp_KeepScaleChange: isNeedKeepScaleChange = HasSprites(true, true); break;
        case ThirdControllType::Sp_Fade_ChangeWithScale: isNeedKeepFadeWithScale = HasSprites(true, true); break;
        case ThirdControllType::FixPos: isNeedFixPosWithTran = HasSprites(true, true); break;
        case ThirdControllType::FixRotate: isNeedFixRotate = HasSprites(true, true); break;
    }
}

engine::Sequence ThirdController::WaitFixPos() {
    // The bar's sprite settles into its first drawn height before the offset is taken.
    co_await engine::Wait(kFixPosDelay);
    const engine::Vec3 own = sp_control->node().position();
    // Stored so that height minus posOffset gives the present y: at y 1 and height 3 the offset is
    // 2, and when the height grows to 5 the sprite moves to y 3.
    posOffset = DrawnHeight(*sp_control_1) - own.y;
    xOri = own.x;
    // Raised last, so that Update cannot move the sprite before posOffset and xOri are taken.
    isNeedFixPos = true;
}

void ThirdController::Update(float /*dt*/) {
    if (isNeedFixPos) FollowSliceHeight();
    if (isNeedFixColorChange) ColourByHeight();
    if (isNeedCheckScale) CheckTargetScale();
    if (isNeedKeepScaleChange) sp_control_1->node().SetLocalScale(sp_control->node().localScale());
    // The x scale is used as alpha, so a scale of 0.4 draws at 0.4; the colour is set to white
    // each frame, which replaces any other tint.
    if (isNeedKeepFadeWithScale) sp_control_1->SetColor({1.0f, 1.0f, 1.0f, sp_control->node().localScale().x});
    // Here and in the next rule sp_control follows sp_control_1, the reverse of the two rules
    // above.
    if (isNeedFixPosWithTran) sp_control->node().SetPosition(sp_control_1->node().position());
    if (isNeedFixRotate) sp_control->node().SetRotation(sp_control_1->node().rotation());
}

// Writes all three coordinates each frame: x is held at its measured value and z at 0, so a move
// made elsewhere does not last.
void ThirdController::FollowSliceHeight() {
    sp_control->node().SetPosition({xOri, DrawnHeight(*sp_control_1) - posOffset, 0.0f});
}

void ThirdController::ColourByHeight() {
    const float height = DrawnHeight(*sp_control);
    float t = 0.0f;
    if (colorOffset != 0.0f) {
        // With a range of 2 to 6, a height of 3 gives 0.25, a quarter of the way to green. A
        // reversed range also works, as both signs flip: from 6 down to 2, a height of 5 gives
        // 0.25.
        t = std::clamp((height - color_minSizeY) / colorOffset, 0.0f, 1.0f);
    } else {
        // An empty range has no blend: red below it, green from it on.
        t = height >= color_maxSizeY ? 1.0f : 0.0f;
    }
    sp_control->SetColor(engine::Color::Lerp(kRed, kGreen, t));
}

void ThirdController::CheckTargetScale() {
    // With no distance to cover (start equals target) the ratio has no meaning and the marker never shows.
    const float distance = std::fabs(sp_control->node().localScale().x - scaleX_Tar);
    // scaleSensity is a share of the starting distance, not a scale: from 1 to a target of 2 with
    // 0.05, the marker shows between 1.95 and 2.05, on either side of the target.
    const bool near = scaleOffset > 0.0f && distance / scaleOffset < scaleSensity;
    // The marker is touched only when the state changes. As isCurrentActive starts false, a marker
    // that should begin hidden must already be inactive in the content.
    if (near == isCurrentActive) return;
    isCurrentActive = near;
    if (engine::Node* marker = node().child(0)) marker->SetActive(near);
}

}  // namespace quorvin
