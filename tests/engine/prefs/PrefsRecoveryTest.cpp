/*
 * Checks what opening a preferences store does when its file is damaged, incomplete, locked or hit
 * by an I/O fault. Unusable files are renamed and a fresh store starts, repairable ones are
 * completed in place, and locks or faults yield no store and leave the file alone. Most tests
 * prepare a file, open the store on its directory, then inspect the files and the captured log.
 * The last test calls the renaming helper directly with a fixed time.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/prefs/MoveAside.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/FaultyVfs.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

using prefs_test::FilesStartingWith;
using prefs_test::RawDb;
using prefs_test::ReadFile;
using prefs_test::TempDir;
using prefs_test::WriteFile;

class PrefsRecovery : public ::testing::Test {
protected:
    [[nodiscard]] std::filesystem::path File() const { return dir_.path() / "prefs.sqlite3"; }

    TempDir dir_;
    ScopedLogCapture log_;
};

// A real store whose pages were then overwritten: it opens, but the integrity check fails.
void WriteDamagedStore(const std::filesystem::path& file) {
    {
        RawDb raw(file);
        raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)");
        raw.Exec("BEGIN");
        // About 60000 bytes of values spread the table over many pages, well past the four that
        // the damage below needs.
        for (int i = 0; i < 300; ++i) {
            raw.Exec("INSERT INTO prefs VALUES ('key" + std::to_string(i) + "', 'string', '" +
                     std::string(200, 'v') + "')");
        }
        raw.Exec("COMMIT");
    }
    std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 4u * 4096u);
    // Overwrites bytes 12388 to 12887, inside the fourth 4096-byte page. The first page, with
    // SQLite's header and the schema, stays intact, so the damage shows only when the later pages
    // are checked. The length does not change.
    bytes.replace(3 * 4096 + 100, 500, std::string(500, '\xff'));
    WriteFile(file, bytes);
}

TEST_F(PrefsRecovery, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Case> cases = {
        {"garbage with a wal",
         [](const std::filesystem::path& file) {
             WriteFile(file, std::string(3000, 'G'));
             WriteFile(file.string() + "-wal", "garbage wal");
         }},
        {"a directory", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }},
        {"wrong schema",
         [](const std::filesystem::path& file) {
             RawDb raw(file);
             raw.Exec("CREATE TABLE prefs(name TEXT, value TEXT); INSERT INTO prefs VALUES ('LevelID', '9')");
         }},
        {"damaged pages", WriteDamagedStore},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::filesystem::path file = dir.path() / "prefs.sqlite3";
        c.make(file);
        // Recorded before the store is opened, because opening moves the old files away and may
        // create new companions.
        const bool hadWal = std::filesystem::exists(file.string() + "-wal");
        // A directory has no bytes to compare, so the empty string stands for it and skips the
        // content check below.
        const std::string before = std::filesystem::is_regular_file(file) ? ReadFile(file) : "";
        log_.Clear();

        auto prefs = Prefs::Open(dir.path());
        ASSERT_NE(prefs, nullptr);
        // The wrong-schema file does contain LevelID, so this shows that nothing is carried over
        // from a rejected file.
        EXPECT_FALSE(prefs->HasKey("LevelID"));
        ASSERT_TRUE(prefs->SetInt("LevelID", 1));
        EXPECT_EQ(prefs->GetInt("LevelID"), 1);

        // The moved file is the one without a companion suffix; SQLite's -shm may sit beside it.
        std::vector<std::filesystem::path> moved;
        for (const auto& path : FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-")) {
            const std::string name = path.filename().string();
            // Time stamps end in Z, so a companion such as "...T221320Z-wal" contains "Z-" and is
            // skipped, while "...T221320Z" itself is kept.
            if (name.find("Z-") == std::string::npos) moved.push_back(path);
        }
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(log_.Contains(LogLevel::Error, file.string() + " is unusable"));
        EXPECT_TRUE(log_.Contains(LogLevel::Error, moved.front().string()));
        if (!before.empty()) {
            EXPECT_EQ(ReadFile(moved.front()), before) << "the kept file is as it was found";
        }
        if (hadWal) {
            // SQLite finds a write-ahead log by the database's name plus "-wal", so it has to move
            // under the same new name to stay with its file.
            EXPECT_EQ(ReadFile(moved.front().string() + "-wal"), "garbage wal");
        }
    }
}

TEST_F(PrefsRecovery, RepairableFilesStayInPlace) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::vector<std::string> tables;  // what the file holds afterwards
    };
    const std::vector<Case> cases = {
        {"an empty file", [](const std::filesystem::path& file) { WriteFile(file, ""); }, {"prefs"}},
        {"a database without the table",
         [](const std::filesystem::path& file) {
             RawDb raw(file);
             raw.Exec("CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES ('kept')");
         },
         {"notes", "prefs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::filesystem::path file = dir.path() / "prefs.sqlite3";
        c.make(file);
        log_.Clear();
        {
            // The inner scope closes the store before the raw connection reads the file.
            auto prefs = Prefs::Open(dir.path());
            ASSERT_NE(prefs, nullptr);
            ASSERT_TRUE(prefs->SetString("Music", "True/True/True"));
        }
        EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").empty());
        // Completing a file is normal work, so it must not be logged as an error.
        EXPECT_EQ(log_.Count(LogLevel::Error), 0);
        RawDb raw(file);
        // Tables come back sorted by name, so the expected lists are in alphabetical order. The
        // notes table must survive beside the new one.
        EXPECT_EQ(raw.Rows("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"), c.tables);
        EXPECT_EQ(raw.Rows("SELECT value FROM prefs"), std::vector<std::string>{"True/True/True"});
    }
}

TEST_F(PrefsRecovery, LockedFileIsLeftAlone) {
    RawDb holder(File());
    // The exclusive transaction is left open on purpose: it holds the lock while the store tries
    // to open. An empty string from Exec means success.
    ASSERT_EQ(holder.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL);"
                          "INSERT INTO prefs VALUES ('LevelID', 'int', 8); BEGIN EXCLUSIVE;"),
              "");

    EXPECT_EQ(Prefs::Open(dir_.path()), nullptr);
    EXPECT_TRUE(FilesStartingWith(dir_.path(), "prefs.sqlite3.corrupt-").empty());
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "locked"));

    // Ending the transaction releases the lock. The same file then opens with its value, so the
    // failed attempt cost nothing.
    ASSERT_EQ(holder.Exec("COMMIT"), "");
    auto prefs = Prefs::Open(dir_.path());
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->GetInt("LevelID"), 8);
}

// A full disk, a failing disk, no memory or a read-only mount say nothing about the file: it stays
// where it is, untouched, and no store is had (the game stops rather than play on unsaved).
TEST_F(PrefsRecovery, IoFaultsLeaveAHealthyStoreInPlaceAndGiveNoStore) {
    const std::pair<const char*, prefs_test::VfsFault> faults[] = {
        {"full disk", prefs_test::VfsFault::FullDisk},
        {"read error", prefs_test::VfsFault::ReadError},
        {"no memory", prefs_test::VfsFault::NoMemory},
        {"read-only", prefs_test::VfsFault::ReadOnly},
    };
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        TempDir dir;
        {
            // The store is made without a fault and closed again, so the bytes read below are
            // those of a healthy file.
            auto prefs = Prefs::Open(dir.path());
            ASSERT_NE(prefs, nullptr);
            ASSERT_TRUE(prefs->SetString("GameMainData", "12/340/0/29/0"));
        }
        const std::string before = ReadFile(dir.path() / "prefs.sqlite3");
        log_.Clear();
        {
            // Becomes SQLite's default file system for this scope, so the store opened inside
            // meets the fault. Leaving the scope restores the real one for the reopening below.
            const prefs_test::ScopedFaultyVfs faulty(fault);
            EXPECT_EQ(Prefs::Open(dir.path()), nullptr);
        }
        EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").empty());
        EXPECT_TRUE(log_.Contains(LogLevel::Error, "left in place"));
        // Compares every byte, so even a harmless-looking rewrite of the file during the failed
        // opening would be noticed.
        EXPECT_EQ(ReadFile(dir.path() / "prefs.sqlite3"), before);

        auto again = Prefs::Open(dir.path());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetString("GameMainData"), "12/340/0/29/0");
    }
}

TEST_F(PrefsRecovery, MovedAsideNamesAreTimestampedAndNeverReused) {
    EXPECT_EQ(prefs_detail::UtcStamp(0), "19700101T000000Z");
    EXPECT_EQ(prefs_detail::UtcStamp(951825845.9), "20000229T120405Z");  // leap day, fraction dropped

    // A fixed time makes the name predictable and lets both moves below fall in the same second.
    const double when = 1700000000;  // 2023-11-14T22:13:20Z
    const std::string stem = File().string() + ".corrupt-20231114T221320Z";
    std::string error;

    WriteFile(File(), "first");
    WriteFile(File().string() + "-shm", "first shm");
    // The "-shm" companion is moved along with its file, and the returned path is that of the main
    // file.
    EXPECT_EQ(prefs_detail::MoveAside(File(), when, error), stem) << error;

    WriteFile(File(), "second");
    // The name for this second is taken, so ".2" is added; renaming onto the existing name would
    // lose the first file.
    EXPECT_EQ(prefs_detail::MoveAside(File(), when, error), stem + ".2") << error;

    EXPECT_EQ(ReadFile(stem), "first");
    EXPECT_EQ(ReadFile(stem + "-shm"), "first shm");
    EXPECT_EQ(ReadFile(stem + ".2"), "second");
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_FALSE(std::filesystem::exists(File().string() + "-shm"));

    // Failure is told by an empty path, with the reason in error.
    EXPECT_TRUE(prefs_detail::MoveAside(File(), when, error).empty()) << "nothing to move";
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
