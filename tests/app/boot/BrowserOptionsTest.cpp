// The page's command line: what web/pre.js passes must read exactly as the executable's parser
// reads it, and anything else must stop the game with a reason naming the option.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/boot/AppOptions.h"
#include "app/boot/BrowserOptions.h"

namespace {

using Parser = app::ParsedOptions (*)(int, const char* const*);

// Splits on white space, so a value in these tests cannot contain a space. The argument pointers
// refer to the strings in words, which is why that list is complete before the first pointer is
// taken; a later push could move the strings.
app::ParsedOptions Parse(Parser parser, const std::string& line) {
    std::vector<std::string> words{"quorvin"};
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    return parser(static_cast<int>(argv.size()), argv.data());
}

// Parses one line with both parsers and compares the results field by field. An option the page
// gains needs its own comparison here, or a difference in it would go unnoticed.
void ExpectSameOptions(const std::string& line) {
    const app::ParsedOptions page = Parse(app::ParseBrowserOptions, line);
    const app::ParsedOptions executable = Parse(app::ParseOptions, line);
    // Both results must hold options before they are dereferenced below; a refusal ends the
    // comparison with the parser's own message.
    ASSERT_TRUE(page.options) << line << ": " << page.message;
    ASSERT_TRUE(executable.options) << line << ": " << executable.message;
    const app::AppOptions& a = *page.options;
    const app::AppOptions& b = *executable.options;
    EXPECT_EQ(a.dataDir, b.dataDir) << line;
    EXPECT_EQ(a.assets, b.assets) << line;
    EXPECT_EQ(a.reset, b.reset) << line;
    EXPECT_EQ(a.platform, b.platform) << line;
    EXPECT_EQ(a.logLevel, b.logLevel) << line;
    EXPECT_EQ(a.debugVersion, b.debugVersion) << line;
    EXPECT_EQ(a.startLevel, b.startLevel) << line;
    EXPECT_EQ(a.ads.fill, b.ads.fill) << line;
    EXPECT_EQ(a.ads.latency, b.ads.latency) << line;
    EXPECT_EQ(a.ads.fail, b.ads.fail) << line;
    EXPECT_EQ(a.ads.earlyClose, b.ads.earlyClose) << line;
    EXPECT_EQ(a.ads.seed, b.ads.seed) << line;
}

// Covers the two paths alone, then a long line with values after a space, then the form with an
// equals sign, including a seed of 0.
TEST(BrowserOptions, ReadsThePagesOptionsAsTheExecutableDoes) {
    ExpectSameOptions("--data-dir /data --assets /assets");
    ExpectSameOptions("--data-dir /data --assets /assets --reset --platform android --log-level info --debug-version "
                      "--level 3 --ads-fill 0.5 --ads-latency 2 --ads-fail 0.25 --ads-early-close 0.1 --ads-seed 7");
    ExpectSameOptions("--platform=iphone --level=12 --ads-seed=0 --log-level=off");
}

// Each line must give no options, exit code 2 and a message containing the given text. The number
// cases show that the whole word has to be read: 3x is refused rather than taken as 3, and a value
// too large for a 32-bit integer is refused rather than cut down.
TEST(BrowserOptions, RefusesWhatThePageCannotAskFor) {
    const struct {
        const char* line;
        const char* mentions;
    } cases[] = {
        {"--autoplay 2", "--autoplay is not an option of the browser build"},
        {"--headless --frames 1", "--headless is not an option of the browser build"},
        {"--bogus", "--bogus"},
        {"stray", "'stray'"},
        {"--platform", "--platform needs a value"},
        {"--platform ps5", "--platform must be desktop, android or iphone, got 'ps5'"},
        {"--log-level loud", "--log-level"},
        {"--level 0", "--level must be at least 1"},
        {"--level 3x", "--level needs a whole number"},
        {"--level 99999999999", "--level needs a whole number"},
        {"--reset=1", "--reset takes no value"},
        {"--ads-fill 2", "--ads-fill"},
        {"--ads-latency soon", "--ads-latency needs a number"},
        {"--ads-seed -1", "--ads-seed"},
    };
    for (const auto& c : cases) {
        const app::ParsedOptions parsed = Parse(app::ParseBrowserOptions, c.line);
        EXPECT_FALSE(parsed.options) << c.line;
        EXPECT_EQ(parsed.exitCode, 2) << c.line;
        // Looks for a part of the message, so the rest of the wording can change while the
        // option's name or the stray word must stay in it.
        EXPECT_NE(parsed.message.find(c.mentions), std::string::npos) << c.line << ": " << parsed.message;
    }
}

}  // namespace
