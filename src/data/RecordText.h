#pragma once
// The text forms of saved records and catalogue attributes: "/"-joined fields, decimal integers,
// "True"/"False". Saves already on players' devices use exactly these forms.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quorvin::record {

// Splits at every "/"; an empty text is one empty field, "a//b" is three fields.
[[nodiscard]] std::vector<std::string_view> SplitFields(std::string_view text);

// A 32-bit decimal integer with an optional sign, surrounding white space allowed (as the first
// saves were read). False for anything else, including out-of-range values.
[[nodiscard]] bool ParseInt(std::string_view text, std::int32_t& out);
// "True" or "False" in any letter case, surrounding white space allowed.
[[nodiscard]] bool ParseBool(std::string_view text, bool& out);

[[nodiscard]] std::string FormatBool(bool value);
[[nodiscard]] std::string JoinInts(std::initializer_list<std::int32_t> values);
[[nodiscard]] std::string JoinInts(const std::vector<std::int32_t>& values);
[[nodiscard]] std::string JoinBools(std::initializer_list<bool> values);

}  // namespace quorvin::record
