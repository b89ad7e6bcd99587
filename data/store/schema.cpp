// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/store/schema.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/btrieve.h"
#include "data/store/sqlite_handles.h"

namespace ringwald::data::detail {
namespace {

// CreateSchema writes both numbers and ReadLayout demands them unchanged, so a new value for
// either makes files already written fail with SQLITE_NOTADB.
constexpr int kApplicationId = 0x52574254;  // "RWBT"
constexpr int kSchemaVersion = 1;

}  // namespace

// Key 0 gives k0, key 12 gives k12. ReadLayout compares these names with the stored columns, so
// another naming would refuse existing files.
std::string KeyColumn(std::size_t key) {
  std::string column(1, 'k');
  column += std::to_string(key);
  return column;
}

// A failure returns at once and leaves the tables made so far for the caller to roll back.
int CreateSchema(sqlite3* db, const FileLayout& layout) {
  std::string sql =
      "CREATE TABLE file_info(record_length INTEGER NOT NULL, page_size INTEGER NOT NULL,"
      " spec BLOB NOT NULL);"
      "CREATE TABLE key_segment(key_number INTEGER NOT NULL, segment INTEGER NOT NULL,"
      " position INTEGER NOT NULL, length INTEGER NOT NULL, flags INTEGER NOT NULL,"
      " extended_type INTEGER NOT NULL, null_value INTEGER NOT NULL,"
      " PRIMARY KEY (key_number, segment));"
      "CREATE TABLE record(id INTEGER PRIMARY KEY, data BLOB NOT NULL";
  for (std::size_t k = 0; k < layout.keys.size(); ++k) sql += ", " + KeyColumn(k) + " BLOB";
  sql += ");";
  // SQLite counts NULLs as distinct in a unique index, so many records may have a null key even
  // where duplicates are not allowed.
  for (std::size_t k = 0; k < layout.keys.size(); ++k) {
    sql += layout.keys[k].duplicates ? "CREATE INDEX " : "CREATE UNIQUE INDEX ";
    sql += "record_" + KeyColumn(k) + " ON record(" + KeyColumn(k) + ");";
  }
  sql += "PRAGMA application_id = " + std::to_string(kApplicationId) + ";";
  sql += "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
  if (int rc = Exec(db, sql); rc != SQLITE_OK) return rc;

  StmtPtr info;
  if (int rc = Prepare(db, "INSERT INTO file_info VALUES(?1, ?2, ?3)", info); rc != SQLITE_OK) {
    return rc;
  }
  // Bound with SQLITE_STATIC, so the vector must live until the step below has run.
  const std::vector<std::uint8_t> definition =
      MakeFileDefinition(layout.recordLength, layout.pageSize, layout.segments);
  sqlite3_bind_int(info.get(), 1, layout.recordLength);
  sqlite3_bind_int(info.get(), 2, layout.pageSize);
  sqlite3_bind_blob(info.get(), 3, definition.data(), static_cast<int>(definition.size()),
                    SQLITE_STATIC);
  if (int rc = sqlite3_step(info.get()); rc != SQLITE_DONE) return rc;

  StmtPtr segment;
  if (int rc = Prepare(db, "INSERT INTO key_segment VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)", segment);
      rc != SQLITE_OK) {
    return rc;
  }
  // The segments lie flat, key after key; kKeySegmented on one means that the same key goes on in
  // the next. Flags set, clear, clear are numbered (0,0), (0,1), (1,0).
  int keyNumber = 0;
  int segmentNumber = 0;
  for (const SegmentDefinition& s : layout.segments) {
    sqlite3_reset(segment.get());
    sqlite3_bind_int(segment.get(), 1, keyNumber);
    sqlite3_bind_int(segment.get(), 2, segmentNumber);
    sqlite3_bind_int(segment.get(), 3, s.position);
    sqlite3_bind_int(segment.get(), 4, s.length);
    sqlite3_bind_int(segment.get(), 5, s.flags);
    sqlite3_bind_int(segment.get(), 6, s.extendedType);
    sqlite3_bind_int(segment.get(), 7, s.nullValue);
    if (int rc = sqlite3_step(segment.get()); rc != SQLITE_DONE) return rc;
    if (s.flags & kKeySegmented) {
      ++segmentNumber;
    } else {
      ++keyNumber;
      segmentNumber = 0;
    }
  }
  return SQLITE_OK;
}

// False also stands for a file that could not be judged, so only true says anything about its
// length.
bool LooksTruncated(sqlite3* db) {
  // Pages that a checkpoint cut short by a full disk did not copy yet are still in the WAL, while
  // the main file's header may already count them: only a file without WAL frames is judged.
  sqlite3_file* wal = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) == SQLITE_OK && wal &&
      wal->pMethods) {
    sqlite3_int64 walSize = 0;
    if (wal->pMethods->xFileSize(wal, &walSize) != SQLITE_OK || walSize > 0) return false;
  }
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods) {
    return false;
  }
  unsigned char header[100] = {};
  int rc = file->pMethods->xRead(file, header, sizeof header, 0);
  // Fewer than 100 bytes cannot hold SQLite's header, so that file is cut; another read error
  // proves nothing about its length.
  if (rc != SQLITE_OK) return rc == SQLITE_IOERR_SHORT_READ;
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) return false;
  auto be32 = [&](int at) {
    return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
           (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
  };
  // The page size is a big-endian 16-bit field in which 1 stands for 65536, a value too large for
  // it: bytes 0x10 0x00 give 4096.
  std::uint32_t pageSize = (std::uint32_t{header[16]} << 8) | header[17];
  if (pageSize == 1) pageSize = 65536;
  std::uint32_t pages = be32(28);
  // SQLite's page count holds only while the change counter at 24 equals the number at 92 that was
  // stored with the count. A count of 10 with 4096-byte pages needs 40960 bytes, so a file of
  // 36864 is cut, while a longer one passes.
  bool sizeValid = pages != 0 && be32(24) == be32(92);
  return sizeValid && static_cast<sqlite3_int64>(pages) * pageSize > size;
}

// The caller's layout is assigned only after the last check, so a failure leaves it as it was.
int ReadLayout(sqlite3* db, FileLayout& layout) {
  std::int64_t value = 0;
  if (int rc = QueryInt(db, "PRAGMA application_id", value); rc != SQLITE_OK) return rc;
  if (value != kApplicationId) return SQLITE_NOTADB;
  if (int rc = QueryInt(db, "PRAGMA user_version", value); rc != SQLITE_OK) return rc;
  if (value != kSchemaVersion) return SQLITE_NOTADB;
  if (int rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema WHERE type IN ('view', 'trigger')",
                        value);
      rc != SQLITE_OK) {
    return rc;
  }
  if (value != 0) return SQLITE_NOTADB;

  StmtPtr s;
  if (int rc = Prepare(db, "SELECT record_length, page_size, spec FROM file_info", s);
      rc != SQLITE_OK) {
    return rc;
  }
  if (int rc = sqlite3_step(s.get()); rc != SQLITE_ROW)
    return rc == SQLITE_DONE ? SQLITE_NOTADB : rc;
  std::int64_t recordLength = sqlite3_column_int64(s.get(), 0);
  std::int64_t pageSize = sqlite3_column_int64(s.get(), 1);
  // The file definition as Create stored it, against which the key rows are checked: a damaged row
  // that still reads as a key would otherwise change what every caller's buffers must hold.
  const auto* storedDefinition = static_cast<const std::uint8_t*>(sqlite3_column_blob(s.get(), 2));
  // Copied now because the next step invalidates the column's pointer.
  std::vector<std::uint8_t> stored(storedDefinition,
                                   storedDefinition + sqlite3_column_bytes(s.get(), 2));
  // A second row is refused like a missing one: file_info holds exactly one.
  if (int rc = sqlite3_step(s.get()); rc != SQLITE_DONE)
    return rc == SQLITE_ROW ? SQLITE_NOTADB : rc;
  // Without this range the casts to 16 bits further down would wrap, 65536 to 0.
  if (recordLength <= 0 || recordLength > 0xFFFF || pageSize <= 0 || pageSize > 0xFFFF) {
    return SQLITE_NOTADB;
  }

  if (int rc = Prepare(db,
                       "SELECT key_number, segment, position, length, flags, extended_type,"
                       " null_value FROM key_segment ORDER BY key_number, segment",
                       s);
      rc != SQLITE_OK) {
    return rc;
  }
  std::vector<SegmentDefinition> segments;
  // These count as CreateSchema numbered the rows, so a gap shows at once: with (0,1) lost after a
  // segmented (0,0), the row (1,0) arrives where (0,1) is expected.
  std::int64_t expectKey = 0;
  std::int64_t expectSegment = 0;
  for (;;) {
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) return rc;
    if (segments.size() >= static_cast<std::size_t>(kMaxKeys)) return SQLITE_NOTADB;
    std::int64_t field[7];
    for (int i = 0; i < 7; ++i) field[i] = sqlite3_column_int64(s.get(), i);
    if (field[0] != expectKey || field[1] != expectSegment) return SQLITE_NOTADB;
    for (int i = 2; i < 5; ++i) {
      if (field[i] < 0 || field[i] > 0xFFFF) return SQLITE_NOTADB;
    }
    if (field[5] < 0 || field[5] > 0xFF || field[6] < 0 || field[6] > 0xFF) return SQLITE_NOTADB;
    SegmentDefinition segment;
    segment.position = static_cast<std::uint16_t>(field[2]);
    segment.length = static_cast<std::uint16_t>(field[3]);
    segment.flags = static_cast<std::uint16_t>(field[4]);
    segment.extendedType = static_cast<std::uint8_t>(field[5]);
    segment.nullValue = static_cast<std::uint8_t>(field[6]);
    segments.push_back(segment);
    if (segment.flags & kKeySegmented) {
      ++expectSegment;
    } else {
      ++expectKey;
      expectSegment = 0;
    }
  }
  if (expectSegment != 0) return SQLITE_NOTADB;  // the last key's segments are incomplete
  s.reset();

  std::vector<std::uint8_t> definition = MakeFileDefinition(
      static_cast<std::uint16_t>(recordLength), static_cast<std::uint16_t>(pageSize), segments);
  if (definition != stored) return SQLITE_NOTADB;
  FileLayout read;
  if (ParseFileDefinition(definition.data(), definition.size(), read) != kBtrOk)
    return SQLITE_NOTADB;
  if (read.keys.size() != static_cast<std::size_t>(expectKey)) return SQLITE_NOTADB;

  // The record table must hold exactly the columns that the statements use.
  if (int rc = Prepare(db, "SELECT name FROM pragma_table_info('record') ORDER BY cid", s);
      rc != SQLITE_OK) {
    return rc;
  }
  // Two keys expect id, data, k0, k1 in this order. A different or extra column stops the loop;
  // columns missing at the end leave the count short, and so does a missing table, which yields no
  // rows.
  std::vector<std::string> expected = {"id", "data"};
  for (std::size_t k = 0; k < read.keys.size(); ++k) expected.push_back(KeyColumn(k));
  std::size_t column = 0;
  for (;;) {
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) return rc;
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    if (column >= expected.size() || !name || expected[column] != name) return SQLITE_NOTADB;
    ++column;
  }
  if (column != expected.size()) return SQLITE_NOTADB;
  layout = std::move(read);
  return SQLITE_OK;
}

std::string ByteIndexName(std::uint16_t offset, std::uint16_t length) {
  return "record_bytes_" + std::to_string(offset) + "_" + std::to_string(length);
}

// A record made longer by Store::extendRecords is held as text (what || gives), whose substr
// would count characters and never equal a blob: the span is taken of the record as a blob.
std::string ByteSpan(std::uint16_t offset, std::uint16_t length) {
  return "substr(CAST(data AS BLOB), " + std::to_string(offset + 1) + ", " +
         std::to_string(length) + ")";
}

std::string ByteIndexSql(std::uint16_t offset, std::uint16_t length) {
  return "CREATE INDEX " + ByteIndexName(offset, length) + " ON record(" +
         ByteSpan(offset, length) + ")";
}

bool IsByteIndex(const std::string& name, const std::string& sql) {
  unsigned offset = 0, length = 0;
  char rest = 0;
  if (std::sscanf(name.c_str(), "record_bytes_%u_%u%c", &offset, &length, &rest) != 2 ||
      offset >= kMaxRecordLength || length == 0 || length > kMaxRecordLength) {
    return false;
  }
  const auto o = static_cast<std::uint16_t>(offset);
  const auto l = static_cast<std::uint16_t>(length);
  return name == ByteIndexName(o, l) && sql == ByteIndexSql(o, l);
}

}  // namespace ringwald::data::detail
