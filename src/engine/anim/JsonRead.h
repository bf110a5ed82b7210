#pragma once
// Strict readers for the engine's small JSON formats (skeletons, animators): every problem is
// reported as "<source>: <where>.<key>: <problem>", unknown keys included, so content errors
// name the file and the field.
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine::json_read {

struct Context {
    const std::string& source;
    std::string& error;

    // Always false, so callers can `return ctx.Fail(...)`.
    bool Fail(std::string_view where, std::string_view problem) const;
};

[[nodiscard]] std::string Join(std::string_view where, std::string_view key);
[[nodiscard]] std::string Index(std::string_view where, std::size_t index);

bool ParseDocument(std::string_view text, nlohmann::json& out, const Context& ctx);
bool RequireObject(const nlohmann::json& value, std::string_view where, const Context& ctx);
bool RequireArray(const nlohmann::json& value, std::string_view where, const Context& ctx);
bool CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed, std::string_view where,
               const Context& ctx);

// Optional members: absent leaves `out` as it is; present with the wrong type is an error.
bool ReadFloat(const nlohmann::json& object, const char* key, float& out, std::string_view where, const Context& ctx);
bool ReadBool(const nlohmann::json& object, const char* key, bool& out, std::string_view where, const Context& ctx);
bool ReadString(const nlohmann::json& object, const char* key, std::string& out, std::string_view where,
                const Context& ctx);
// "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] with components in 0..1.
bool ReadColor(const nlohmann::json& object, const char* key, Color& out, std::string_view where, const Context& ctx);
// A required non-empty string.
bool RequireString(const nlohmann::json& object, const char* key, std::string& out, std::string_view where,
                   const Context& ctx);

}  // namespace engine::json_read
