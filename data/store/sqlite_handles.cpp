// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/store/sqlite_handles.h"

#include <unistd.h>

#include <atomic>
#include <climits>

#include "data/btrieve.h"

namespace ringwald::data {
namespace {

std::atomic<int> g_busyTimeoutMs{5000};

void ConfigureConnection(sqlite3* db) {
  // StatusOf tells a duplicate key from other constraint failures only by the extended codes.
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, g_busyTimeoutMs.load());
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  detail::Exec(db, "PRAGMA synchronous = FULL");
}

}  // namespace

// A negative wait becomes 0, with which a busy file fails at once.
void SetBusyTimeout(int milliseconds) { g_busyTimeoutMs = milliseconds < 0 ? 0 : milliseconds; }

namespace detail {

int BusyTimeoutMs() { return g_busyTimeoutMs.load(); }

std::string FileUri(const std::string& path, std::string_view parameters) {
  std::string absolute = path;
  if (absolute.empty() || absolute[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) absolute = std::string(cwd) + "/" + absolute;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  // The byte is unsigned so that c >> 4 stays within 0 to 15; a space, 0x20, becomes %20 and a
  // question mark %3F.
  for (unsigned char c : absolute) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  if (!parameters.empty()) {
    uri += '?';
    uri += parameters;
  }
  return uri;
}

int OpenConnection(const std::string& uri, int flags, DbPtr& out) {
  sqlite3* db = nullptr;
  int rc =
      sqlite3_open_v2(uri.c_str(), &db, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  // Owned even on failure, since SQLite may hand back a connection that must be closed and that
  // holds the error.
  out.reset(db);
  if (rc == SQLITE_OK) {
    ConfigureConnection(db);
  } else if (db) {
    rc = sqlite3_extended_errcode(db);  // the reason, such as SQLITE_CANTOPEN_SYMLINK
  }
  return rc;
}

int Exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

int Prepare(sqlite3* db, const std::string& sql, StmtPtr& out) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  // On failure s is null, so out ends up empty and its former statement is finalized.
  out.reset(s);
  return rc;
}

int QueryInt(sqlite3* db, const std::string& sql, std::int64_t& value) {
  StmtPtr s;
  if (int rc = Prepare(db, sql, s); rc != SQLITE_OK) return rc;
  int rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_NOTADB : rc;
  value = sqlite3_column_int64(s.get(), 0);
  return SQLITE_OK;
}

static int HasSchemaEntry(sqlite3* db, const char* type, const char* name, bool& found) {
  found = false;
  StmtPtr s;
  if (int rc = Prepare(db, "SELECT 1 FROM sqlite_schema WHERE type = ?1 AND name = ?2", s);
      rc != SQLITE_OK) {
    return rc;
  }
  sqlite3_bind_text(s.get(), 1, type, -1, SQLITE_STATIC);
  sqlite3_bind_text(s.get(), 2, name, -1, SQLITE_STATIC);
  const int rc = sqlite3_step(s.get());
  if (rc == SQLITE_ROW) found = true;
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int HasTable(sqlite3* db, const char* name, bool& found) {
  return HasSchemaEntry(db, "table", name, found);
}

int HasIndex(sqlite3* db, const char* name, bool& found) {
  return HasSchemaEntry(db, "index", name, found);
}

}  // namespace detail
}  // namespace ringwald::data
