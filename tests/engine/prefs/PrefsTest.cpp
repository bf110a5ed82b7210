/*
 * Pins down what a store of string and integer entries promises its callers and the file behind
 * it. One group runs each case against a file store and an in-memory one and expects the same
 * answers. The other works on files only: it writes through the store, then looks at the result
 * through a second, raw connection or a reopened store. That second view separates what was
 * committed from what the store merely remembers, which matters for the kill, refused-write and
 * commit-hook cases. Logged errors are captured, so a test can demand one or rule them out.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <climits>
#include <csignal>
#include <functional>

#include "engine/core/Log.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

using prefs_test::RawDb;
using prefs_test::TempDir;

// Every semantic case runs on a file store and on the in-memory one, which must behave the same.
class PrefsSemantics : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        prefs_ = GetParam() ? Prefs::OpenInMemory() : Prefs::Open(dir_.path());
        ASSERT_NE(prefs_, nullptr);
    }
    // An error logged during a semantic case fails it, even when the returned values were right.
    void TearDown() override { EXPECT_EQ(log_.Count(LogLevel::Error), 0); }

    // Declared first so that it is destroyed last, after the store whose file lies in it has
    // closed.
    TempDir dir_;
    ScopedLogCapture log_;
    std::unique_ptr<Prefs> prefs_;
};

TEST_P(PrefsSemantics, MissingEntriesAndEntriesOfTheOtherKindReadAsDefaults) {
    ASSERT_TRUE(prefs_->SetString("GameMainData", "42"));
    ASSERT_TRUE(prefs_->SetInt("ReYun", 7));

    struct Case {
        const char* key;
        const char* string;
        int integer;
        bool present;
    };
    // Nothing is converted between kinds: the string "42" reads as integer 0, not 42, and the
    // integer 7 reads as an empty string. HasKey is what tells such an entry from a missing one.
    for (const Case& c : {Case{"missing", "", 0, false}, Case{"GameMainData", "42", 0, true},
                          Case{"ReYun", "", 7, true}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(prefs_->GetString(c.key), c.string);
        EXPECT_EQ(prefs_->GetInt(c.key), c.integer);
        EXPECT_EQ(prefs_->HasKey(c.key), c.present);
    }
}

TEST_P(PrefsSemantics, ValuesRoundTripExactly) {
    // The length is given because construction from the literal alone would stop at the NUL and
    // keep just "a".
    const std::string withNul("a\0b", 3);
    const std::string large(100000, 'x');
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"GameMainData", "1/50/0/29/0"}, {"Music", "True/False/True"}, {"empty", ""},
        {"中文键", "数据有误"},          {"nul", withNul},               {"large", large},
        {"", "the empty key is a key"}};
    for (const auto& [key, value] : strings) ASSERT_TRUE(prefs_->SetString(key, value)) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(prefs_->GetString(key), value) << key;

    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"minusOne", -1}, {"min", INT_MIN}, {"max", INT_MAX}, {"dateStr12", 31}};
    for (const auto& [key, value] : ints) ASSERT_TRUE(prefs_->SetInt(key, value)) << key;
    for (const auto& [key, value] : ints) EXPECT_EQ(prefs_->GetInt(key), value) << key;

    // A default string_view has a null data pointer; it must still mean the empty text.
    ASSERT_TRUE(prefs_->SetString("fromDefaultView", std::string_view{}));
    EXPECT_TRUE(prefs_->HasKey("fromDefaultView"));
    // As a key, the default view is the empty key too, so it finds the text stored under "" above.
    EXPECT_EQ(prefs_->GetString(std::string_view{}), "the empty key is a key");
}

// A key holds a single entry, whichever setter wrote it last: after SetInt("k", 5) the old text is
// gone, and after the next SetString the 5 is. Otherwise a read of the other kind would bring back
// a stale value.
TEST_P(PrefsSemantics, SettingTheOtherKindReplacesTheEntry) {
    ASSERT_TRUE(prefs_->SetString("k", "text"));
    ASSERT_TRUE(prefs_->SetInt("k", 5));
    EXPECT_EQ(prefs_->GetString("k"), "");
    EXPECT_EQ(prefs_->GetInt("k"), 5);

    ASSERT_TRUE(prefs_->SetString("k", "again"));
    EXPECT_EQ(prefs_->GetString("k"), "again");
    EXPECT_EQ(prefs_->GetInt("k"), 0);

    ASSERT_TRUE(prefs_->SetString("k", "overwritten"));
    EXPECT_EQ(prefs_->GetString("k"), "overwritten");
}

TEST_P(PrefsSemantics, DeleteKeyAndDeleteAll) {
    ASSERT_TRUE(prefs_->SetString("a", "1"));
    ASSERT_TRUE(prefs_->SetInt("b", 2));
    ASSERT_TRUE(prefs_->SetInt("c", 3));

    ASSERT_TRUE(prefs_->DeleteKey("a"));
    // Deleting an absent key counts as success, since the key is not there afterwards.
    EXPECT_TRUE(prefs_->DeleteKey("never-there"));
    EXPECT_FALSE(prefs_->HasKey("a"));
    EXPECT_EQ(prefs_->GetInt("b"), 2);

    ASSERT_TRUE(prefs_->DeleteAll());
    EXPECT_FALSE(prefs_->HasKey("b"));
    EXPECT_FALSE(prefs_->HasKey("c"));
    EXPECT_EQ(prefs_->GetInt("c"), 0);

    // The store is still a store after being emptied.
    ASSERT_TRUE(prefs_->SetInt("b", 9));
    EXPECT_EQ(prefs_->GetInt("b"), 9);
}

// The parameter chooses the store in SetUp: false opens the file, true the in-memory one. The
// lambda turns it into the File or Memory at the end of each test's name.
INSTANTIATE_TEST_SUITE_P(FileAndMemory, PrefsSemantics, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Memory" : "File"; });

class PrefsFile : public ::testing::Test {
protected:
    // Spelled out rather than taken from Prefs::kFileName, so a changed file name fails the tests.
    [[nodiscard]] std::filesystem::path File() const { return dir_.path() / "prefs.sqlite3"; }

    TempDir dir_;
    ScopedLogCapture log_;
};

TEST_F(PrefsFile, EntriesPersistAcrossReopenInTheDocumentedTable) {
    {
        auto prefs = Prefs::Open(dir_.path());
        ASSERT_NE(prefs, nullptr);
        EXPECT_EQ(prefs->File(), File());
        ASSERT_TRUE(prefs->SetString("GameMainData", "3/70/0/29/0"));
        ASSERT_TRUE(prefs->SetInt("FirstGame", 1));
        ASSERT_TRUE(prefs->SetString("digits", "12"));
    }
    auto prefs = Prefs::Open(dir_.path());
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->GetString("GameMainData"), "3/70/0/29/0");
    EXPECT_EQ(prefs->GetInt("FirstGame"), 1);

    // Other tools read the file: integers are stored as integers, digit strings stay text.
    RawDb raw(File());
    EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // typeof shows how SQLite stored each value: "12" has to stay text instead of being turned
    // into a number by column affinity. Capitals sort before small letters here, which puts digits
    // last.
    EXPECT_EQ(raw.Rows("SELECT key, kind, value, typeof(value) FROM prefs ORDER BY key"),
              (std::vector<std::string>{"FirstGame|int|1|integer", "GameMainData|string|3/70/0/29/0|text",
                                        "digits|string|12|text"}));
    EXPECT_NE(raw.Exec("INSERT INTO prefs VALUES ('x', 'float', 1.5)"), "") << "the kind check is part of the table";
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// The browser copies the data dir after each save: opened as the sole writer, the file alone holds
// every committed write (no log left beside it, no index file), and it opens again as before,
// a log and an index left by an older shared opening included.
TEST_F(PrefsFile, TheSoleWriterKeepsEverythingInTheFileItself) {
    const std::filesystem::path copy = dir_.path() / "copy";
    {
        auto shared = Prefs::Open(dir_.path());
        ASSERT_NE(shared, nullptr);
        ASSERT_TRUE(shared->SetString("Music", "1/1/1"));
        EXPECT_TRUE(std::filesystem::exists(File().string() + "-shm"));
        // Killed, as far as the files know: the log and its index stay.
        std::filesystem::create_directories(copy);
        // The copy is made while the shared store is still open, because SQLite folds the log into
        // the database and removes it when the last connection closes. The empty suffix is the
        // database itself.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::copy_file(File().string() + suffix, (copy / "prefs.sqlite3").string() + suffix);
        }
    }
    auto prefs = Prefs::Open(copy, Prefs::Sharing::Sole);
    ASSERT_NE(prefs, nullptr);
    // Music may exist only in the copied log, so the sole opening has to recover it from there.
    EXPECT_EQ(prefs->GetString("Music"), "1/1/1");
    ASSERT_TRUE(prefs->SetString("GameMainData", "7/1250/0/29/0"));
    ASSERT_TRUE(prefs->SetInt("LevelID", 7));

    const std::filesystem::path file = copy / "prefs.sqlite3";
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-shm"));
    std::error_code ec;
    // This needs an empty -wal file to exist: for a missing one file_size returns the largest
    // uintmax_t and sets ec.
    EXPECT_EQ(std::filesystem::file_size(file.string() + "-wal", ec), 0u) << ec.message();
    const std::filesystem::path alone = dir_.path() / "alone.sqlite3";
    // Only the main file is copied, under a new name, while the store is still open. Whatever the
    // raw connection finds must be in that file, with no log or orderly close to help.
    std::filesystem::copy_file(file, alone);
    EXPECT_EQ(RawDb(alone).Rows("SELECT key || '=' || value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"GameMainData=7/1250/0/29/0", "LevelID=7", "Music=1/1/1"}));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(PrefsFile, WritesSurviveSigkillRightAfterTheSetterReturns) {
    {
        auto prefs = Prefs::Open(dir_.path());
        ASSERT_NE(prefs, nullptr);
        ASSERT_TRUE(prefs->SetString("stale", "to be deleted"));
        ASSERT_TRUE(prefs->SetString("Music", "True/True/True"));
    }

    // The parent's store is closed by now: an SQLite connection must not be carried across a fork.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No gtest assertions in the child: its exit status is the whole report.
        auto prefs = Prefs::Open(dir_.path());
        const bool ok = prefs != nullptr && prefs->SetString("GameMainData", "2/60/0/29/0") &&
                        prefs->DeleteKey("stale") && prefs->SetString("Music", "False/True/True") &&
                        prefs->SetInt("ReYun", 1);
        // _exit skips the destructors and the exit handlers inherited from the parent. Status 3
        // means a write failed, 4 that the process outlived its own kill.
        if (!ok) ::_exit(3);
        ::kill(::getpid(), SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Death by SIGKILL shows that the child's four writes returned true and that no destructor
    // closed its store, so the rows below were saved by the setters themselves.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "child did not get to the kill; exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    auto prefs = Prefs::Open(dir_.path());
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->GetInt("ReYun"), 1);
    EXPECT_EQ(prefs->GetString("GameMainData"), "2/60/0/29/0");
    EXPECT_EQ(prefs->GetString("Music"), "False/True/True");
    EXPECT_FALSE(prefs->HasKey("stale"));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// A refused write is logged once with its key and cause, kept (reads see it, the file does not),
// queues the writes after it, and lands with them, in order, once the file takes writes again.
TEST_F(PrefsFile, FailedWriteIsKeptAndLandsInOrderWhenTheFileTakesWritesAgain) {
    struct Case {
        const char* name;
        std::function<bool(Prefs&)> write;
        const char* logged;
        int levelAfter;                  // what reads and, at the end, the file say
        std::vector<std::string> saved;  // the file's rows once it landed
    };
    // Each case ends with Music=1 because that write is queued second. DeleteAll shows why the
    // order matters: run the other way round, the delete would take Music with it and leave no
    // rows. SetString expects level 0 since the entry is then a string.
    const std::vector<Case> cases = {
        {"SetInt", [](Prefs& p) { return p.SetInt("LevelID", 5); }, "\"LevelID\"", 5, {"LevelID=5", "Music=1"}},
        {"SetString", [](Prefs& p) { return p.SetString("LevelID", "five"); }, "\"LevelID\"", 0,
         {"LevelID=five", "Music=1"}},
        {"DeleteKey", [](Prefs& p) { return p.DeleteKey("LevelID"); }, "\"LevelID\"", 0, {"Music=1"}},
        {"DeleteAll", [](Prefs& p) { return p.DeleteAll(); }, "delete all", 0, {"Music=1"}},
    };
    const std::string rows = "SELECT key || '=' || value FROM prefs ORDER BY key";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path dir = dir_.path() / c.name;
        auto prefs = Prefs::Open(dir);
        ASSERT_NE(prefs, nullptr);
        // The delete cases need this row: the trigger fires per deleted row, so on an empty table
        // the delete would go through.
        ASSERT_TRUE(prefs->SetInt("LevelID", 4));
        // A trigger in the file stands in for any refusal by the database.
        const std::string refuse =
            "CREATE TRIGGER refuse_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'disk says no'); END;"
            "CREATE TRIGGER refuse_delete BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'disk says no'); END;";
        ASSERT_EQ(RawDb(dir / Prefs::kFileName).Exec(refuse), "");
        // Counting starts here, so the single error expected below covers the refused write, the
        // queued one and the retry together.
        log_.Clear();

        EXPECT_FALSE(c.write(*prefs));
        EXPECT_TRUE(log_.Contains(LogLevel::Error, c.logged));
        EXPECT_TRUE(log_.Contains(LogLevel::Error, "disk says no"));
        EXPECT_TRUE(prefs->HasUnsaved());
        EXPECT_NE(prefs->UnsavedReason().find("disk says no"), std::string::npos);
        EXPECT_EQ(prefs->GetInt("LevelID"), c.levelAfter);
        EXPECT_EQ(RawDb(dir / Prefs::kFileName).Rows(rows), std::vector<std::string>{"LevelID=4"});
        // The next change waits behind it, and the failed retry is not logged again.
        EXPECT_FALSE(prefs->SetInt("Music", 1));
        EXPECT_FALSE(prefs->RetryUnsaved());
        EXPECT_EQ(log_.Count(LogLevel::Error), 1);

        ASSERT_EQ(RawDb(dir / Prefs::kFileName).Exec("DROP TRIGGER refuse_insert; DROP TRIGGER refuse_delete;"), "");
        EXPECT_TRUE(prefs->RetryUnsaved());
        EXPECT_FALSE(prefs->HasUnsaved());
        EXPECT_EQ(RawDb(dir / Prefs::kFileName).Rows(rows), c.saved);
        EXPECT_EQ(prefs->GetInt("LevelID"), c.levelAfter);
    }
}

TEST_F(PrefsFile, CommitHookRunsAfterEachCommittedWriteAndNotAfterAFailedOne) {
    auto prefs = Prefs::Open(dir_.path());
    ASSERT_NE(prefs, nullptr);
    int commits = 0;
    std::vector<std::string> seenByHook;
    prefs->SetCommitHook([&] {
        ++commits;
        // The write is visible from the hook: a copy taken here holds it.
        seenByHook = RawDb(File()).Rows("SELECT key FROM prefs ORDER BY key");
    });
    ASSERT_TRUE(prefs->SetString("GameMainData", "2/250/0/29/0"));
    ASSERT_TRUE(prefs->SetInt("LevelID", 2));
    ASSERT_TRUE(prefs->DeleteKey("LevelID"));
    EXPECT_EQ(commits, 3);
    // Filled by the last run of the hook, after the delete, so LevelID is already gone from the
    // file.
    EXPECT_EQ(seenByHook, std::vector<std::string>{"GameMainData"});

    ASSERT_EQ(RawDb(File()).Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;"), "");
    EXPECT_FALSE(prefs->SetInt("LevelID", 3));
    EXPECT_EQ(commits, 3);
    log_.Clear();
}

TEST_F(PrefsFile, DataDirIsCreatedAndKeptPrivate) {
    const std::filesystem::path nested = dir_.path() / "a" / "quorvin";
    const std::filesystem::path existing = dir_.path() / "shared";
    std::filesystem::create_directories(existing);
    // Set by hand because the umask would otherwise decide the starting mode; 0755 lets others in,
    // so opening has to tighten it to 0700.
    ASSERT_EQ(::chmod(existing.c_str(), 0755), 0);

    for (const auto& dir : {nested, existing}) {
        SCOPED_TRACE(dir.string());
        ASSERT_NE(Prefs::Open(dir), nullptr);
        struct stat info {};
        ASSERT_EQ(::stat(dir.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}

TEST_F(PrefsFile, UnusableDataDirGivesNoStoreAndAnError) {
    // A regular file in the path makes creating the directory fail for any user, root included,
    // which withheld permissions would not.
    const std::filesystem::path blocker = dir_.path() / "file";
    prefs_test::WriteFile(blocker, "not a directory");
    EXPECT_EQ(Prefs::Open(blocker / "quorvin"), nullptr);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, (blocker / "quorvin").string()));
}

}  // namespace
}  // namespace engine
