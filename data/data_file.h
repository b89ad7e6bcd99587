// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One record-manager file opened for the length of one action: opens on request, closes when it
// goes out of scope. Every failing call is reported through BtrvCall (message 324) and kept as
// the file's failure() with its path; a read that brings back a record of another length than
// the file's is reported the same way as status 22.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "data/btrieve.h"
#include "data/file_identity.h"
#include "data/ratings_record.h"
#include "data/status.h"
#include "records/boxer_record.h"

namespace ringwald::data {

// Reports a status as BtrvCall does (message 324, "Operation = %d Status code = %d"), with the
// file, the reason and the remedy below the line (Status::message); returns that failure.
Status ReportDataFailure(const std::string& path, int operation, int status,
                         std::string detail = {});

// The status of a file whose label says it holds something else than its name: opened, refused
// and closed again with nothing written. The failure's reason names both.
inline constexpr int kStatusWrongFile = 51;

// The status of a posting refused because one of the boxer's counts is at the largest value its
// field holds; nothing is written. The failure's reason names the count.
inline constexpr int kStatusCountFull = 52;

// A key as the record manager takes it: kKeyBufferLength bytes, zero past the key itself. The
// keys of the league's files are made here and nowhere else.
class RecordKey {
 public:
  // No key: for Get First, Get Last and Insert, which fill it in.
  RecordKey() = default;
  // Key 0 of a boxer or a ratings file: the boxer's 43-byte key.
  static RecordKey Of(const records::BoxerKey& boxer);
  // Key 0 of the bout log: the entry's number, "%10u".
  static RecordKey LogNumber(std::uint32_t number);
  // Key 0 of a fight history: its 11-byte date field.
  static RecordKey Bytes(const char* bytes, std::size_t length);

  char* data() { return m_bytes.data(); }
  const char* data() const { return m_bytes.data(); }

 private:
  std::array<char, kKeyBufferLength> m_bytes{};
};

class DataFile;

// The ratings line of `boxer` in an open ratings file (Get Equal on key 0); none when it cannot
// be read (reported; the file's failure() says why).
std::optional<RatingsRecord> FindRatings(DataFile& ratings, const records::BoxerKey& boxer);

class DataFile {
 public:
  // `identity`: what the file must hold; a file whose label says otherwise is refused on open
  // (kStatusWrongFile), one without a label gets it with its next write. `openMode`: kOpenNormal
  // or kOpenReadOnly.
  DataFile(std::string path, std::uint16_t recordLength,
           std::optional<FileIdentity> identity = std::nullopt, int openMode = kOpenNormal);
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // Gets take records from `shortest` bytes up to the file's record length, for a file whose
  // layout has grown (lastLength tells which was read).
  void acceptShorterRecords(std::uint16_t shortest) { m_shortest = shortest; }
  // The length of the record the last successful get read.
  std::uint16_t lastLength() const { return m_lastLength; }

  int open();
  int close();  // also done by the destructor; closing a file that is not open does nothing

  // Get First, Get Next or Get Equal into `record` (the file's record length).
  int get(int operation, void* record, void* key, int keyNumber);
  // The same without any report, for callers that handle a status themselves.
  int getQuiet(int operation, void* record, void* key, int keyNumber);
  int insert(const void* record, void* key);
  // Insert without any report, for callers that handle a status themselves.
  int insertQuiet(const void* record, void* key);
  int update(const void* record, void* key);
  // Deletes the current record (the last one read or written).
  int remove();

  int beginTransaction();
  int endTransaction();
  int abortTransaction();
  // Rolls back a transaction that may have ended already, without any report.
  void abortQuietly();

  // See BtrvSetSyncedCommits, BtrvSyncToDisk, BtrvEndRead, BtrvReadNote and BtrvWriteNote;
  // failures are reported.
  int setSyncedCommits(bool synced);
  int syncToDisk();
  void endRead();
  int note(const std::string& name, std::string& value);
  int putNote(const std::string& name, const std::string& value);

  const std::string& path() const { return m_path; }
  // The last failure reported on this file (ok when none was).
  const Status& failure() const { return m_failure; }
  bool isOpen() const { return m_open; }

 private:
  int checkIdentity();
  int call(int operation, void* data, std::uint16_t& length, void* key, int keyNumber,
           bool quiet = false);

  std::string m_path;
  std::uint16_t m_recordLength;
  std::uint16_t m_shortest;
  std::uint16_t m_lastLength = 0;
  std::optional<FileIdentity> m_identity;
  int m_openMode;
  PositionBlock m_position;
  bool m_open = false;
  Status m_failure;
};

}  // namespace ringwald::data
