#pragma once
// Conversions between JSON, parsed template values and live fields, one switch per direction.
// Internal to the content layer.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/Template.h"
#include "engine/core/Fields.h"

namespace engine::content_detail {

// JSON -> value for the field's kind. References come back with their paths unresolved (node -1).
// On failure `problem` says what was expected and `where` may name an element ("[2]").
[[nodiscard]] bool ParseValue(const Field& field, const nlohmann::json& json, TemplateValue& out,
                              std::string& problem, std::string& where);

// Value -> live field, for every kind but references and assets.
void ApplyValue(const Field& field, const TemplateValue& value);

// Live field -> live field of the same kind; references go through `remap`.
void CopyValue(const Field& from, const Field& to, const std::function<Component*(Component*)>& remapComponent,
               const std::function<Node*(Node*)>& remapNode);

// Live field -> JSON; references are written by the callbacks.
[[nodiscard]] nlohmann::ordered_json DumpValue(const Field& field,
                                               const std::function<nlohmann::ordered_json(const Node*)>& nodeRef);

// The shortest decimal that reads back as the same float, so dumps stay readable.
[[nodiscard]] nlohmann::ordered_json FloatJson(float value);

// A readable type name for messages ("engine::SpriteRenderer").
[[nodiscard]] std::string ReadableTypeName(const char* mangled);

}  // namespace engine::content_detail
