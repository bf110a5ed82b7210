/*
 * Turns the page's argument list into an AppOptions, or into a usage error with exit code 2. Each
 * argument is split into a name and perhaps a value, the name is looked up in one static table,
 * and that row's callback stores the value or returns the reason for refusing it. The first
 * problem ends the parse, so half-filled options never reach the caller. The ad settings get a
 * check of their own once the last argument is read.
 */
#include "app/boot/BrowserOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

namespace app {

namespace {

ParsedOptions Usage(std::string reason) {
    ParsedOptions p;
    p.exitCode = 2;
    p.message = std::move(reason);
    return p;
}

// The whole text is one number, or nothing is read.
std::optional<double> ToNumber(const std::string& text) {
    // strtod would leave `end` on the terminator of an empty text, which would then pass the check
    // below as 0.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // "12abc" stops at the 'a' and "1e999" sets errno, but "inf" and "nan" parse whole without an
    // error, hence isfinite.
    if (errno != 0 || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Base 10 is fixed: "010" is 10, while "0x10" stops at the 'x' and is refused, as is "2.5".
std::optional<long long> ToWhole(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return value;
}

using Apply = std::function<std::string(const std::string& value, AppOptions& o)>;

struct PageOption {
    std::string_view name;
    bool takesValue;
    Apply apply;  // empty string when the value is good
};

// The callback keeps `name` as a view, so the text behind it must outlive the table; the literals
// passed below do.
Apply Number(std::string_view name, double quorvin::AdSimulationOptions::*field) {
    return [name, field](const std::string& value, AppOptions& o) -> std::string {
        const auto number = ToNumber(value);
        if (!number) return std::string(name) + " needs a number, got '" + value + "'";
        o.ads.*field = *number;
        return {};
    };
}

const PageOption* Find(std::string_view name) {
    static const PageOption options[] = {
        {"--data-dir", true, [](const std::string& v, AppOptions& o) { o.dataDir = v; return std::string(); }},
        {"--assets", true, [](const std::string& v, AppOptions& o) { o.assets = v; return std::string(); }},
        {"--reset", false, [](const std::string&, AppOptions& o) { o.reset = true; return std::string(); }},
        {"--debug-version", false, [](const std::string&, AppOptions& o) { o.debugVersion = true; return std::string(); }},
        {"--platform", true, ApplyPlatform},
        {"--log-level", true, ApplyLogLevel},
        {"--level", true,
         [](const std::string& v, AppOptions& o) {
             const auto level = ToWhole(v);
             // The range is checked while the value is still a long long: cast first, 4294967297
             // would arrive as level 1.
             if (!level || *level < std::numeric_limits<int>::min() || *level > std::numeric_limits<int>::max()) {
                 return "--level needs a whole number, got '" + v + "'";
             }
             return ApplyStartLevel(static_cast<int>(*level), o);
         }},
        {"--ads-fill", true, Number("--ads-fill", &quorvin::AdSimulationOptions::fill)},
        {"--ads-latency", true, Number("--ads-latency", &quorvin::AdSimulationOptions::latency)},
        {"--ads-fail", true, Number("--ads-fail", &quorvin::AdSimulationOptions::fail)},
        {"--ads-early-close", true, Number("--ads-early-close", &quorvin::AdSimulationOptions::earlyClose)},
        {"--ads-seed", true,
         [](const std::string& v, AppOptions& o) {
             const auto seed = ToWhole(v);
             // Reading into a signed, wider type lets -1 be refused here instead of wrapping to
             // 4294967295, which is itself the largest seed accepted.
             if (!seed || *seed < 0 || *seed > std::numeric_limits<std::uint32_t>::max()) {
                 return "--ads-seed needs a whole number from 0, got '" + v + "'";
             }
             o.ads.seed = static_cast<std::uint32_t>(*seed);
             return std::string();
         }},
    };
    for (const PageOption& option : options) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

}  // namespace

ParsedOptions ParseBrowserOptions(int argc, const char* const* argv) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::optional<std::string> value;
        if (name.rfind("--", 0) != 0) return Usage("unexpected argument '" + name + "'");
        // Only the first '=' splits, so "--assets=a=b" gives the value "a=b". "--assets=" gives an
        // empty value, which still counts as given.
        if (const auto equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        const PageOption* option = Find(name);
        if (option == nullptr) return Usage(name + " is not an option of the browser build");
        if (!option->takesValue && value) return Usage(name + " takes no value");
        if (option->takesValue && !value) {
            if (i + 1 >= argc) return Usage(name + " needs a value");
            // The next argument is taken whatever it looks like, so "--level -3" passes "-3" on;
            // advancing `i` keeps it from being read as an option.
            value = argv[++i];
        }
        if (std::string problem = option->apply(value.value_or(std::string()), o); !problem.empty()) return Usage(problem);
    }
    if (std::string problem = o.ads.Validate(); !problem.empty()) return Usage(problem);
    ParsedOptions p;
    p.options = o;
    return p;
}

}  // namespace app
