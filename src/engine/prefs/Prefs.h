#pragma once
// The player's preferences: a key-value store of strings and 32-bit integers in SQLite
// (`<data dir>/prefs.sqlite3`, WAL). Every write is committed before its setter returns, so a
// value survives the game being killed right afterwards. Use it from the main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/Sqlite.h"
#include "engine/prefs/UnsavedChanges.h"

namespace engine {

class Prefs {
    // Construction goes through the factories; explicit, so `{}` cannot stand in for it.
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Opens <dataDir>/prefs.sqlite3, creating dataDir with mode 0700. A file that is damaged (not
    // a database, failed integrity check, another schema, not a regular file) is moved aside to
    // prefs.sqlite3.corrupt-<UTC time> (its -wal and -shm with it), logged as an error, and a
    // fresh store is started. Null, with an error logged and the file left where it is, when no
    // usable store can be had (data dir unusable, file locked by another process, an I/O error,
    // a full disk, no memory, a store that only opens read-only).
    // Who else may open the file. Shared (the desktop): other connections may read it while the
    // game runs. Sole (the browser, whose page lets one tab write): the log's index lives in
    // memory, no -shm is made, and each write is folded into the file at once, so the file alone
    // holds everything and the page's copy of the folder after a save moves one small file, not
    // a log that grows over a session.
    enum class Sharing { Shared, Sole };

    [[nodiscard]] static std::unique_ptr<Prefs> Open(const std::filesystem::path& dataDir,
                                                     Sharing sharing = Sharing::Shared);
    // The same store with nothing on disk: for tests, and the fallback when none is installed.
    [[nodiscard]] static std::unique_ptr<Prefs> OpenInMemory();

    explicit Prefs(Token) {}
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // "" when the key is missing or holds an integer.
    [[nodiscard]] std::string GetString(std::string_view key) const;
    // 0 when the key is missing or holds a string.
    [[nodiscard]] int GetInt(std::string_view key) const;
    [[nodiscard]] bool HasKey(std::string_view key) const;

    // Each write is its own committed transaction. Setting a key that holds the other kind
    // replaces the entry. A write that cannot be committed (a full disk, a removed data dir)
    // returns false and is kept, in order, to be tried again before the next write and at each
    // RetryUnsaved; reads see it meanwhile. The first failure is logged with the key and its cause.
    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, int value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // True while a write is kept unsaved.
    [[nodiscard]] bool HasUnsaved() const { return !unsaved_.empty(); }
    // Why the oldest unsaved write failed ("the disk is full", "the data dir ... was removed").
    [[nodiscard]] const std::string& UnsavedReason() const { return unsavedReason_; }
    // Tries the kept writes again, oldest first; true when none is left. A store whose data dir
    // was removed is first rebuilt there with everything it held.
    bool RetryUnsaved();

    // Called after each committed write (not after a failed one). The browser host copies the
    // data dir to the page's persistent storage from here; the desktop needs nothing.
    void SetCommitHook(std::function<void()> hook) { commitHook_ = std::move(hook); }

    // Called before a store whose data dir was removed is made anew there, to claim the new dir
    // first (the game takes its lock again); false, with why, keeps the writes unsaved.
    void SetRebuildClaim(std::function<bool(std::string& why)> claim) { rebuildClaim_ = std::move(claim); }

    // The database file; empty for an in-memory store.
    [[nodiscard]] const std::filesystem::path& File() const { return file_; }

private:
    struct Attempt;
    [[nodiscard]] static Attempt TryOpen(const std::filesystem::path& file, bool inMemory, Sharing sharing);
    [[nodiscard]] bool Initialise(bool inMemory, std::string& reason, int& code);
    // Sole: the log folded into the file after a committed write.
    void FoldLog();
    // One change, committed or not; `cause` names why not.
    [[nodiscard]] bool Apply(const prefs_detail::Change& change, std::string& cause);
    [[nodiscard]] bool Commit(prefs_detail::Change change);
    [[nodiscard]] std::string FailureCause() const;
    // After the data dir was removed: the same entries in a new file at the same place.
    [[nodiscard]] bool Rebuild(std::string& cause);

    std::filesystem::path file_;
    Sharing sharing_ = Sharing::Shared;
    std::function<void()> commitHook_;
    std::function<bool(std::string&)> rebuildClaim_;
    // Declared before the statements so that it is closed after they are finalized.
    sqlite::Connection connection_;
    sqlite::Statement select_;
    sqlite::Statement upsert_;
    sqlite::Statement delete_;
    sqlite::Statement deleteAll_;
    prefs_detail::UnsavedChanges unsaved_;
    std::string unsavedReason_;
    int failedAttempts_ = 0;
};

}  // namespace engine
