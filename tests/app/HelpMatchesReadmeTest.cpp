// `quorvin --help` and the README's table of options name the same options with the same
// placeholders, so that neither can drift from the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/RunQuorvin.h"
#include "tests/support/TestWorld.h"

namespace {

using Options = std::map<std::string, std::string>;  // option -> its placeholder ("" for a flag)

// Every `--name PLACEHOLDER` inside the backticks of the first column of the README's option table.
Options ReadmeOptions() {
    // A README that cannot be opened yields no lines and so an empty map, which the size check in
    // the test reports.
    std::ifstream readme(std::filesystem::path(QUORVIN_SOURCE_ASSETS).parent_path() / "README.md");
    Options options;
    const std::regex cell("`([^`]*)`");
    const std::regex option("(--[a-z][a-z-]*)(?: ([A-Z][A-Za-z]*))?");
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("| `--", 0) != 0) continue;
        // Takes the text between the first two bars. In a row starting "| `--a N` |" the second
        // bar is at index 10, so nine characters from index 1 are kept. Options mentioned in later
        // columns are left out.
        const std::string first = line.substr(1, line.find('|', 1) - 1);
        for (std::sregex_iterator c(first.begin(), first.end(), cell), end; c != end; ++c) {
            const std::string code = (*c)[1];
            // One cell may hold several options. A flag has no second group, and the unmatched
            // group converts to an empty string.
            for (std::sregex_iterator o(code.begin(), code.end(), option); o != end; ++o) options[(*o)[1]] = (*o)[2];
        }
    }
    return options;
}

Options HelpOptions(const std::string& help) {
    Options options;
    // The match is anchored to the indented start of the line, so an option mentioned inside a
    // description is not counted. A short form may come first, as in "  -h,--help", which gives
    // --help with an empty placeholder.
    const std::regex line(R"(^\s+(?:-[a-z],)?(--[a-z][a-z-]*)(?: ([A-Z][A-Za-z]*))?)");
    std::istringstream in(help);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_search(text, m, line)) options[m[1]] = m[2];
    }
    return options;
}

TEST(HelpMatchesReadme, SameOptionsWithTheSamePlaceholders) {
    testing_support::TempDir dir;
    const testing_support::RunResult help = testing_support::RunQuorvin("--help", dir.path());
    ASSERT_EQ(help.exitCode, 0);
    const Options fromHelp = HelpOptions(help.stdoutText);
    const Options fromReadme = ReadmeOptions();
    // Without this floor, a change in the table's layout would show up as one failure for every
    // option instead of one clear message.
    ASSERT_GT(fromReadme.size(), 20u) << "the README's option table was not found";
    // This pass compares names and placeholders. The second pass needs names alone, since every
    // shared option has been compared here.
    for (const auto& [name, placeholder] : fromHelp) {
        const auto it = fromReadme.find(name);
        if (it == fromReadme.end()) {
            ADD_FAILURE() << name << " is in --help but not in the README's table";
        } else {
            EXPECT_EQ(it->second, placeholder) << name << ": README and --help name its value differently";
        }
    }
    for (const auto& entry : fromReadme) {
        EXPECT_TRUE(fromHelp.count(entry.first)) << entry.first << " is in the README's table but not in --help";
    }
}

}  // namespace
