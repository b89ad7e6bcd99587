// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The storage under the record manager: one SQLite database per record-manager file (its tables
// are described in schema.h). Every SQLite result is mapped to a record-manager status in this
// folder and nowhere else. Internal to the data library; callers use BtrvCall.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/file_definition.h"

namespace ringwald::data::detail {

using IndexValue = std::optional<std::vector<std::uint8_t>>;

enum class OpenMode { Normal, ReadOnly, Exclusive };

// Told of every file that Create made without syncing its folder (`synced` false, with the file's
// path) and of every folder that SyncFolder synced (true, with the folder), for the tests'
// simulation of a power loss, which loses the entries that no sync of their folder covered.
using FolderEntryObserver = void (*)(bool synced, const std::string& path);
void ObserveFolderEntries(FolderEntryObserver observer);

// Makes the entries of `folder` durable. Returns a status.
int SyncFolder(const std::string& folder);

class Store {
 public:
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Writes a new, empty file at `path`. An existing file is replaced unless `failIfExists`
  // (status 59); one that is open elsewhere is not (status 25). Without `syncFolder` the new
  // entry of the folder is left for the caller to sync.
  static int Create(const std::string& path, const FileLayout& layout, bool failIfExists,
                    bool syncFolder = true);

  // Opens the file at `path` and reads its layout. 12 when it does not exist, 30 when it is not
  // one of ours.
  static int Open(const std::string& path, OpenMode mode, std::unique_ptr<Store>& store);

  const FileLayout& layout() const;
  bool readOnly() const;

  // Reads into `record` (the record length) and `id`. first/next walk key `key` in index order;
  // next continues after the place (value, afterId); equal finds the first duplicate of value.
  int first(int key, std::int64_t& id, std::uint8_t* record);
  int next(int key, const std::vector<std::uint8_t>& value, std::int64_t afterId, std::int64_t& id,
           std::uint8_t* record);
  int equal(int key, const std::vector<std::uint8_t>& value, std::int64_t& id,
            std::uint8_t* record);
  // The last record along key `key` (the greatest value, its latest duplicate); 9 when none.
  int last(int key, std::int64_t& id, std::uint8_t* record);

  // The stored record `id` (8 when there is none).
  int fetch(std::int64_t id, std::uint8_t* record);

  // `keys` holds one IndexValue per key of the layout.
  int insert(const std::uint8_t* record, const std::vector<IndexValue>& keys, std::int64_t& id);
  // `changed`, when given, says which of the keys have another value than the stored record's:
  // the indexes of the others are left alone.
  int update(std::int64_t id, const std::uint8_t* record, const std::vector<IndexValue>& keys,
             const std::vector<bool>* changed = nullptr);
  // Removes record `id` (8 when there is none).
  int remove(std::int64_t id);

  // The file's label: a short text saying what the file holds, kept outside its records. Empty
  // when the file has none.
  int label(std::string& out);
  // Writes `label` as the file's label with the next insert or update, in its transaction.
  void stampWithNextWrite(std::string label);

  // Whether each commit is synced to the disk before it returns (the default), or left for the
  // system to write when it likes: a commit then survives a crash of the program but perhaps
  // not a power loss, until syncToDisk or a checkpoint. 37 inside a transaction.
  int setSyncedCommits(bool synced);
  // Makes every commit so far durable (its journal synced), whichever connection made it.
  int syncToDisk();
  // Ends a walk that is still stepping, so that the connection holds no read transaction and its
  // next read sees what other programs committed since.
  void endRead();

  // Short named values kept with the file, outside its records (a table made with the first
  // value): `value` empty when there is none. putNote writes in the caller's transaction or in
  // one of its own.
  int note(const std::string& name, std::string& value);
  int putNote(const std::string& name, const std::string& value);

  // Indexes over a span of the record's bytes, beside the key indexes, for readers that pick
  // records by a field that is no key (`offset` counts from 0). addByteIndex makes it unless it
  // exists, in a transaction of its own (37 inside the caller's); hasByteIndex says whether it
  // exists. Every write keeps such an index up to date by itself.
  int addByteIndex(std::uint16_t offset, std::uint16_t length);
  int hasByteIndex(std::uint16_t offset, std::uint16_t length, bool& exists);
  // Calls `each` with every record whose bytes at one of `spans` (offset, length) equal `value`,
  // in the order of key 0, until it returns false; one read of the file as it stands. A record
  // of the wrong length is status 2.
  int listMatching(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& spans,
                   const std::vector<std::uint8_t>& value,
                   const std::function<bool(const std::uint8_t*, std::size_t)>& each);
  // How many records' bytes at one of `spans` equal `value`, from the indexes alone.
  int countMatching(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& spans,
                    const std::vector<std::uint8_t>& value, std::int64_t& count);

  // Makes every record longer by `tail`, appended to each, when the records are `from` bytes
  // long: the records and the layout change in one transaction. Nothing to do when they are
  // already `from` + the tail's length; 28 when they are of any other length, 37 inside a
  // transaction.
  int extendRecords(std::uint16_t from, const std::vector<std::uint8_t>& tail);

  // A transaction holds the file's write lock from begin to commit or rollback, waiting for it up
  // to the busy timeout (85 when it never frees).
  int begin();
  int commit();
  int rollback();
  bool inTransaction() const;

  struct Impl;

 private:
  explicit Store(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
};

}  // namespace ringwald::data::detail
