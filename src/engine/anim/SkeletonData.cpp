/*
 * Parses a JSON skeleton document into SkeletonData and registers the loader that does so for
 * resource files. Parse reads bones, then slots, animations and mixes, and this order matters:
 * slots and timelines look up bones by name, and mixes look up animations. Names of bones become
 * indices on the way, so later users need no name search for them. The first problem fills the
 * error string and makes Parse return null, which drops the partly filled data. Helpers may
 * therefore leave their output half written when they return false.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/anim/JsonRead.h"

namespace engine {

using nlohmann::json;
using json_read::Context;
using json_read::Index;
using json_read::Join;

const EnumInfo& DescribeEnum(KeyInterpolation) {
    static const EnumInfo info{"KeyInterpolation", {{"Linear", 0}, {"Stepped", 1}}};
    return info;
}

const EnumInfo& DescribeEnum(AttachmentKind) {
    static const EnumInfo info{"AttachmentKind", {{"None", 0}, {"Shape", 1}, {"Image", 2}}};
    return info;
}

// ParseShape casts these numbers straight to AttachmentShape, so each has to equal the value of
// its enumerator.
const EnumInfo& DescribeEnum(AttachmentShape) {
    static const EnumInfo info{"AttachmentShape", {{"Rect", 0}, {"Ellipse", 1}, {"Capsule", 2}, {"Polygon", 3}}};
    return info;
}

// Returns -1 when no bone matches. While bones are being parsed, it sees only those already
// stored, which ParseBones relies on to enforce parent order.
int SkeletonData::FindBoneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    for (const auto& animation : animations_) {
        if (animation.name == name) return &animation;
    }
    return nullptr;
}

// The pair is directional: a mix from "walk" to "run" does not apply from "run" to "walk", which
// falls back to the default unless it has its own entry.
float SkeletonData::MixTime(std::string_view from, std::string_view to) const {
    auto it = mixes_.find({std::string(from), std::string(to)});
    return it != mixes_.end() ? it->second : defaultMix_;
}

namespace {

// Stores bones in file order and guarantees that each parent index is smaller than the bone's own
// index. Skeleton::UpdateWorldTransform depends on that to finish in a single pass.
bool ParseBones(const json& list, SkeletonData& data, const Context& ctx) {
    if (!json_read::RequireArray(list, "bones", ctx)) return false;
    if (list.empty()) return ctx.Fail("bones", "a skeleton needs at least one bone");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = Index("bones", i);
        const json& b = list[i];
        if (!json_read::RequireObject(b, where, ctx) ||
            !json_read::CheckKeys(b, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"}, where,
                                  ctx))
            return false;
        BoneData bone;
        std::string parent;
        if (!json_read::RequireString(b, "name", bone.name, where, ctx) ||
            !json_read::ReadString(b, "parent", parent, where, ctx) ||
            !json_read::ReadFloat(b, "x", bone.x, where, ctx) || !json_read::ReadFloat(b, "y", bone.y, where, ctx) ||
            !json_read::ReadFloat(b, "rotation", bone.rotation, where, ctx) ||
            !json_read::ReadFloat(b, "scaleX", bone.scaleX, where, ctx) ||
            !json_read::ReadFloat(b, "scaleY", bone.scaleY, where, ctx) ||
            !json_read::ReadFloat(b, "length", bone.length, where, ctx))
            return false;
        // Checked before the bone is stored, so the search cannot match the bone itself. Unique
        // names matter because slots, timelines and child bones refer to bones by name, and a
        // lookup returns the first match.
        if (data.FindBoneIndex(bone.name) >= 0) return ctx.Fail(Join(where, "name"), "duplicate bone '" + bone.name + "'");
        if (i == 0 && !parent.empty()) return ctx.Fail(Join(where, "parent"), "the first bone is the root and has no parent");
        if (i > 0) {
            if (parent.empty()) return ctx.Fail(Join(where, "parent"), "missing (only the first bone is a root)");
            // Only earlier bones are in data yet, so a bone that names itself or a later one gets
            // -1 and fails, which also rules out cycles. With "hip" first and "leg" naming it as
            // parent, leg gets parent 0.
            bone.parent = data.FindBoneIndex(parent);
            if (bone.parent < 0)
                return ctx.Fail(Join(where, "parent"), "no earlier bone named '" + parent + "' (parents come first)");
        }
        data.bones_.push_back(std::move(bone));
    }
    return true;
}

// Accepts the enum name as written in the table or all in lower case: "capsule" and "Capsule"
// match, "CAPSULE" does not. On no match, out is left alone.
bool ParseShape(const std::string& text, AttachmentShape& out) {
    const EnumInfo& info = DescribeEnum(AttachmentShape{});
    for (const auto& entry : info.entries) {
        std::string lower(entry.name);
        // The parameter is unsigned char because tolower is undefined for negative values other
        // than EOF, which a plain char can hold.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower == text || entry.name == text) {
            out = static_cast<AttachmentShape>(entry.value);
            return true;
        }
    }
    return false;
}

// Reads the fields common to both types first, then applies the rules of the chosen type. Fields
// that do not belong to that type are rejected rather than ignored, so a misplaced one shows up as
// a content error.
bool ParseAttachment(const json& a, const std::string& where, AttachmentData& out, const Context& ctx) {
    if (!json_read::RequireObject(a, where, ctx) ||
        !json_read::CheckKeys(a, {"name", "type", "shape", "texture", "x", "y", "rotation", "width", "height", "color",
                                  "points"},
                              where, ctx))
        return false;
    std::string type;
    // A shape attachment that leaves out "shape" becomes a rectangle.
    std::string shape = "rect";
    if (!json_read::ReadString(a, "name", out.name, where, ctx) ||
        !json_read::RequireString(a, "type", type, where, ctx) ||
        !json_read::ReadString(a, "shape", shape, where, ctx) ||
        !json_read::ReadString(a, "texture", out.texture, where, ctx) ||
        !json_read::ReadFloat(a, "x", out.x, where, ctx) || !json_read::ReadFloat(a, "y", out.y, where, ctx) ||
        !json_read::ReadFloat(a, "rotation", out.rotation, where, ctx) ||
        !json_read::ReadFloat(a, "width", out.width, where, ctx) ||
        !json_read::ReadFloat(a, "height", out.height, where, ctx) ||
        !json_read::ReadColor(a, "color", out.color, where, ctx))
        return false;
    if (type == "shape") {
        out.kind = AttachmentKind::Shape;
        if (!ParseShape(shape, out.shape))
            return ctx.Fail(Join(where, "shape"), "'" + shape + "' is not rect, ellipse, capsule or polygon");
        if (!out.texture.empty()) return ctx.Fail(Join(where, "texture"), "a shape attachment has no texture");
    } else if (type == "image") {
        out.kind = AttachmentKind::Image;
        if (out.texture.empty()) return ctx.Fail(Join(where, "texture"), "an image attachment needs a texture path");
        // Tests the key itself, since the local shape string holds "rect" even when the document
        // has no such field.
        if (a.contains("shape")) return ctx.Fail(Join(where, "shape"), "an image attachment has no shape");
    } else {
        return ctx.Fail(Join(where, "type"), "'" + type + "' is not shape or image");
    }
    if (out.kind == AttachmentKind::Shape && out.shape == AttachmentShape::Polygon) {
        const auto it = a.find("points");
        // The checks run left to right: the iterator must be known to be valid before it is used,
        // and size() counts points only once the value is known to be an array.
        if (it == a.end() || !it->is_array() || it->size() < 3)
            return ctx.Fail(Join(where, "points"), "a polygon needs at least three [x, y] points");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& p = (*it)[i];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                return ctx.Fail(Index(Join(where, "points"), i), "expected [x, y]");
            // Points keep their order from the document, which is the order of the polygon's
            // outline.
            out.points.emplace_back(p[0].get<float>(), p[1].get<float>());
        }
    } else if (a.contains("points")) {
        return ctx.Fail(Join(where, "points"), "only a polygon has points");
    }
    return true;
}

// Appends slots in document order, which is also the order Skeleton holds them in and
// SkeletonAnimation::Draw paints them, so a later slot covers an earlier one. The bones must be
// parsed already.
bool ParseSlots(const json& list, SkeletonData& data, const Context& ctx) {
    if (!json_read::RequireArray(list, "slots", ctx)) return false;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = Index("slots", i);
        const json& s = list[i];
        if (!json_read::RequireObject(s, where, ctx) ||
            !json_read::CheckKeys(s, {"name", "bone", "color", "attachment"}, where, ctx))
            return false;
        SlotData slot;
        std::string bone;
        if (!json_read::RequireString(s, "name", slot.name, where, ctx) ||
            !json_read::RequireString(s, "bone", bone, where, ctx) ||
            !json_read::ReadColor(s, "color", slot.color, where, ctx))
            return false;
        // insert reports false in second when the name is already in the set, so this one call
        // both records the name and detects a repeat.
        if (!names.insert(slot.name).second) return ctx.Fail(Join(where, "name"), "duplicate slot '" + slot.name + "'");
        slot.bone = data.FindBoneIndex(bone);
        if (slot.bone < 0) return ctx.Fail(Join(where, "bone"), "no bone named '" + bone + "'");
        // An absent attachment and an explicit null mean the same: slot.attachment keeps its
        // default values and the slot is still stored.
        if (auto it = s.find("attachment"); it != s.end() && !it->is_null()) {
            if (!ParseAttachment(*it, Join(where, "attachment"), slot.attachment, ctx)) return false;
            // An unnamed attachment takes its slot's name, so a stored attachment that was parsed
            // has a name that is not empty.
            if (slot.attachment.name.empty()) slot.attachment.name = slot.name;
        }
        data.slots_.push_back(std::move(slot));
    }
    return true;
}

// A key without "curve" is linear. The match is exact, so "Stepped" with a capital is refused,
// unlike the shape names, which allow both spellings.
bool ParseInterpolation(const json& key, const std::string& where, KeyInterpolation& out, const Context& ctx) {
    std::string curve = "linear";
    if (!json_read::ReadString(key, "curve", curve, where, ctx)) return false;
    if (curve == "linear") {
        out = KeyInterpolation::Linear;
    } else if (curve == "stepped") {
        out = KeyInterpolation::Stepped;
    } else {
        return ctx.Fail(Join(where, "curve"), "'" + curve + "' is not linear or stepped");
    }
    return true;
}

// Equal times are allowed: 0, 0.5, 0.5 passes, while 0.5 followed by 0.2 fails. The first key has
// no predecessor, so for index 0 previous is ignored.
bool CheckKeyTime(float time, float previous, std::size_t index, const std::string& where, const Context& ctx) {
    if (time < 0.0f) return ctx.Fail(Join(where, "time"), "must not be negative");
    if (index > 0 && time < previous) return ctx.Fail(Join(where, "time"), "keys must be in time order");
    return true;
}

// Appends the rotation keys of one bone and raises end to the latest key time. The caller passes
// the same end for all timelines of an animation, so it must be raised here and never reset.
bool ParseRotate(const json& list, const std::string& where, std::vector<RotateKey>& out, float& end,
                 const Context& ctx) {
    if (!json_read::RequireArray(list, where, ctx)) return false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = Index(where, i);
        const json& k = list[i];
        RotateKey key;
        // The order of this chain matters: k must be an object before its fields are read, and
        // key.time must be read before CheckKeyTime compares it with the last stored key.
        if (!json_read::RequireObject(k, at, ctx) || !json_read::CheckKeys(k, {"time", "angle", "curve"}, at, ctx) ||
            !json_read::ReadFloat(k, "time", key.time, at, ctx) || !json_read::ReadFloat(k, "angle", key.angle, at, ctx) ||
            !ParseInterpolation(k, at, key.interpolation, ctx) ||
            !CheckKeyTime(key.time, out.empty() ? 0.0f : out.back().time, i, at, ctx))
            return false;
        end = std::max(end, key.time);
        out.push_back(key);
    }
    return true;
}

bool ParseVector(const json& list, const std::string& where, Vec2 fallback, std::vector<VectorKey>& out, float& end,
                 const Context& ctx) {
    if (!json_read::RequireArray(list, where, ctx)) return false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = Index(where, i);
        const json& k = list[i];
        VectorKey key;
        // The fallback fills in a component that the key leaves out. A key with only "x": 2
        // becomes (2, 0) for translate and (2, 1) for scale, so the missing axis has no offset or
        // keeps its size.
        key.value = fallback;
        if (!json_read::RequireObject(k, at, ctx) || !json_read::CheckKeys(k, {"time", "x", "y", "curve"}, at, ctx) ||
            !json_read::ReadFloat(k, "time", key.time, at, ctx) || !json_read::ReadFloat(k, "x", key.value.x, at, ctx) ||
            !json_read::ReadFloat(k, "y", key.value.y, at, ctx) || !ParseInterpolation(k, at, key.interpolation, ctx) ||
            !CheckKeyTime(key.time, out.empty() ? 0.0f : out.back().time, i, at, ctx))
            return false;
        end = std::max(end, key.time);
        out.push_back(key);
    }
    return true;
}

bool ParseAnimations(const json& map, SkeletonData& data, const Context& ctx) {
    if (!json_read::RequireObject(map, "animations", ctx)) return false;
    // nlohmann::json keeps object members sorted by key, so animations are stored by name order
    // and not in the order they were written. A key occurs once per object, so no test for
    // duplicate names is needed.
    for (auto it = map.begin(); it != map.end(); ++it) {
        const std::string where = Join("animations", it.key());
        const json& a = it.value();
        if (!json_read::RequireObject(a, where, ctx) || !json_read::CheckKeys(a, {"duration", "bones"}, where, ctx))
            return false;
        SkeletonAnimationData animation;
        animation.name = it.key();
        float end = 0.0f;
        // The value -1 marks a duration that was not given; a written one below zero is refused
        // just after reading, so the two cannot be confused further down.
        float duration = -1.0f;
        if (!json_read::ReadFloat(a, "duration", duration, where, ctx)) return false;
        if (a.contains("duration") && duration < 0.0f) return ctx.Fail(Join(where, "duration"), "must not be negative");
        if (auto bones = a.find("bones"); bones != a.end()) {
            const std::string bonesWhere = Join(where, "bones");
            if (!json_read::RequireObject(*bones, bonesWhere, ctx)) return false;
            for (auto b = bones->begin(); b != bones->end(); ++b) {
                const std::string at = Join(bonesWhere, b.key());
                BoneTimeline timeline;
                // Timelines hold the bone's index, which is valid only for the bone list of this
                // same data.
                timeline.bone = data.FindBoneIndex(b.key());
                if (timeline.bone < 0) return ctx.Fail(at, "no bone named '" + b.key() + "'");
                const json& t = b.value();
                if (!json_read::RequireObject(t, at, ctx) ||
                    !json_read::CheckKeys(t, {"rotate", "translate", "scale"}, at, ctx))
                    return false;
                if (auto r = t.find("rotate"); r != t.end() && !ParseRotate(*r, Join(at, "rotate"), timeline.rotate, end, ctx))
                    return false;
                if (auto tr = t.find("translate");
                    tr != t.end() && !ParseVector(*tr, Join(at, "translate"), Vec2(0.0f), timeline.translate, end, ctx))
                    return false;
                if (auto s = t.find("scale");
                    s != t.end() && !ParseVector(*s, Join(at, "scale"), Vec2(1.0f), timeline.scale, end, ctx))
                    return false;
                animation.timelines.push_back(std::move(timeline));
            }
        }
        // A written duration wins even when keys lie beyond it. With the last key at 1.2, the
        // result is 1.2 without the field and 0.8 with "duration": 0.8. An animation with neither
        // keys nor a duration gets 0.
        animation.duration = duration >= 0.0f ? duration : end;
        data.animations_.push_back(std::move(animation));
    }
    return true;
}

bool ParseMixes(const json& list, SkeletonData& data, const Context& ctx) {
    if (!json_read::RequireArray(list, "mixes", ctx)) return false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = Index("mixes", i);
        const json& m = list[i];
        std::string from;
        std::string to;
        // An entry without "duration" stores 0, which MixTime then returns for that pair instead
        // of the default mix.
        float duration = 0.0f;
        if (!json_read::RequireObject(m, where, ctx) || !json_read::CheckKeys(m, {"from", "to", "duration"}, where, ctx) ||
            !json_read::RequireString(m, "from", from, where, ctx) || !json_read::RequireString(m, "to", to, where, ctx) ||
            !json_read::ReadFloat(m, "duration", duration, where, ctx))
            return false;
        // Both names must exist already, so the animations have to be parsed before this. A
        // document without animations can hold only an empty mixes list.
        if (data.FindAnimation(from) == nullptr) return ctx.Fail(Join(where, "from"), "no animation named '" + from + "'");
        if (data.FindAnimation(to) == nullptr) return ctx.Fail(Join(where, "to"), "no animation named '" + to + "'");
        if (duration < 0.0f) return ctx.Fail(Join(where, "duration"), "must not be negative");
        // Assignment lets a repeated pair replace the earlier entry, so the last one in the list
        // counts.
        data.mixes_[{from, to}] = duration;
    }
    return true;
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view text, const std::string& source,
                                                  std::string& error) {
    // Holds references to source and error, so it must not outlive this call; the helpers write
    // their messages straight into the caller's string.
    const Context ctx{source, error};
    json doc;
    if (!json_read::ParseDocument(text, doc, ctx)) return nullptr;
    if (!json_read::CheckKeys(doc, {"defaultMix", "bones", "slots", "animations", "mixes"}, "", ctx)) return nullptr;
    auto data = std::make_shared<SkeletonData>();
    if (!json_read::ReadFloat(doc, "defaultMix", data->defaultMix_, "", ctx)) return nullptr;
    if (data->defaultMix_ < 0.0f) {
        ctx.Fail("defaultMix", "must not be negative");
        return nullptr;
    }
    // Bones are the one required section. The other lists may be absent and then stay empty, which
    // still gives a skeleton that can be posed.
    if (!doc.contains("bones")) {
        ctx.Fail("bones", "missing");
        return nullptr;
    }
    if (!ParseBones(doc["bones"], *data, ctx)) return nullptr;
    if (doc.contains("slots") && !ParseSlots(doc["slots"], *data, ctx)) return nullptr;
    if (doc.contains("animations") && !ParseAnimations(doc["animations"], *data, ctx)) return nullptr;
    if (doc.contains("mixes") && !ParseMixes(doc["mixes"], *data, ctx)) return nullptr;
    return data;
}

void RegisterSkeletonDataKind() {
    // Makes repeated calls harmless: once the kind is registered, later calls return without
    // registering again.
    if (Resources::HasKind<SkeletonData>()) return;
    Resources::RegisterKind<SkeletonData>(
        AssetLoader<SkeletonData>::kKindName, {".json"},
        [](const std::filesystem::path& file, const std::string& resourcePath,
           std::string& error) -> std::shared_ptr<const SkeletonData> {
            std::string text;
            if (!Resources::ReadFile(file, text, error)) return nullptr;
            // The resource path has no extension, so it is added for messages: "Skeletons/Walker"
            // is reported as "Skeletons/Walker.json".
            return SkeletonData::Parse(text, resourcePath + ".json", error);
        },
        true);
}

}  // namespace engine
