// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Owners of SQLite connections and statements, the settings of every connection, and the small
// helpers that run SQL on one.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ringwald::data::detail {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Resets a statement and drops its bindings when it goes out of scope, so that no statement
// keeps a read transaction open or points at a caller's buffer.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : m_s(s) {}
  ~StatementUse() {
    sqlite3_reset(m_s);
    sqlite3_clear_bindings(m_s);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* m_s;
};

// The busy wait of connections opened from now on (SetBusyTimeout).
int BusyTimeoutMs();

// A URI naming exactly `path`: every byte that could mean something to the URI parser is
// percent-encoded, so no path can pick another VFS, an in-memory database or query parameters.
std::string FileUri(const std::string& path, std::string_view parameters);

// Opens `uri` with `flags` (SQLITE_OPEN_*) and the settings of every connection: extended codes,
// the busy wait, commits that survive a crash of the process or of the machine, and no SQL of
// the file's own (triggers, views) ever running.
int OpenConnection(const std::string& uri, int flags, DbPtr& out);

int Exec(sqlite3* db, const std::string& sql);
int Prepare(sqlite3* db, const std::string& sql, StmtPtr& out);

// Runs a statement that returns one integer (SQLITE_NOTADB when it returns no row).
int QueryInt(sqlite3* db, const std::string& sql, std::int64_t& value);

// Whether the file holds a table of that name (one the layout added later may be missing).
int HasTable(sqlite3* db, const char* name, bool& found);
// Whether the file holds an index of that name.
int HasIndex(sqlite3* db, const char* name, bool& found);

}  // namespace ringwald::data::detail
