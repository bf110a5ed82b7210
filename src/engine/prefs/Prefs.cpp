#include "engine/prefs/Prefs.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/prefs/MoveAside.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Long enough to ride out another connection's checkpoint, short enough not to hang start-up.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kKindString = "string";
constexpr const char* kKindInt = "int";

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
    "('string','int')), value NOT NULL)";
constexpr const char* kSelect = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

[[nodiscard]] bool IsBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Only what the file itself holds makes it unusable: not a database, damaged pages, a table of
// another shape. A full disk, an I/O error, no memory or no permission say nothing about the
// file, and moving a healthy store aside for them would lose the player's progress.
[[nodiscard]] bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

[[nodiscard]] std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// Runs a statement to the end, collecting the first column of each row as text.
[[nodiscard]] bool Query(sqlite3* db, const char* sql, std::vector<std::string>& rows, std::string& reason,
                         int& code) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    const sqlite::Statement statement(raw);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement.get());
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
            rows.emplace_back(text != nullptr ? text : "");
        }
    }
    if (rc == SQLITE_DONE) return true;
    reason = std::string(sql) + ": " + sqlite::ErrorText(db);
    code = sqlite3_extended_errcode(db);
    return false;
}

[[nodiscard]] bool Prepare(sqlite3* db, const char* sql, sqlite::Statement& out, std::string& reason, int& code) {
    sqlite3_stmt* raw = nullptr;
    // PERSISTENT: these live as long as the store, so SQLite keeps them out of its lookaside pool.
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    if (rc == SQLITE_OK) return true;
    code = sqlite3_extended_errcode(db);
    reason = (IsDamage(code) ? "unexpected schema of table prefs (" : "cannot prepare " + std::string(sql) + " (") +
             sqlite::ErrorText(db) + ")";
    return false;
}

[[nodiscard]] bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL, and a default string_view has one: bind "" instead.
    // STATIC: the caller's text outlives the step, and StatementUse unbinds before it returns.
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

enum class EntryKind { Missing, String, Int, Unreadable };

struct Entry {
    EntryKind kind = EntryKind::Missing;
    std::string text;
    bool isInteger = false;
    sqlite3_int64 integer = 0;
};

[[nodiscard]] Entry Lookup(sqlite3* db, sqlite3_stmt* select, std::string_view key) {
    const sqlite::StatementUse use(select);
    Entry entry;
    if (!BindText(select, 1, key)) {
        Log::Error("prefs: cannot read " + Quoted(key) + ": " + sqlite::ErrorText(db));
        entry.kind = EntryKind::Unreadable;
        return entry;
    }
    const int rc = sqlite3_step(select);
    if (rc == SQLITE_DONE) return entry;
    if (rc != SQLITE_ROW) {
        Log::Error("prefs: cannot read " + Quoted(key) + ": " + sqlite::ErrorText(db));
        entry.kind = EntryKind::Unreadable;
        return entry;
    }
    const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    const std::string_view kindText = kind != nullptr ? kind : "";
    entry.kind = kindText == kKindString ? EntryKind::String
                 : kindText == kKindInt  ? EntryKind::Int
                                         : EntryKind::Unreadable;
    if (sqlite3_column_type(select, 1) == SQLITE_INTEGER) {
        entry.isInteger = true;
        entry.integer = sqlite3_column_int64(select, 1);
    }
    // column_text converts an integer in place, so read it after the integer.
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    entry.text.assign(value != nullptr ? value : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 1)));
    return entry;
}

// A read sees the newest kept write of its key before the file.
[[nodiscard]] Entry Pending(const prefs_detail::Change& change) {
    using Kind = prefs_detail::Change::Kind;
    Entry entry;
    if (change.kind == Kind::String) {
        entry.kind = EntryKind::String;
        entry.text = change.text;
    } else if (change.kind == Kind::Int) {
        entry.kind = EntryKind::Int;
        entry.isInteger = true;
        entry.integer = change.number;
    }
    return entry;
}

[[nodiscard]] Entry Find(sqlite3* db, sqlite3_stmt* select, const prefs_detail::UnsavedChanges& unsaved,
                         std::string_view key) {
    if (const prefs_detail::Change* change = unsaved.Decides(key)) return Pending(*change);
    return Lookup(db, select, key);
}

}  // namespace

struct Prefs::Attempt {
    std::unique_ptr<Prefs> prefs;
    std::string reason;
    int code = SQLITE_OK;  // SQLite's extended code of the step that failed
    [[nodiscard]] bool busy() const { return IsBusy(code); }
    [[nodiscard]] bool damaged() const { return IsDamage(code); }
};

std::unique_ptr<Prefs> Prefs::Open(const fs::path& dataDir, Sharing sharing) {
    std::string error;
    if (!platform::EnsurePrivateDirectory(dataDir, error)) {
        Log::Error("prefs: " + error);
        return nullptr;
    }
    const fs::path file = dataDir / kFileName;
    Attempt first = TryOpen(file, false, sharing);
    if (first.prefs) return std::move(first.prefs);
    if (first.busy()) {
        // Another process holds it: moving a live store aside would split the player's data.
        Log::Error("prefs: " + file.string() + " is locked by another process: " + first.reason);
        return nullptr;
    }
    if (!first.damaged()) {
        Log::Error("prefs: cannot open " + file.string() + " (" + first.reason + "); it was left in place");
        return nullptr;
    }

    const fs::path movedTo = prefs_detail::MoveAside(file, platform::WallClockSeconds(), error);
    if (movedTo.empty()) {
        Log::Error("prefs: " + file.string() + " is unusable (" + first.reason + ") and was left in place: " + error);
        return nullptr;
    }
    Log::Error("prefs: " + file.string() + " is unusable (" + first.reason + "); moved it aside to " +
               movedTo.string() + " and started a fresh store");

    Attempt fresh = TryOpen(file, false, sharing);
    if (!fresh.prefs) Log::Error("prefs: cannot start a fresh store at " + file.string() + ": " + fresh.reason);
    return std::move(fresh.prefs);
}

std::unique_ptr<Prefs> Prefs::OpenInMemory() {
    Attempt attempt = TryOpen(":memory:", true, Sharing::Shared);
    if (!attempt.prefs) Log::Error("prefs: cannot open an in-memory store: " + attempt.reason);
    return std::move(attempt.prefs);
}

Prefs::Attempt Prefs::TryOpen(const fs::path& file, bool inMemory, Sharing sharing) {
    Attempt attempt;
    auto prefs = std::make_unique<Prefs>(Token{});
    if (!inMemory) prefs->file_ = file;
    prefs->sharing_ = sharing;
    std::error_code ec;
    if (!inMemory && fs::exists(fs::status(file, ec)) && !fs::is_regular_file(fs::status(file, ec))) {
        attempt.reason = "not a regular file";
        attempt.code = SQLITE_NOTADB;
        return attempt;
    }

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Even a failed open hands back a connection that must be closed.
    prefs->connection_.reset(raw);
    if (rc != SQLITE_OK) {
        attempt.reason = sqlite::ErrorText(raw);
        attempt.code = raw != nullptr ? sqlite3_extended_errcode(raw) : rc;
        return attempt;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not checkpoint a -wal into it and
    // delete the -wal: a file that fails is kept exactly as it was found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite falls back to read-only for a file it may not write (its mode, a read-only mount);
    // every save would then fail while the game played on.
    if (!inMemory && sqlite3_db_readonly(raw, "main") == 1) {
        attempt.reason = "it opens read-only (file mode or a read-only file system)";
        attempt.code = SQLITE_READONLY;
        return attempt;
    }
    if (!prefs->Initialise(inMemory, attempt.reason, attempt.code)) return attempt;
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (sharing == Sharing::Sole && !inMemory) {
        // An index left by an older, shared opening is never read again: it would only be copied.
        std::error_code removed;
        fs::remove(fs::path(file.string() + "-shm"), removed);
        prefs->FoldLog();
    }
    attempt.prefs = std::move(prefs);
    return attempt;
}

bool Prefs::Initialise(bool inMemory, std::string& reason, int& code) {
    sqlite3* db = connection_.get();
    std::vector<std::string> rows;
    // Before the first read: only then does the log's index stay in memory.
    if (sharing_ == Sharing::Sole && !inMemory && !Query(db, "PRAGMA locking_mode=EXCLUSIVE", rows, reason, code)) {
        return false;
    }
    rows.clear();
    // The first read of the file: a file that is not a database fails here.
    if (!Query(db, "PRAGMA quick_check", rows, reason, code)) return false;
    if (rows.empty() || rows.front() != "ok") {
        reason = "integrity check failed: " + (rows.empty() ? std::string("no result") : rows.front());
        code = SQLITE_CORRUPT;
        return false;
    }
    // A database without the table (an empty file, say) is repaired by creating it; a table of
    // another shape fails to prepare. Both happen before anything else is written to the file.
    rows.clear();
    if (!Query(db, kCreateTable, rows, reason, code)) return false;
    if (!Prepare(db, kSelect, select_, reason, code) || !Prepare(db, kUpsert, upsert_, reason, code) ||
        !Prepare(db, kDelete, delete_, reason, code) || !Prepare(db, kDeleteAll, deleteAll_, reason, code)) {
        return false;
    }

    rows.clear();
    if (!Query(db, "PRAGMA journal_mode=WAL", rows, reason, code)) return false;
    const std::string expected = inMemory ? "memory" : "wal";
    if (rows.empty() || rows.front() != expected) {
        reason = "cannot switch to WAL (journal mode is " + (rows.empty() ? std::string("unknown") : rows.front()) + ")";
        code = SQLITE_CANTOPEN;
        return false;
    }
    // NORMAL in WAL mode: a committed write survives the process being killed; only a power
    // loss may roll back the last commits. Set explicitly so a changed default cannot weaken it.
    rows.clear();
    return Query(db, "PRAGMA synchronous=NORMAL", rows, reason, code);
}

std::string Prefs::GetString(std::string_view key) const {
    Entry entry = Find(connection_.get(), select_.get(), unsaved_, key);
    return entry.kind == EntryKind::String ? std::move(entry.text) : std::string();
}

int Prefs::GetInt(std::string_view key) const {
    const Entry entry = Find(connection_.get(), select_.get(), unsaved_, key);
    if (entry.kind != EntryKind::Int) return 0;
    if (!entry.isInteger || entry.integer < INT_MIN || entry.integer > INT_MAX) {
        // Only a hand-edited file gets here; say so rather than return a truncated number.
        Log::Warning("prefs: integer entry " + Quoted(key) + " holds \"" + entry.text +
                     "\", not a 32-bit integer; reading 0");
        return 0;
    }
    return static_cast<int>(entry.integer);
}

bool Prefs::HasKey(std::string_view key) const {
    const EntryKind kind = Find(connection_.get(), select_.get(), unsaved_, key).kind;
    return kind == EntryKind::String || kind == EntryKind::Int;
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
    return Commit({prefs_detail::Change::Kind::String, std::string(key), std::string(value), 0});
}

bool Prefs::SetInt(std::string_view key, int value) {
    return Commit({prefs_detail::Change::Kind::Int, std::string(key), {}, value});
}

bool Prefs::DeleteKey(std::string_view key) {
    return Commit({prefs_detail::Change::Kind::Delete, std::string(key), {}, 0});
}

bool Prefs::DeleteAll() { return Commit({prefs_detail::Change::Kind::DeleteAll, {}, {}, 0}); }

bool Prefs::Commit(prefs_detail::Change change) {
    // Kept writes go first, so the file always moves through the changes in the order made.
    if (!RetryUnsaved()) {
        unsaved_.Add(std::move(change));
        return false;
    }
    std::string cause;
    if (Apply(change, cause)) return true;
    const std::string what = change.kind == prefs_detail::Change::Kind::DeleteAll ? "delete all entries"
                             : change.kind == prefs_detail::Change::Kind::Delete ? "delete " + Quoted(change.key)
                                                                                 : "write " + Quoted(change.key);
    Log::Error("prefs: cannot " + what + ": " + cause + "; it is kept and tried again");
    unsavedReason_ = cause;
    failedAttempts_ = 1;
    unsaved_.Add(std::move(change));
    return false;
}

bool Prefs::RetryUnsaved() {
    if (unsaved_.empty()) return true;
    std::string cause;
    std::error_code ec;
    if (!file_.empty() && !std::filesystem::exists(file_, ec) && !Rebuild(cause)) {
        unsavedReason_ = cause;
        ++failedAttempts_;
        return false;
    }
    while (!unsaved_.empty()) {
        if (!Apply(unsaved_.front(), cause)) {
            unsavedReason_ = cause;
            ++failedAttempts_;
            return false;
        }
        unsaved_.PopFront();
    }
    Log::Info("prefs: the kept writes are saved (after " + std::to_string(failedAttempts_) + " failed attempt(s))");
    unsavedReason_.clear();
    failedAttempts_ = 0;
    return true;
}

bool Prefs::Apply(const prefs_detail::Change& change, std::string& cause) {
    using Kind = prefs_detail::Change::Kind;
    // SQLite writes on into a removed file's open pages without a word: look before each write.
    std::error_code ec;
    if (!file_.empty() && !std::filesystem::exists(file_, ec)) {
        cause = FailureCause();
        return false;
    }
    sqlite3_stmt* statement = change.kind == Kind::DeleteAll ? deleteAll_.get()
                              : change.kind == Kind::Delete  ? delete_.get()
                                                             : upsert_.get();
    const sqlite::StatementUse use(statement);
    bool bound = true;
    if (change.kind != Kind::DeleteAll) bound = BindText(statement, 1, change.key);
    if (change.kind == Kind::String) {
        bound = bound && BindText(statement, 2, kKindString) && BindText(statement, 3, change.text);
    } else if (change.kind == Kind::Int) {
        bound = bound && BindText(statement, 2, kKindInt) && sqlite3_bind_int64(statement, 3, change.number) == SQLITE_OK;
    }
    // In autocommit mode the step that returns DONE has committed: nothing is left pending.
    if (bound && sqlite3_step(statement) == SQLITE_DONE) {
        if (sharing_ == Sharing::Sole) FoldLog();
        if (commitHook_) commitHook_();
        return true;
    }
    cause = FailureCause();
    return false;
}

void Prefs::FoldLog() {
    // The write is committed in the log already: a fold that fails only leaves more to copy.
    const int rc = sqlite3_wal_checkpoint_v2(connection_.get(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Warning("prefs: folding the log into " + file_.string() + " failed: " + sqlite::ErrorText(connection_.get()));
    }
}

std::string Prefs::FailureCause() const {
    sqlite3* db = connection_.get();
    const int code = sqlite3_extended_errcode(db);
    const int os = sqlite3_system_errno(db);
    const std::string detail = " (" + sqlite::ErrorText(db) + ")";
    const std::filesystem::path dir = file_.parent_path();
    std::error_code ec;
    if (!file_.empty() && !std::filesystem::exists(dir, ec)) return "the data dir " + dir.string() + " was removed";
    if (!file_.empty() && !std::filesystem::exists(file_, ec)) return "the store " + file_.string() + " was removed";
    if ((code & 0xff) == SQLITE_FULL || os == ENOSPC) return "the disk is full" + detail;
    if (os == EROFS) return "the file system of " + dir.string() + " is read-only" + detail;
    if ((code & 0xff) == SQLITE_READONLY) return "the store cannot be written" + detail;
    return sqlite::ErrorText(db);
}

bool Prefs::Rebuild(std::string& cause) {
    std::string error;
    if (!platform::EnsurePrivateDirectory(file_.parent_path(), error)) {
        cause = "the data dir " + file_.parent_path().string() + " was removed, and " + error;
        return false;
    }
    if (rebuildClaim_ && !rebuildClaim_(error)) {
        cause = "the data dir was removed, and " + error;
        return false;
    }
    Attempt fresh = TryOpen(file_, false, sharing_);
    if (!fresh.prefs) {
        cause = "the data dir was removed, and a new store cannot be started: " + fresh.reason;
        return false;
    }
    // The removed file is still open here: everything it held goes into the new one.
    sqlite3_backup* copy = sqlite3_backup_init(fresh.prefs->connection_.get(), "main", connection_.get(), "main");
    const int stepped = copy != nullptr ? sqlite3_backup_step(copy, -1) : SQLITE_ERROR;
    const int finished = copy != nullptr ? sqlite3_backup_finish(copy) : SQLITE_ERROR;
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        cause = "the data dir was removed, and copying the store into a new one failed: " +
                sqlite::ErrorText(fresh.prefs->connection_.get());
        return false;
    }
    // The new connection and its statements take over; the old ones close with `fresh`.
    std::swap(connection_, fresh.prefs->connection_);
    std::swap(select_, fresh.prefs->select_);
    std::swap(upsert_, fresh.prefs->upsert_);
    std::swap(delete_, fresh.prefs->delete_);
    std::swap(deleteAll_, fresh.prefs->deleteAll_);
    Log::Warning("prefs: the data dir was removed while playing; the store was rebuilt at " + file_.string());
    return true;
}

}  // namespace engine
