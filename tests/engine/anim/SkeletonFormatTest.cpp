/*
 * Checks the skeleton parser on its own, with no world or files: JSON text goes in, and either
 * data or a null result with a message comes out. One test runs a table of broken inputs through
 * it. The other checks the values that are filled in when the content leaves them out, namely an
 * animation's duration and the mix time between two animations.
 */
#include <gtest/gtest.h>

#include "engine/anim/SkeletonData.h"

namespace {

// One broken input and the message it must give; the name only labels a failure in the test
// output.
struct ErrorCase {
    const char* name;
    const char* json;
    const char* expected;  // part of the message, after the file name
};

// Each input is kept valid apart from one mistake, so the message can only come from the rule
// under test. In ParentAfterChild the parent does exist, but later in the list: bones must be
// listed after their parents.
TEST(SkeletonFormat, BadContentIsRefusedWithTheFieldNamed) {
    const ErrorCase cases[] = {
        {"NotJson", "{", "not valid JSON"},
        {"NoBones", R"({"slots": []})", "bones: missing"},
        {"UnknownTopField", R"({"bones": [{"name": "r"}], "bonez": 1})", "bonez: unknown field"},
        {"UnknownBoneField", R"({"bones": [{"name": "r", "rot": 3}]})", "bones[0].rot: unknown field"},
        {"ParentAfterChild", R"({"bones": [{"name": "r"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "r"}]})",
         "bones[1].parent: no earlier bone named 'b'"},
        {"DuplicateBone", R"({"bones": [{"name": "r"}, {"name": "r", "parent": "r"}]})", "bones[1].name: duplicate"},
        {"SlotOnMissingBone", R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "x"}]})",
         "slots[0].bone: no bone named 'x'"},
        {"ImageWithoutTexture",
         R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r", "attachment": {"type": "image"}}]})",
         "slots[0].attachment.texture"},
        {"BadShape",
         R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r", "attachment": {"type": "shape", "shape": "star"}}]})",
         "slots[0].attachment.shape: 'star'"},
        {"BadColour", R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r", "color": "red"}]})",
         "slots[0].color"},
        {"KeysOutOfOrder",
         R"({"bones": [{"name": "r"}], "animations": {"a": {"bones": {"r": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
         "animations.a.bones.r.rotate[1].time: keys must be in time order"},
        {"UnknownCurve",
         R"({"bones": [{"name": "r"}], "animations": {"a": {"bones": {"r": {"scale": [{"time": 0, "curve": "bezier"}]}}}}})",
         "animations.a.bones.r.scale[0].curve: 'bezier'"},
        {"TimelineOnMissingBone", R"({"bones": [{"name": "r"}], "animations": {"a": {"bones": {"leg": {}}}}})",
         "animations.a.bones.leg: no bone named 'leg'"},
        {"MixOfMissingAnimation", R"({"bones": [{"name": "r"}], "mixes": [{"from": "a", "to": "b", "duration": 1}]})",
         "mixes[0].from: no animation named 'a'"},
        {"StringForNumber", R"({"bones": [{"name": "r", "x": "1"}]})", "bones[0].x: expected a number"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so a message left by the previous one cannot satisfy the
        // checks.
        std::string error;
        EXPECT_EQ(engine::SkeletonData::Parse(c.json, "Skeletons/T.json", error), nullptr) << c.name;
        // The file prefix and the field are looked for separately, and as parts of the message, so
        // its remaining wording can change without breaking the test.
        EXPECT_NE(error.find("Skeletons/T.json: "), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}

// The last key is sought across all of an animation's timelines: keyed has rotation up to 0.8 and
// translation at 1.2, so it lasts 1.2 s. A given duration wins over the keys, 3 against 0.5, and
// an animation without keys lasts 0.
TEST(SkeletonFormat, DurationIsTheLastKeyUnlessGiven) {
    std::string error;
    auto data = engine::SkeletonData::Parse(
        R"({"defaultMix": 0.2, "bones": [{"name": "r"}], "animations": {
              "keyed": {"bones": {"r": {"rotate": [{"time": 0}, {"time": 0.8}], "translate": [{"time": 1.2}]}}},
              "given": {"duration": 3, "bones": {"r": {"rotate": [{"time": 0.5}]}}},
              "empty": {}},
            "mixes": [{"from": "keyed", "to": "given", "duration": 0.05}]})",
        "Skeletons/T.json", error);
    // Stops here on a parse failure, since the lines below dereference the data.
    ASSERT_NE(data, nullptr) << error;
    EXPECT_FLOAT_EQ(data->FindAnimation("keyed")->duration, 1.2f);
    EXPECT_FLOAT_EQ(data->FindAnimation("given")->duration, 3.0f);
    EXPECT_FLOAT_EQ(data->FindAnimation("empty")->duration, 0.0f);
    EXPECT_FLOAT_EQ(data->MixTime("keyed", "given"), 0.05f);
    // A mix entry holds for one direction only: the reverse pair is not listed and falls back to
    // defaultMix, 0.2.
    EXPECT_FLOAT_EQ(data->MixTime("given", "keyed"), 0.2f);
}

}  // namespace
