/*
 * Copies single fields out of parsed JSON into typed variables and turns a problem into a message
 * with the path of the field. A caller starts with ParseDocument, checks each nested value with
 * RequireObject or RequireArray, then calls CheckKeys and the Read functions, extending the path
 * with Join and Index on the way down. Failures end in Context::Fail, which fills the caller's
 * error string and returns false, so calls chained with || stop at the first problem.
 * RequireObject has to come before the Read functions, because find on a non-object finds nothing
 * and the field would pass as absent.
 */
#include "engine/anim/JsonRead.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace engine::json_read {

// Replaces the previous message instead of adding to it. An empty where is dropped together with
// its colon, so a problem with the whole document reads "walker.json: not valid JSON".
bool Context::Fail(std::string_view where, std::string_view problem) const {
    error = source;
    error += ": ";
    if (!where.empty()) {
        error += where;
        error += ": ";
    }
    error += problem;
    return false;
}

std::string Join(std::string_view where, std::string_view key) {
    std::string out(where);
    if (!out.empty()) out += '.';
    out += key;
    return out;
}

std::string Index(std::string_view where, std::size_t index) {
    return std::string(where) + "[" + std::to_string(index) + "]";
}

bool ParseDocument(std::string_view text, nlohmann::json& out, const Context& ctx) {
    // The null callback and the final false make malformed text come back as a discarded value
    // instead of an exception.
    out = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (out.is_discarded()) return ctx.Fail("", "not valid JSON");
    return RequireObject(out, "", ctx);
}

bool RequireObject(const nlohmann::json& value, std::string_view where, const Context& ctx) {
    if (!value.is_object()) return ctx.Fail(where, "expected an object");
    return true;
}

bool RequireArray(const nlohmann::json& value, std::string_view where, const Context& ctx) {
    if (!value.is_array()) return ctx.Fail(where, "expected an array");
    return true;
}

// Stops at the first key outside the allowed list. With where "slots[2]" and a key "colour", the
// path in the message is "slots[2].colour".
bool CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed, std::string_view where,
               const Context& ctx) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view name : allowed) known = known || name == it.key();
        if (!known) return ctx.Fail(Join(where, it.key()), "unknown field");
    }
    return true;
}

bool ReadFloat(const nlohmann::json& object, const char* key, float& out, std::string_view where, const Context& ctx) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number()) return ctx.Fail(Join(where, key), "expected a number");
    const double value = it->get<double>();
    if (!std::isfinite(value)) return ctx.Fail(Join(where, key), "expected a finite number");
    out = static_cast<float>(value);
    return true;
}

bool ReadBool(const nlohmann::json& object, const char* key, bool& out, std::string_view where, const Context& ctx) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_boolean()) return ctx.Fail(Join(where, key), "expected true or false");
    out = it->get<bool>();
    return true;
}

bool ReadString(const nlohmann::json& object, const char* key, std::string& out, std::string_view where,
                const Context& ctx) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) return ctx.Fail(Join(where, key), "expected a string");
    out = it->get<std::string>();
    return true;
}

bool RequireString(const nlohmann::json& object, const char* key, std::string& out, std::string_view where,
                   const Context& ctx) {
    // ReadString reports an absent key as success, so absence has to be caught here first.
    if (!object.contains(key)) return ctx.Fail(Join(where, key), "missing");
    if (!ReadString(object, key, out, where, ctx)) return false;
    if (out.empty()) return ctx.Fail(Join(where, key), "must not be empty");
    return true;
}

namespace {

bool HexColor(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Each digit is checked up front because strtol stops quietly at a bad character and accepts
    // signs and spaces. Nothing is written to out until the whole text has passed.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (std::isxdigit(static_cast<unsigned char>(text[i])) == 0) return false;
    }
    auto channel = [&text](std::size_t at) {
        return static_cast<float>(std::strtol(text.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    out.r = channel(1);
    out.g = channel(3);
    out.b = channel(5);
    // "#FF8000" gives r = 255/255 = 1, g = 128/255, about 0.502, b = 0, and alpha 1 because there
    // is no fourth pair.
    out.a = text.size() == 9 ? channel(7) : 1.0f;
    return true;
}

}  // namespace

bool ReadColor(const nlohmann::json& object, const char* key, Color& out, std::string_view where, const Context& ctx) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    const std::string at = Join(where, key);
    if (it->is_string()) {
        if (!HexColor(it->get<std::string>(), out)) return ctx.Fail(at, "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        return true;
    }
    if (it->is_array() && (it->size() == 3 || it->size() == 4)) {
        // Components gather here first, so a bad one leaves out untouched. With three components
        // the fourth keeps 1, which is opaque.
        float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& v = (*it)[i];
            if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 1.0)
                return ctx.Fail(at, "colour components are numbers in 0..1");
            c[i] = static_cast<float>(v.get<double>());
        }
        out = Color{c[0], c[1], c[2], c[3]};
        return true;
    }
    return ctx.Fail(at, "expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
}

}  // namespace engine::json_read
