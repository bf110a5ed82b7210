#pragma once
// Owning handles for SQLite connections and statements, and a guard that returns a statement
// to its ready state. sqlite3.h stays out of this header so that users of the store never see it.
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {

struct ConnectionCloser {
    void operator()(sqlite3* db) const noexcept;
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept;
};

using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets and unbinds the statement when the scope ends, so a finished read never keeps a
// read transaction open (which would stall WAL checkpoints) and no binding outlives its data.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse();
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    [[nodiscard]] sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// The connection's last error as "message (code N)"; "no connection" when there is none.
[[nodiscard]] std::string ErrorText(sqlite3* db);

}  // namespace engine::sqlite
