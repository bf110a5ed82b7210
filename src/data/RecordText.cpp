/*
 * Converts between record text and values in both directions: SplitFields cuts a record, ParseInt
 * and ParseBool read single fields, and the Join functions write records back. The split fields
 * are views into the caller's text, which must outlive them. The parsers write their output only
 * on success, so a rejected field leaves the caller's value alone.
 */
#include "data/RecordText.h"

#include <cerrno>
#include <cstdlib>

namespace quorvin::record {
namespace {

constexpr char kSeparator = '/';

// A fixed set of characters, so trimming doesn't depend on the locale as std::isspace does.
[[nodiscard]] bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

[[nodiscard]] std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

[[nodiscard]] bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

// An empty range gives an empty text, which SplitFields reads back as one empty field, not as
// none.
template <typename Range>
std::string Join(const Range& values) {
    std::string out;
    bool first = true;
    for (const auto v : values) {
        if (!first) out += kSeparator;
        out += std::to_string(v);
        first = false;
    }
    return out;
}

}  // namespace

std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    // For "3/1" the slash is at 1, so "3" is stored, start becomes 2 and the rest is "1". For "5/"
    // start ends equal to the size, which substr allows, giving a last empty field.
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = text.find(kSeparator, start);
        if (slash == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
}

bool ParseInt(std::string_view text, std::int32_t& out) {
    text = Trim(text);
    std::size_t digitsAt = 0;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) digitsAt = 1;
    // Rejects both an empty text (0 equals 0) and a lone sign (1 equals 1).
    if (digitsAt == text.size()) return false;
    // With only digits left after the sign, strtoll consumes the whole text, so no end pointer is
    // needed.
    for (std::size_t i = digitsAt; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    // strtoll needs a terminated string; the view may point into a larger record.
    const std::string terminated(text);
    // strtoll sets errno on overflow but doesn't clear it on success; a stale ERANGE would reject
    // a good number.
    errno = 0;
    const long long value = std::strtoll(terminated.c_str(), nullptr, 10);
    // ERANGE catches values beyond 64 bits; the comparisons catch those such as 2147483648 that
    // fit there but not in 32.
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

bool ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    if (EqualsIgnoringCase(text, "true")) {
        out = true;
        return true;
    }
    if (EqualsIgnoringCase(text, "false")) {
        out = false;
        return true;
    }
    return false;
}

std::string FormatBool(bool value) { return value ? "True" : "False"; }

std::string JoinInts(std::initializer_list<std::int32_t> values) { return Join(values); }

std::string JoinInts(const std::vector<std::int32_t>& values) { return Join(values); }

// Kept apart from Join, whose std::to_string would write 1 and 0, which ParseBool rejects.
std::string JoinBools(std::initializer_list<bool> values) {
    std::string out;
    bool first = true;
    for (const bool v : values) {
        if (!first) out += kSeparator;
        out += FormatBool(v);
        first = false;
    }
    return out;
}

}  // namespace quorvin::record
