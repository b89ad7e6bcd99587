// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tables of a record-manager file and the checks that make a file one of ours.
//
// A file holds:
//   file_info(record_length, page_size, spec)    one row; spec: the file definition as Create
//                                                took it (the column's name is part of the file
//                                                format and stays)
//   key_segment(key_number, segment, position, length, flags, extended_type, null_value)
//   record(id INTEGER PRIMARY KEY, data BLOB, k0 BLOB, k1 BLOB, ...)
//   file_label(label BLOB)                       at most one row, made with the first write
//                                                after a label was asked for (Store::label)
//   file_note(name, value)                       named values beside the records (Store::note),
//                                                made with the first one
// with an index on each key column (unique unless the key allows duplicates), and the byte
// indexes a file was given (Store::addByteIndex), each over one span of the record's bytes. A key
// column holds the bytes whose plain order is the key's order (IndexKey), or NULL for a null key;
// the row id, growing with every insert, orders duplicates in insertion order. The database's
// application id and user version mark it as ours.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/file_definition.h"

namespace ringwald::data::detail {

// The name of the column of key `key` in the record table.
std::string KeyColumn(std::size_t key);

// A byte index's name and the statement that makes it, over `length` bytes from `offset`
// (counted from 0); the indexed expression, which a query must spell the same way to use it.
std::string ByteIndexName(std::uint16_t offset, std::uint16_t length);
std::string ByteIndexSql(std::uint16_t offset, std::uint16_t length);
std::string ByteSpan(std::uint16_t offset, std::uint16_t length);
// Whether `name` and `sql` are those of a byte index of ours, as the schema table holds them.
bool IsByteIndex(const std::string& name, const std::string& sql);

// Makes the tables of `layout` in an empty database, inside the caller's transaction.
int CreateSchema(sqlite3* db, const FileLayout& layout);

// Reads and checks everything that makes the file one of ours. Returns an SQLite code;
// SQLITE_NOTADB for a sound database of another kind.
int ReadLayout(sqlite3* db, FileLayout& layout);

// The main file's own header: a file shorter than the pages its header counts has been cut.
bool LooksTruncated(sqlite3* db);

}  // namespace ringwald::data::detail
