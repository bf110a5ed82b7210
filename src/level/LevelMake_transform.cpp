// Choosing an option, the flash over its sprites, and every bar value applied to its sprites.
#include <algorithm>

#include "animation/SpineController.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "level/LevelMake.h"
#include "level/LevelOutcomeSink.h"
#include "level/OptionSide.h"
#include "level/ShadowControl.h"

namespace quorvin {
namespace {

// Which follow-on change acts for a pair of kinds; the two options accept different pairs.
enum class FollowOnChange { None, MoveX, MoveY, TurnZ, StretchHeight };

// Both options accept the two Pos pairs. Beyond those, the right option turns for a height main
// with Rotate and stretches for a Rotate or Pos_X main with SliceLengthHeight, while the wrong one
// accepts just Rotate with Rotate. A pair matched by no branch yields None, and the follow-on
// sprites then stay where they are.
FollowOnChange FollowOnChangeFor(TransType main, TransOtherType other, bool isRight) {
    if (other == TransOtherType::Pos) {
        if (main == TransType::SliceLengthWidth) return FollowOnChange::MoveX;
        if (main == TransType::SliceLengthHeight) return FollowOnChange::MoveY;
    }
    if (isRight) {
        if (main == TransType::SliceLengthHeight && other == TransOtherType::Rotate) return FollowOnChange::TurnZ;
        if ((main == TransType::Rotate || main == TransType::Pos_X) && other == TransOtherType::SliceLengthHeight) {
            return FollowOnChange::StretchHeight;
        }
    } else if (main == TransType::Rotate && other == TransOtherType::Rotate) {
        return FollowOnChange::TurnZ;
    }
    return FollowOnChange::None;
}

// Writes v into one component (both x and y for Scale) and takes the rest from the record o, so
// the result never depends on the previous drag step. The record must hold the quantity its kind
// changes: size, local angles, local scale or local position.
void SetMainSprite(TransType type, engine::SpriteRenderer& sprite, const engine::Vec3& o, float v) {
    engine::Node& node = sprite.node();
    switch (type) {
        case TransType::SliceLengthWidth: sprite.SetSize({v, o.y}); break;
        case TransType::SliceLengthHeight: sprite.SetSize({o.x, v}); break;
        case TransType::Rotate: node.SetLocalEulerAngles({o.x, o.y, v}); break;
        case TransType::Scale: node.SetLocalScale({v, v, o.z}); break;
        case TransType::Pos_X: node.SetLocalPosition({v, o.y, o.z}); break;
        case TransType::Pos_Y: node.SetLocalPosition({o.x, v, o.z}); break;
        case TransType::Default:
        case TransType::Pos: break;
    }
}

// Adds the shift to the recorded value, not to the sprite's current one, so repeating a bar value
// does not accumulate. The moves use SetPosition where the main sprites use SetLocalPosition, so
// the records must be positions of that same space.
void SetFollowOnSprite(FollowOnChange change, engine::SpriteRenderer& sprite, const engine::Vec3& o, float shift) {
    engine::Node& node = sprite.node();
    switch (change) {
        case FollowOnChange::MoveX: node.SetPosition({o.x + shift, o.y, o.z}); break;
        case FollowOnChange::MoveY: node.SetPosition({o.x, o.y + shift, o.z}); break;
        case FollowOnChange::TurnZ: node.SetLocalEulerAngles({o.x, o.y, o.z + shift}); break;
        case FollowOnChange::StretchHeight: sprite.SetSize({o.x, o.y + shift}); break;
        case FollowOnChange::None: break;
    }
}

// Applies bar value b to one option; returns the difference d for the shadow, or false when the
// kind changes nothing (and so neither does the shadow). Allocates nothing: it runs at every drag step.
bool ApplyBarValue(const OptionSide& option, float b, float& d) {
    const int kind = static_cast<int>(option.type);
    // Turns away Default and numbers outside the enum, leaving d unwritten.
    if (kind < 1 || kind > 7) return false;
    // Two statements, so that no compiler fuses the product into the sum.
    const float scaled = option.distance * b;
    const float v = option.min + scaled;
    // With min 2, distance 4 and reference 3, a bar value of 0.5 gives v = 4 and d = 1.
    d = v - option.reference;
    // Pos lies within the accepted range but moves no sprite; d is already written here, so
    // callers must go by the return value.
    if (option.type == TransType::Pos) return false;

    // Sprites and records pair by index. The shorter list sets the limit, and a null sprite is
    // skipped without shifting the pairs after it.
    const std::size_t mainCount = std::min(option.main.size(), option.mainRecords.size());
    for (std::size_t i = 0; i < mainCount; ++i) {
        if (option.main[i] != nullptr) SetMainSprite(option.type, *option.main[i], option.mainRecords[i], v);
    }
    const FollowOnChange change = FollowOnChangeFor(option.type, option.otherType, option.isRight);
    if (change != FollowOnChange::None) {
        // The factor sets both size and direction: d = 1 with a factor of -1 shifts by -1.
        const float shift = d * option.factor;
        const std::size_t count = std::min(option.followOn.size(), option.followOnRecords.size());
        for (std::size_t j = 0; j < count; ++j) {
            if (option.followOn[j] != nullptr) {
                SetFollowOnSprite(change, *option.followOn[j], option.followOnRecords[j], shift);
            }
        }
    }
    return true;
}

// Widens by d as a share of the sprite's size, on top of the recorded scale, so calls do not
// compound. With size 2, d = 1 and a recorded x of 1, the x scale becomes 1.5.
void SetShadowWidth(const OptionSide& option, float d) {
    engine::SpriteRenderer* shadow = option.shadow;
    const engine::Vec3& recordedScale = option.shadowScale;
    if (shadow == nullptr) return;
    const float width = shadow->size().x;
    // A zero-wide shadow cannot be widened by scaling; keep its recorded width rather than an infinite scale.
    const float widen = width != 0.0f ? d / width : 0.0f;
    shadow->node().SetLocalScale({widen + recordedScale.x, recordedScale.y, 1.0f});
}

// The inverse of min + distance * b: value 3 with min 2 and distance 4 gives 0.25. A zero distance
// gives 0 instead of dividing by it.
float BarValueOf(float value, float min, float distance) {
    return distance != 0.0f ? (value - min) / distance : 0.0f;
}

}  // namespace

// Must run before the drag: isCurrentOptionRight, set here, decides which option OnBarValueChange
// moves and OnDragOver judges. Returns the bar value that matches the option's initial value.
float LevelMake::ChooseOption(const OptionSide& option) {
    SetGuideActive(option, true);
    isCurrentOptionRight = option.isRight;
    if (option.character != nullptr) option.character->PlaySpaceAni();
    if (option.shadowControl != nullptr) option.shadowControl->ActiveControl(false);
    PlaySplashAni(option.main);
    return BarValueOf(option.init, option.min, option.distance);
}

float LevelMake::GetRightProgress() { return ChooseOption(RightOption()); }

float LevelMake::GetWrongProgress() { return ChooseOption(WrongOption()); }

// Where on the bar the right option meets its success value, whichever option is chosen at the
// moment.
float LevelMake::GetSuccessProcess() const {
    return BarValueOf(transValue_right_success, transValue_right_min, transDistance_right);
}

void LevelMake::OnBarValueChange(float currentBarValue) { ShowBarValue(Option(isCurrentOptionRight), currentBarValue); }

void LevelMake::ShowBarValue(const OptionSide& option, float currentBarValue) {
    float d = 0.0f;
    if (ApplyBarValue(option, currentBarValue, d) && option.changesShadow) SetShadowWidth(option, d);
}

// Unlike BarValueOf, which falls back to 0, a zero distance here leaves the sprites untouched.
void LevelMake::ShowStartValue(const OptionSide& option) {
    if (option.distance != 0.0f) ShowBarValue(option, (option.init - option.min) / option.distance);
}

void LevelMake::UpdateSpList_Right_Show(float currentBarValue) { ShowBarValue(RightOption(), currentBarValue); }

void LevelMake::UpdateSpList_Wrong_Show(float currentBarValue) { ShowBarValue(WrongOption(), currentBarValue); }

// Sets the shadow directly, without consulting changesShadow as ShowBarValue does.
void LevelMake::UpdateShadowSize_Right(float sizeChange_offset) { SetShadowWidth(RightOption(), sizeChange_offset); }

void LevelMake::UpdateShadowSize_Wrong(float sizeChange_offset) { SetShadowWidth(WrongOption(), sizeChange_offset); }

void LevelMake::PlaySplashAni(const SpriteList& splashList) {
    LevelOutcomeSink* sink = LevelOutcomeSink::Current();
    if (sink == nullptr) {
        engine::Log::Error("LevelMake on '" + node().name() + "': no game flow provides the flash material; no flash");
        return;
    }
    const engine::Material material = sink->FlashMaterial();
    SpriteList copies;
    // Copies a node under itself, white and transparent, ready to be faded in.
    auto copyUnder = [&](engine::Node& source, bool resetScale) {
        engine::Result<engine::Node*> made = engine::Clone(source, world(), &source);
        if (!made) {
            engine::Log::Error("LevelMake on '" + node().name() + "': cannot copy '" + source.name() +
                               "' for the flash: " + made.error());
            return;
        }
        engine::Node& copy = *made.value();
        // Local to the source, which is now the parent: no offset and no turn lay the copy right
        // over it.
        copy.SetLocalPosition(engine::Vec3(0.0f));
        copy.SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (resetScale) copy.SetLocalScale(engine::Vec3(1.0f));
        // Only copies that have a renderer enter the list, so WaitPlaySplashAni can dereference
        // its entries without a null check.
        if (auto* sprite = copy.GetComponent<engine::SpriteRenderer>()) {
            sprite->SetMaterial(material);
            sprite->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
            copies.push_back(sprite);
        }
    };
    for (engine::SpriteRenderer* sprite : splashList) {
        if (sprite == nullptr) continue;
        engine::Node& source = sprite->node();
        if (source.childCount() == 0) {
            copyUnder(source, true);
            continue;
        }
        // Each copy goes under the child, not under source, so source's child count does not grow
        // while the loop runs.
        for (std::size_t i = 0; i < source.childCount(); ++i) copyUnder(*source.child(i), false);
    }
    StartSequence(WaitPlaySplashAni(std::move(copies)));
}

// Takes the list by value because the sequence goes on after PlaySplashAni has returned; a
// reference would dangle at the first wait. Each wait equals its fade's length, so one fade ends
// as the next begins, and two flashes take 0.4 seconds.
engine::Sequence LevelMake::WaitPlaySplashAni(SpriteList splashList) {
    engine::TweenManager& tweens = engine::Tweens(world());
    for (int flash = 0; flash < 2; ++flash) {
        for (engine::SpriteRenderer* copy : splashList) tweens.FadeTo(*copy, *copy, 1.0f, 0.1f);
        co_await engine::Wait(0.1f);
        for (engine::SpriteRenderer* copy : splashList) tweens.FadeTo(*copy, *copy, 0.0f, 0.1f);
        co_await engine::Wait(0.1f);
    }
    for (engine::SpriteRenderer* copy : splashList) copy->node().SetActive(false);
}

}  // namespace quorvin
