#pragma once
// One option's fields of a LevelMake seen together, so every per-option step (recording, showing a
// bar value, the shadow, choosing, the guide) is written once for both options. The fields keep their
// content names on LevelMake; this view only gathers one side's. Built at each call from LevelMake's
// RightOption() or WrongOption(); it allocates nothing, so the drag path may build it at every step.
#include <vector>

#include "level/LevelMake.h"

namespace quorvin {

// The content's names of one option's fields, for messages.
struct OptionFieldNames {
    const char* type;
    const char* list;
    const char* otherList;
    const char* max;
    const char* shadowFlag;
    const char* shadow;
    const char* guide;
};

struct OptionSide {
    const OptionFieldNames& names;
    // The options differ in three rules: which follow-on pairs act, that only the right one records
    // follow-on sizes, and the type of the direction factor.
    bool isRight;
    TransType type;
    TransOtherType otherType;
    LevelMake::SpriteList& main;
    std::vector<engine::Vec3>& mainRecords;
    LevelMake::SpriteList& followOn;
    std::vector<engine::Vec3>& followOnRecords;
    float min;
    float max;
    float init;
    float& reference;
    float& distance;
    // isSliceLonggerPositive_*: an integer on the right option, a float on the wrong one.
    float factor;
    bool changesShadow;
    engine::SpriteRenderer* shadow;
    engine::Vec3& shadowScale;
    bool showsGuide;
    engine::SpriteRenderer* guide;
    SpineController* character;
    ShadowControl* shadowControl;
};

}  // namespace quorvin
