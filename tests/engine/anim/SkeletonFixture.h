/*
 * Holds one skeleton as JSON text, plus a helper that parses it. Component tests write the text to
 * a resource file, while tests that need no world can take the parsed data directly.
 */
#pragma once
// A three-bone arm (root -> arm -> hand, one unit apart) with animations that show sampling,
// stepped keys and the mix, small enough to work out by hand.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/SkeletonData.h"

namespace anim_test {

// At time t in its first second, swing has the arm at 90t degrees and the root at (2t, -t) with x
// scale 1 + 2t. Step holds 0, then 45 from 0.5 s, and reaches 90 at 1 s. Raise has a single key,
// so it stays at -90. Only swing to raise mixes, over 0.5 s; other changes are immediate.
inline constexpr const char* kArmSkeleton = R"({
  "defaultMix": 0,
  "mixes": [{"from": "swing", "to": "raise", "duration": 0.5}],
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 1},
    {"name": "hand", "parent": "arm", "x": 1}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": {"type": "shape", "shape": "rect", "width": 0.5, "height": 0.5}},
    {"name": "palm", "bone": "hand", "attachment": {"type": "shape", "shape": "ellipse", "width": 0.2, "height": 0.2,
                                                     "color": "#ff0000"}}
  ],
  "animations": {
    "swing": {"bones": {
      "arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]},
      "root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 2, "y": -1}],
               "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 3, "y": 1}]}
    }},
    "step": {"bones": {
      "arm": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 0.5, "angle": 45, "curve": "stepped"},
                         {"time": 1, "angle": 90}]}
    }},
    "raise": {"duration": 2, "bones": {"arm": {"rotate": [{"time": 0, "angle": -90}]}}}
  }
})";

// Parses anew on each call, so tests share no data. A gtest ASSERT cannot be used in a function
// that returns a value, so a parse failure is recorded and null is still returned.
inline std::shared_ptr<engine::SkeletonData> ArmData() {
    std::string error;
    auto data = engine::SkeletonData::Parse(kArmSkeleton, "Skeletons/Arm.json", error);
    EXPECT_TRUE(data) << error;
    return data;
}

}  // namespace anim_test
