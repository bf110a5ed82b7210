// The game as a player runs it: the executable boots through the loading screen into the main
// scene, plays scripted input, and leaves its records in the data dir.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/RunQuorvin.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::RunQuorvin;
using testing_support::RunResult;

// Runs the executable headless with a data directory of its own and then reads back what it left
// there. AnalyticsEvents turns the analytics log into short "event level" strings in file order,
// and StoredString fetches one value from the preferences database. The tests check the exit code
// first and then compare both records with the expected ones; the glyph test looks at standard
// output only.
std::vector<std::string> AnalyticsEvents(const std::filesystem::path& dataDir) {
    std::vector<std::string> events;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        // This is a plain text search, so it relies on there being no space after the colon. Lines
        // without an event are skipped.
        const auto at = line.find("\"event\":\"");
        if (at == std::string::npos) continue;
        // 9 is the length of the searched key with its quotes and colon; the same holds for the
        // level key below.
        const auto begin = at + 9;
        const auto level = line.find("\"level\":\"");
        // The level is cut to five characters, giving "Level_start 00001"; an event without a
        // level gets no suffix.
        events.push_back(line.substr(begin, line.find('"', begin) - begin) +
                         (level == std::string::npos ? "" : " " + line.substr(level + 9, 5)));
    }
    return events;
}

std::string StoredString(const std::filesystem::path& dataDir, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    // Opened read-only, a missing database is an error and is not created. The result is then an
    // empty string, which fails the caller's comparison.
    if (sqlite3_open_v2((dataDir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // The text belongs to the statement, so it is copied before finalize releases it.
        if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    // Closing also after a failed open is deliberate: SQLite usually hands back a handle even
    // then.
    sqlite3_close(db);
    return value;
}

std::string Fixture(const char* name) { return std::string(QUORVIN_TEST_FIXTURES) + "/e2e/" + name; }

TEST(GameExecutable, BootsIntoTheMainSceneAndReportsTheFirstLevelStart) {
    testing_support::TempDir dir;
    const auto data = dir.path() / "data";
    const RunResult r = RunQuorvin("--headless --size 108x192 --seconds 4 --log-level warning --data-dir '" + data.string() + "'",
                                   dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(AnalyticsEvents(data), (std::vector<std::string>{"Level_start 00001"}));
    EXPECT_EQ(StoredString(data, "GameMainData"), "1/50/0/29/0");
}

TEST(GameExecutable, AScriptedSuccessAdvancesTheSavedProgressAndAFailureDoesNot) {
    struct Case {
        const char* script;
        std::vector<std::string> events;
        std::string progress;
    };
    // Events are compared as a whole and in order, so an extra one fails the case. Success moves
    // the first two fields from 1/50 to 2/250, one level and 200 diamonds more; failure leaves
    // them as they were.
    const Case cases[] = {
        {"success.jsonl",
         {"Level_start 00001", "Level_complete 00001", "Level_start 00002", "Interstitial_end 00001",
          "Interstitial_begin 00001"},
         "2/250/0/29/0"},
        {"failure.jsonl", {"Level_start 00001"}, "1/50/0/29/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each script gets a new directory, so progress saved by one cannot reach the next.
        testing_support::TempDir dir;
        const auto data = dir.path() / "data";
        // A small surface: the software renderer's cost is not what this checks.
        const RunResult r = RunQuorvin("--headless --size 108x192 --seconds 14 --log-level warning --data-dir '" + data.string() +
                                           "' --input '" + Fixture(c.script) + "'",
                                       dir.path());
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_EQ(AnalyticsEvents(data), c.events);
        EXPECT_EQ(StoredString(data, "GameMainData"), c.progress);
    }
}

TEST(GameExecutable, CollectGlyphsPrintsTheLengthLineAndTheCharacters) {
    testing_support::TempDir dir;
    const RunResult r = RunQuorvin("--collect-glyphs", dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.stdoutText.rfind("length:", 0), 0u) << r.stdoutText;
    EXPECT_NE(r.stdoutText.find("关卡"), std::string::npos) << r.stdoutText;
}

}  // namespace
