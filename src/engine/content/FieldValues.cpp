/*
 * Moves field values between three forms: JSON, the TemplateValue variant and the live memory
 * behind a Field's pointer. JSON goes through ParseValue, which checks its shape, and then
 * ApplyValue, which stores the result; CopyValue duplicates one live field into another, and
 * DumpValue writes one back as JSON. All four switch on the field's kind, and the variant
 * alternative ParseValue stores for a kind has to be the one ApplyValue takes out. References and
 * assets only get as far as their paths here.
 */
#include "engine/content/FieldValues.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace engine::content_detail {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The cast is unchecked, so T has to be the exact type the field's kind stands for; the switches
// below keep that pairing. A const Field still gives a writable reference, because its constness
// covers the pointer and not the target.
template <typename T>
T& At(const Field& f) {
    return *static_cast<T*>(f.ptr);
}

// Reads as double and narrows. A number too large for a float, such as 1e39, turns infinite in the
// cast and is refused. `out` is written before that test, so its content means nothing after a
// false return.
bool ToFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    out = static_cast<float>(j.get<double>());
    return std::isfinite(out);
}

// JSON has one number type; 3.0 is as good an integer as 3.
bool ToInt(const json& j, std::int32_t& out) {
    if (j.is_number_integer()) {
        // Non-negative integers are stored unsigned and may exceed int64. Read as signed,
        // 18446744073709551615 would become -1 and pass the range test, so this branch compares as
        // uint64 first.
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
            out = static_cast<std::int32_t>(v);
            return true;
        }
        const auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    if (j.is_number_float()) {
        const double v = j.get<double>();
        // The tests come before the cast because converting an out-of-range double to an integer
        // is undefined. 3.0 passes, 2.5 fails on floor, 3e9 fails on range, and NaN fails because
        // it differs from itself.
        if (std::floor(v) != v || v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    return false;
}

// N is deduced from the caller's array, so the JSON length must match it exactly: [1, 2] is no
// Vec3. When an element is bad, the ones before it have already been written.
template <std::size_t N>
bool ToFloats(const json& j, float (&out)[N]) {
    if (!j.is_array() || j.size() != N) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (!ToFloat(j[i], out[i])) return false;
    }
    return true;
}

// Goes through a local array so that `out` stays as it was on failure. The signature fits ToList,
// which uses this for lists of vectors.
bool ToVec3(const json& j, Vec3& out) {
    float v[3];
    if (!ToFloats(j, v)) return false;
    out = Vec3(v[0], v[1], v[2]);
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes "#RRGGBB", "#RRGGBBAA" or an array of three or four numbers in 0..1. Alpha is 1 when left
// out, since the channels start at 1 and only the given ones are overwritten.
bool ToColour(const json& j, Color& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float channel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Takes two digits per channel. The length is 7 or 9, so the digits after '#' pair up and
        // s[i + 1] stays in range. "#FF8000" gives 255/255 = 1, 128/255 = 0.502 and 0, with alpha
        // left at 1.
        for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
            const int hi = HexDigit(s[i]);
            const int lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return false;
            channel[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color{channel[0], channel[1], channel[2], channel[3]};
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    float channel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < j.size(); ++i) {
        // 0..255 authored by mistake is the usual fault: refuse rather than clamp.
        if (!ToFloat(j[i], channel[i]) || channel[i] < 0.0f || channel[i] > 1.0f) return false;
    }
    out = Color{channel[0], channel[1], channel[2], channel[3]};
    return true;
}

// Reads the members in whatever order they come. "t" and "v" are required; a missing "in" or "out"
// keeps the value `out` came with, so callers pass a fresh Keyframe. An unknown key is an error,
// which makes a misspelt tangent show up instead of being dropped. `problem` starts with the
// general message and is replaced once the cause is known.
bool ToKeyframe(const json& j, Keyframe& out, std::string& problem) {
    problem = "expected a keyframe {\"t\", \"v\", \"in\", \"out\"}";
    if (!j.is_object()) return false;
    bool hasT = false;
    bool hasV = false;
    for (const auto& [key, value] : j.items()) {
        float* target = nullptr;
        if (key == "t") {
            target = &out.time;
            hasT = true;
        } else if (key == "v") {
            target = &out.value;
            hasV = true;
        } else if (key == "in") {
            target = &out.inTangent;
        } else if (key == "out") {
            target = &out.outTangent;
        } else {
            problem = "unknown keyframe key '" + key + "'";
            return false;
        }
        if (!ToFloat(value, *target)) {
            problem = "keyframe '" + key + "': expected a number";
            return false;
        }
    }
    if (!hasT || !hasV) {
        problem = "a keyframe needs \"t\" and \"v\"";
        return false;
    }
    return true;
}

// Null gives a default TemplateRef. A string clears the null flag and keeps its text as the path,
// so an empty string still counts as a path and not as null.
bool ToRef(const json& j, TemplateRef& out) {
    if (j.is_null()) {
        out = TemplateRef{};
        return true;
    }
    if (!j.is_string()) return false;
    out.null = false;
    out.node = -1;
    out.path = j.get<std::string>();
    return true;
}

// Converts element by element and stops at the first failure, naming its zero-based index in
// `where`: [1, "x"] read as floats gives "[1]". If the JSON is no array, `where` is left alone,
// and callers use an empty `where` to tell that case from a bad element.
template <typename T, typename Convert>
bool ToList(const json& j, std::vector<T>& out, Convert convert, std::string& where) {
    if (!j.is_array()) return false;
    out.clear();
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        T value{};
        if (!convert(j[i], value)) {
            where = "[" + std::to_string(i) + "]";
            return false;
        }
        out.push_back(std::move(value));
    }
    return true;
}

}  // namespace

ordered_json FloatJson(float v) {
    if (v == 0.0f) return 0.0;  // no "-0.0" from rotations read back
    char buffer[32];
    // Nine significant digits are enough to restore any finite float, so the loop stops there at
    // the latest. 0.1f already survives at 6 digits, while 16777216 needs 8: with 6 it prints as
    // 1.67772e+07, which reads back as 16777200. Printing and reading both follow the C locale, so
    // they agree on the decimal mark.
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buffer, nullptr) == v) break;
    }
    // Parses the short text as a double instead of widening the float, which would put
    // 0.10000000149011612 in the dump where 0.1 is meant.
    return ordered_json(std::strtod(buffer, nullptr));
}

namespace {

ordered_json Vec3Json(const Vec3& v) { return ordered_json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }

}  // namespace

std::string ReadableTypeName(const char* mangled) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free as the deleter. A name it can't
    // decode sets a non-zero status, and the mangled text is returned instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

// `out` is assigned only once the whole value has passed. `problem` is filled in before any check,
// so it holds text even on success and only the return value tells the outcome. `where` has to
// arrive empty, because it isn't cleared here and the list cases test it.
bool ParseValue(const Field& field, const json& j, TemplateValue& out, std::string& problem, std::string& where) {
    problem = "expected " + std::string(FieldKindName(field.kind));
    switch (field.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return false;
            out = j.get<bool>();
            return true;
        case FieldKind::Int: {
            problem = "expected a 32-bit integer";
            std::int32_t v = 0;
            if (!ToInt(j, v)) return false;
            out = v;
            return true;
        }
        case FieldKind::Float: {
            problem = "expected a number";
            float v = 0.0f;
            if (!ToFloat(j, v)) return false;
            out = v;
            return true;
        }
        case FieldKind::String:
            problem = "expected a string";
            if (!j.is_string()) return false;
            out = j.get<std::string>();
            return true;
        case FieldKind::Vector2: {
            float v[2];
            if (!ToFloats(j, v)) return false;
            out = Vec2(v[0], v[1]);
            return true;
        }
        case FieldKind::Vector3: {
            Vec3 v;
            if (!ToVec3(j, v)) return false;
            out = v;
            return true;
        }
        case FieldKind::Colour: {
            problem = "expected a colour [r, g, b, a] of 0..1 or \"#RRGGBBAA\"";
            Color c;
            if (!ToColour(j, c)) return false;
            out = c;
            return true;
        }
        case FieldKind::KeyCurve: {
            problem = "expected a list of keyframes";
            if (!j.is_array()) return false;
            std::vector<Keyframe> keys;
            for (std::size_t i = 0; i < j.size(); ++i) {
                Keyframe k;
                // ToKeyframe needs the extra `problem` argument, so this loop does by hand what
                // ToList does elsewhere. Its specific message replaces the general one, and the
                // index goes to `where`. The curve is built only after each key has parsed, with
                // the keys in file order.
                if (!ToKeyframe(j[i], k, problem)) {
                    where = "[" + std::to_string(i) + "]";
                    return false;
                }
                keys.push_back(k);
            }
            out = Curve(std::move(keys));
            return true;
        }
        case FieldKind::Enum: {
            const EnumInfo& info = *field.enumInfo;
            std::string names;
            // Joins the entry names as "A, B, C" so that the message shows the valid choices. It
            // is built before the lookup, and so on success too.
            for (const EnumEntry& e : info.entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
            problem = "expected a " + std::string(info.typeName) + " (" + names + ") by name or number";
            const EnumEntry* entry = nullptr;
            if (j.is_string()) {
                entry = info.ByName(j.get<std::string>());
            } else if (std::int32_t v = 0; ToInt(j, v)) {
                entry = info.ByValue(v);
            }
            if (entry == nullptr) return false;
            out = static_cast<std::int32_t>(entry->value);
            return true;
        }
        case FieldKind::ComponentRef:
        case FieldKind::NodeRef: {
            problem = "expected a path or null";
            TemplateRef r;
            if (!ToRef(j, r)) return false;
            out = r;
            return true;
        }
        case FieldKind::ComponentRefList:
        case FieldKind::NodeRefList: {
            std::vector<TemplateRef> refs;
            if (!ToList(j, refs, ToRef, where)) {
                // An empty `where` means the JSON was no list at all; otherwise one element was
                // neither a string nor null. The list cases below make the same distinction but
                // keep the general message when there is no list.
                problem = where.empty() ? "expected a list of paths" : "expected a path or null";
                return false;
            }
            out = std::move(refs);
            return true;
        }
        case FieldKind::Vector3List: {
            std::vector<Vec3> v;
            if (!ToList(j, v, ToVec3, where)) {
                if (!where.empty()) problem = "expected [x, y, z]";
                return false;
            }
            out = std::move(v);
            return true;
        }
        case FieldKind::FloatList: {
            std::vector<float> v;
            if (!ToList(j, v, ToFloat, where)) {
                if (!where.empty()) problem = "expected a number";
                return false;
            }
            out = std::move(v);
            return true;
        }
        case FieldKind::IntList: {
            std::vector<std::int32_t> v;
            if (!ToList(j, v, ToInt, where)) {
                if (!where.empty()) problem = "expected a 32-bit integer";
                return false;
            }
            out = std::move(v);
            return true;
        }
        case FieldKind::StringList: {
            std::vector<std::string> v;
            auto toString = [](const json& e, std::string& s) {
                if (!e.is_string()) return false;
                s = e.get<std::string>();
                return true;
            };
            if (!ToList(j, v, toString, where)) {
                if (!where.empty()) problem = "expected a string";
                return false;
            }
            out = std::move(v);
            return true;
        }
        // Null is stored as an empty string, and DumpValue turns an empty path back into null, so
        // an unset asset survives the round trip.
        case FieldKind::Asset:
            problem = "expected a resource path or null";
            if (j.is_null()) {
                out = std::string();
                return true;
            }
            if (!j.is_string()) return false;
            out = j.get<std::string>();
            return true;
    }
    // Reached only by a kind value that matches no case; `problem` then still holds the general
    // message from the top.
    return false;
}

// std::get throws std::bad_variant_access if the value holds another alternative, so `v` has to
// come from ParseValue for a field of the same kind. Enum and Int both travel as int32_t.
void ApplyValue(const Field& f, const TemplateValue& v) {
    switch (f.kind) {
        case FieldKind::Bool: At<bool>(f) = std::get<bool>(v); break;
        case FieldKind::Int: At<std::int32_t>(f) = std::get<std::int32_t>(v); break;
        case FieldKind::Enum: {
            // Enumerations in fields are 32-bit (checked where they are declared).
            const std::int32_t raw = std::get<std::int32_t>(v);
            // Copies bytes because the object has the enumeration's own type, which may not be
            // accessed through an int32_t reference.
            std::memcpy(f.ptr, &raw, sizeof raw);
            break;
        }
        case FieldKind::Float: At<float>(f) = std::get<float>(v); break;
        case FieldKind::String: At<std::string>(f) = std::get<std::string>(v); break;
        case FieldKind::Vector2: At<Vec2>(f) = std::get<Vec2>(v); break;
        case FieldKind::Vector3: At<Vec3>(f) = std::get<Vec3>(v); break;
        case FieldKind::Colour: At<Color>(f) = std::get<Color>(v); break;
        case FieldKind::KeyCurve: At<Curve>(f) = std::get<Curve>(v); break;
        case FieldKind::Vector3List: At<std::vector<Vec3>>(f) = std::get<std::vector<Vec3>>(v); break;
        case FieldKind::FloatList: At<std::vector<float>>(f) = std::get<std::vector<float>>(v); break;
        case FieldKind::IntList: At<std::vector<std::int32_t>>(f) = std::get<std::vector<std::int32_t>>(v); break;
        case FieldKind::StringList: At<std::vector<std::string>>(f) = std::get<std::vector<std::string>>(v); break;
        // These kinds are listed so that the switch names them all; the live field keeps its
        // value. What ParseValue stored for them is a path, not a pointer or a loaded asset.
        case FieldKind::ComponentRef:
        case FieldKind::ComponentRefList:
        case FieldKind::NodeRef:
        case FieldKind::NodeRefList:
        case FieldKind::Asset: break;  // resolved by the instantiator
    }
}

// Only from.kind is looked at, so `to` must be a field of the same kind or the casts write through
// the wrong type. Plain values are deep copies, while pointers pass through the callbacks so that
// a copied tree can point at its own nodes.
void CopyValue(const Field& from, const Field& to, const std::function<Component*(Component*)>& remapComponent,
               const std::function<Node*(Node*)>& remapNode) {
    switch (from.kind) {
        case FieldKind::Bool: At<bool>(to) = At<bool>(from); break;
        case FieldKind::Int: At<std::int32_t>(to) = At<std::int32_t>(from); break;
        case FieldKind::Enum: std::memcpy(to.ptr, from.ptr, sizeof(std::int32_t)); break;
        case FieldKind::Float: At<float>(to) = At<float>(from); break;
        case FieldKind::String: At<std::string>(to) = At<std::string>(from); break;
        case FieldKind::Vector2: At<Vec2>(to) = At<Vec2>(from); break;
        case FieldKind::Vector3: At<Vec3>(to) = At<Vec3>(from); break;
        case FieldKind::Colour: At<Color>(to) = At<Color>(from); break;
        case FieldKind::KeyCurve: At<Curve>(to) = At<Curve>(from); break;
        case FieldKind::Vector3List: At<std::vector<Vec3>>(to) = At<std::vector<Vec3>>(from); break;
        case FieldKind::FloatList: At<std::vector<float>>(to) = At<std::vector<float>>(from); break;
        case FieldKind::IntList: At<std::vector<std::int32_t>>(to) = At<std::vector<std::int32_t>>(from); break;
        case FieldKind::StringList: At<std::vector<std::string>>(to) = At<std::vector<std::string>>(from); break;
        // Null pointers are passed on too, here and in the other reference cases, so both
        // callbacks have to accept null.
        case FieldKind::NodeRef: At<Node*>(to) = remapNode(At<Node*>(from)); break;
        case FieldKind::NodeRefList: {
            const auto& src = At<std::vector<Node*>>(from);
            auto& dst = At<std::vector<Node*>>(to);
            // Sizes the target to match the source, so old entries are overwritten or cut off, and
            // order and null gaps are kept.
            dst.resize(src.size());
            for (std::size_t i = 0; i < src.size(); ++i) dst[i] = remapNode(src[i]);
            break;
        }
        case FieldKind::ComponentRef: {
            // The field's declared pointer type isn't known here, so RefInfo's functions do the
            // reading and writing in place of At. The source's RefInfo serves both sides, which
            // again relies on the two fields matching.
            const RefInfo& r = *from.refInfo;
            r.set(to.ptr, remapComponent(r.get(from.ptr)));
            break;
        }
        case FieldKind::ComponentRefList: {
            const RefInfo& r = *from.refInfo;
            const std::size_t n = r.size(from.ptr);
            r.resize(to.ptr, n);
            for (std::size_t i = 0; i < n; ++i) r.setAt(to.ptr, i, remapComponent(r.at(from.ptr, i)));
            break;
        }
        case FieldKind::Asset: from.assetInfo->copy(to.ptr, from.ptr); break;
    }
}

ordered_json DumpValue(const Field& f, const std::function<ordered_json(const Node*)>& nodeRef) {
    // Writes a component as a reference to the node it sits on; the component's own type is not
    // recorded.
    auto componentRef = [&nodeRef](const Component* c) {
        return c == nullptr ? ordered_json(nullptr) : nodeRef(&c->node());
    };
    switch (f.kind) {
        case FieldKind::Bool: return At<bool>(f);
        case FieldKind::Int: return At<std::int32_t>(f);
        // Prefers the entry's name, so a dump doesn't depend on numbering. A value without an
        // entry is written as its raw number.
        case FieldKind::Enum: {
            std::int32_t raw = 0;
            std::memcpy(&raw, f.ptr, sizeof raw);
            const EnumEntry* e = f.enumInfo->ByValue(raw);
            return e != nullptr ? ordered_json(std::string(e->name)) : ordered_json(raw);
        }
        case FieldKind::Float: return FloatJson(At<float>(f));
        case FieldKind::String: return At<std::string>(f);
        case FieldKind::Vector2: {
            const Vec2& v = At<Vec2>(f);
            return ordered_json::array({FloatJson(v.x), FloatJson(v.y)});
        }
        case FieldKind::Vector3: return Vec3Json(At<Vec3>(f));
        // Always writes four numbers, even if the colour was authored as hex. ParseValue takes
        // them back only while each channel lies in 0..1.
        case FieldKind::Colour: {
            const Color& c = At<Color>(f);
            return ordered_json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)});
        }
        case FieldKind::KeyCurve: {
            ordered_json keys = ordered_json::array();
            for (const Keyframe& k : At<Curve>(f).keys()) {
                // nlohmann turns a braced list of pairs that each start with a string into an
                // object, so this appends {"t", "v", "in", "out"}, the keys ToKeyframe reads.
                // ordered_json keeps them in that order.
                keys.push_back({{"t", FloatJson(k.time)},
                                {"v", FloatJson(k.value)},
                                {"in", FloatJson(k.inTangent)},
                                {"out", FloatJson(k.outTangent)}});
            }
            return keys;
        }
        case FieldKind::Vector3List: {
            // Starts as an explicit array because a default-constructed value is null: an empty
            // list has to come out as [], as ParseValue refuses null for a list.
            ordered_json list = ordered_json::array();
            for (const Vec3& v : At<std::vector<Vec3>>(f)) list.push_back(Vec3Json(v));
            return list;
        }
        case FieldKind::FloatList: {
            ordered_json list = ordered_json::array();
            for (float v : At<std::vector<float>>(f)) list.push_back(FloatJson(v));
            return list;
        }
        case FieldKind::IntList: return At<std::vector<std::int32_t>>(f);
        case FieldKind::StringList: return At<std::vector<std::string>>(f);
        case FieldKind::NodeRef: {
            const Node* n = At<Node*>(f);
            return n == nullptr ? ordered_json(nullptr) : nodeRef(n);
        }
        case FieldKind::NodeRefList: {
            ordered_json list = ordered_json::array();
            for (const Node* n : At<std::vector<Node*>>(f)) list.push_back(n == nullptr ? ordered_json(nullptr) : nodeRef(n));
            return list;
        }
        case FieldKind::ComponentRef: return componentRef(f.refInfo->get(f.ptr));
        case FieldKind::ComponentRefList: {
            ordered_json list = ordered_json::array();
            const std::size_t n = f.refInfo->size(f.ptr);
            for (std::size_t i = 0; i < n; ++i) list.push_back(componentRef(f.refInfo->at(f.ptr, i)));
            return list;
        }
        // Only the path is written, never the asset's content.
        case FieldKind::Asset: {
            const std::string& path = f.assetInfo->path(f.ptr);
            return path.empty() ? ordered_json(nullptr) : ordered_json(path);
        }
    }
    return nullptr;
}

}  // namespace engine::content_detail
