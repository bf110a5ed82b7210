/*
 * Turns a JSON document into an AnimatorController and looks up its clips by name. Parse reads the
 * clips first, through ParseClip, ParseKeys and ParseProperty, and then checks the idle name and
 * the triggers against them. The first bad value reports its place through Context and ends the
 * parse with null, so a controller that is returned names no clip it lacks.
 * RegisterAnimatorControllerKind hooks the parser into Resources, which loads the files.
 */
#include "engine/anim/AnimatorController.h"

#include <set>

#include "engine/anim/JsonRead.h"

namespace engine {

using nlohmann::json;
using json_read::Context;
using json_read::Index;
using json_read::Join;

// The argument only selects the overload. The numbers repeat the order of the enumerators in
// AnimatedProperty, so a change there must be made here too.
const EnumInfo& DescribeEnum(AnimatedProperty) {
    static const EnumInfo info{"AnimatedProperty",
                               {{"PositionX", 0}, {"PositionY", 1}, {"ScaleX", 2}, {"ScaleY", 3}, {"Scale", 4},
                                {"RotationZ", 5}, {"Alpha", 6}}};
    return info;
}

// The pointer leads into the clips vector, so adding clips afterwards can invalidate it. If names
// repeat, the first match wins.
const AnimatorClip* AnimatorController::FindClip(std::string_view name) const {
    for (const auto& clip : clips) {
        if (clip.name == name) return &clip;
    }
    return nullptr;
}

// Goes from trigger to clip name to clip. Null can mean an unknown trigger or a clip name without
// a clip; Parse rules out the second for controllers it builds.
const AnimatorClip* AnimatorController::ClipForTrigger(std::string_view trigger) const {
    for (const auto& t : triggers) {
        if (t.name == trigger) return FindClip(t.clip);
    }
    return nullptr;
}

namespace {

// The match is exact and case-sensitive, with spellings that differ from those in DescribeEnum:
// "rotation" here is "RotationZ" there. On failure out keeps its value.
bool ParseProperty(const std::string& text, AnimatedProperty& out) {
    static const std::pair<const char*, AnimatedProperty> kNames[] = {
        {"position.x", AnimatedProperty::PositionX}, {"position.y", AnimatedProperty::PositionY},
        {"scale.x", AnimatedProperty::ScaleX},       {"scale.y", AnimatedProperty::ScaleY},
        {"scale", AnimatedProperty::Scale},          {"rotation", AnimatedProperty::RotationZ},
        {"alpha", AnimatedProperty::Alpha},
    };
    for (const auto& [name, property] : kNames) {
        if (text == name) {
            out = property;
            return true;
        }
    }
    return false;
}

// Keys are [time, value]; "linear" joins them with straight lines, "smooth" eases in and out of each.
bool ParseKeys(const json& list, bool smooth, const std::string& where, Curve& out, float& end, const Context& ctx) {
    if (!json_read::RequireArray(list, where, ctx)) return false;
    if (list.empty()) return ctx.Fail(where, "a curve needs at least one key");
    std::vector<Keyframe> keys;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& k = list[i];
        const std::string at = Index(where, i);
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
            return ctx.Fail(at, "expected [time, value]");
        Keyframe key;
        key.time = k[0].get<float>();
        key.value = k[1].get<float>();
        if (key.time < 0.0f) return ctx.Fail(at, "time must not be negative");
        // Strictly increasing times also keep the slope division below from dividing by zero.
        if (!keys.empty() && key.time <= keys.back().time) return ctx.Fail(at, "key times must increase");
        keys.push_back(key);
        // The caller passes the same end for each curve of a clip, so it gathers the latest key
        // time of them all: curves ending at 0.5 and 0.8 leave 0.8.
        end = std::max(end, key.time);
    }
    // Giving both ends of a segment its own slope makes the curve between them straight: keys [0,
    // 1] and [0.5, 2] give (2 - 1) / 0.5 = 2 on both facing sides. A smooth curve keeps the
    // default tangents of Keyframe.
    if (!smooth) {
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            const float slope = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
            keys[i].outTangent = slope;
            keys[i + 1].inTangent = slope;
        }
    }
    out.SetKeys(std::move(keys));
    return true;
}

bool ParseClip(const std::string& name, const json& c, AnimatorClip& clip, const Context& ctx) {
    const std::string where = Join("clips", name);
    if (!json_read::RequireObject(c, where, ctx) || !json_read::CheckKeys(c, {"loop", "length", "curves"}, where, ctx))
        return false;
    clip.name = name;
    // A negative start value marks a length that the file did not give; the fallback after the
    // curves relies on it.
    float length = -1.0f;
    if (!json_read::ReadBool(c, "loop", clip.loop, where, ctx) || !json_read::ReadFloat(c, "length", length, where, ctx))
        return false;
    if (!c.contains("curves")) return ctx.Fail(Join(where, "curves"), "missing");
    const json& curves = c["curves"];
    const std::string curvesWhere = Join(where, "curves");
    if (!json_read::RequireArray(curves, curvesWhere, ctx)) return false;
    float end = 0.0f;
    std::size_t i = 0;
    for (const json& k : curves) {
        const std::string at = Index(curvesWhere, i++);
        if (!json_read::RequireObject(k, at, ctx) ||
            !json_read::CheckKeys(k, {"path", "property", "interpolation", "keys"}, at, ctx))
            return false;
        AnimatorCurve curve;
        std::string property;
        // Stands when the file names no interpolation. A path left out likewise stays empty, which
        // means the animator's own node.
        std::string interpolation = "linear";
        if (!json_read::ReadString(k, "path", curve.path, at, ctx) ||
            !json_read::RequireString(k, "property", property, at, ctx) ||
            !json_read::ReadString(k, "interpolation", interpolation, at, ctx))
            return false;
        if (!ParseProperty(property, curve.property))
            return ctx.Fail(Join(at, "property"),
                            "'" + property + "' is not position.x, position.y, scale, scale.x, scale.y, rotation or alpha");
        if (interpolation != "linear" && interpolation != "smooth")
            return ctx.Fail(Join(at, "interpolation"), "'" + interpolation + "' is not linear or smooth");
        if (!k.contains("keys")) return ctx.Fail(Join(at, "keys"), "missing");
        if (!ParseKeys(k["keys"], interpolation == "smooth", Join(at, "keys"), curve.curve, end, ctx)) return false;
        clip.curves.push_back(std::move(curve));
    }
    // Decided only after all curves are read, because the fallback is their latest key time. A
    // length given in the file wins even if the keys end earlier or later.
    clip.length = length >= 0.0f ? length : end;
    // Animator wraps its time by the clip length, which needs a length above 0. A looping clip
    // whose only key sits at 0 and that gives no length is refused here.
    if (clip.loop && clip.length <= 0.0f) return ctx.Fail(Join(where, "length"), "a looping clip needs a length above 0");
    return true;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, const std::string& source,
                                                              std::string& error) {
    const Context ctx{source, error};
    json doc;
    if (!json_read::ParseDocument(text, doc, ctx)) return nullptr;
    if (!json_read::CheckKeys(doc, {"idle", "clips", "triggers"}, "", ctx)) return nullptr;
    auto controller = std::make_shared<AnimatorController>();
    if (!json_read::ReadString(doc, "idle", controller->idleClip, "", ctx)) return nullptr;
    if (!doc.contains("clips")) {
        ctx.Fail("clips", "missing");
        return nullptr;
    }
    const json& clips = doc["clips"];
    if (!json_read::RequireObject(clips, "clips", ctx)) return nullptr;
    // The library's default object type is sorted by key, so clips are stored in name order, not
    // in the order of the file.
    for (const auto& item : clips.items()) {
        AnimatorClip clip;
        if (!ParseClip(item.key(), item.value(), clip, ctx)) return nullptr;
        controller->clips.push_back(std::move(clip));
    }
    // The idle name was read before any clip existed, so it can be checked only now. An empty name
    // is valid and means no idle clip.
    if (!controller->idleClip.empty() && controller->FindClip(controller->idleClip) == nullptr) {
        ctx.Fail("idle", "no clip named '" + controller->idleClip + "'");
        return nullptr;
    }
    // Triggers are optional; without them the controller can play only its idle clip.
    if (auto triggers = doc.find("triggers"); triggers != doc.end()) {
        if (!json_read::RequireObject(*triggers, "triggers", ctx)) return nullptr;
        for (auto it = triggers->begin(); it != triggers->end(); ++it) {
            const std::string at = Join("triggers", it.key());
            if (!it->is_string()) {
                ctx.Fail(at, "expected a clip name");
                return nullptr;
            }
            AnimatorTrigger trigger{it.key(), it->get<std::string>()};
            // Refusing this at load time means that a trigger found later has a clip, so a null
            // from ClipForTrigger tells Animator that the trigger itself is unknown.
            if (controller->FindClip(trigger.clip) == nullptr) {
                ctx.Fail(at, "no clip named '" + trigger.clip + "'");
                return nullptr;
            }
            controller->triggers.push_back(std::move(trigger));
        }
    }
    return controller;
}

void RegisterAnimatorControllerKind() {
    // AssetLoader calls this before each load, so repeated calls must do nothing once the kind is
    // registered.
    if (Resources::HasKind<AnimatorController>()) return;
    Resources::RegisterKind<AnimatorController>(
        AssetLoader<AnimatorController>::kKindName, {".json"},
        [](const std::filesystem::path& file, const std::string& resourcePath,
           std::string& error) -> std::shared_ptr<const AnimatorController> {
            std::string text;
            if (!Resources::ReadFile(file, text, error)) return nullptr;
            // Resource paths carry no extension; it is added so that errors name the actual file,
            // as in "Animators/Pulse.json".
            return AnimatorController::Parse(text, resourcePath + ".json", error);
        },
        true);
}

}  // namespace engine
