#include "engine/prefs/Sqlite.h"

#include <sqlite3.h>

namespace engine::sqlite {

void ConnectionCloser::operator()(sqlite3* db) const noexcept {
    // close_v2 defers the close until every statement is finalized, so destruction order
    // between a connection and its statements can never leak or crash.
    sqlite3_close_v2(db);
}

void StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }

StatementUse::~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::string ErrorText(sqlite3* db) {
    if (db == nullptr) return "no connection";
    return std::string(sqlite3_errmsg(db)) + " (code " + std::to_string(sqlite3_extended_errcode(db)) + ")";
}

}  // namespace engine::sqlite
