// The browser build refuses the options of the developer tools it leaves out: each one, as parsed
// from a command line, must be named, and the options a player's page passes must not be.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/boot/AppOptions.h"

namespace {

app::AppOptions Parse(const std::string& line) {
    std::vector<std::string> words{"quorvin"};
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    app::ParsedOptions parsed = app::ParseOptions(static_cast<int>(argv.size()), argv.data());
    EXPECT_TRUE(parsed.options) << line << ": " << parsed.message;
    return parsed.options.value_or(app::AppOptions{});
}

TEST(DeveloperToolOption, NamesEachToolOption) {
    const struct {
        const char* line;
        const char* named;
    } cases[] = {
        {"--headless --frames 3", "--headless"},
        {"--screenshot shot.png", "--screenshot"},
        {"--capture frames", "--capture"},
        {"--input moves.jsonl", "--input"},
        {"--record moves.jsonl", "--record"},
        {"--demo", "--demo"},
        {"--collect-glyphs", "--collect-glyphs"},
        {"--validate", "--validate"},
        {"--autoplay 2", "--autoplay"},
        {"--events timeline.jsonl", "--events"},
        {"--watch", "--watch"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::DeveloperToolOption(Parse(c.line)), c.named) << c.line;
}

TEST(DeveloperToolOption, LeavesThePagesOptionsAlone) {
    // What web/pre.js makes of an address like ?reset&platform=android&log-level=info&debug-version.
    const app::AppOptions page =
        Parse("--data-dir /data --assets /assets --reset --platform android --log-level info --debug-version --level 3");
    EXPECT_EQ(app::DeveloperToolOption(page), "");
}

}  // namespace
