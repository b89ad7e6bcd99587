// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record manager: the classic keyed-file call interface (one call with an operation code, a
// position block, a data buffer and its length, a key buffer and a key number, returning a 16-bit
// status), kept in one SQLite database per file. `BtrvCall` is the program's one wrapper: it
// reports every status other than 0 and 9 through ShowMessage (message 324, "Operation = %d Status
// code = %d") and returns it. `BtrvCallQuiet` does the same work without reporting.
//
// What callers may rely on: a refused call changes nothing; every committed write survives a
// crash of the program at any instant; a transaction (Begin, End, Abort) covers the one file of
// its position block and holds that file's write lock from Begin on, so another program's Begin
// or write waits (SetBusyTimeout) and then fails with 85 or 84; Close rolls an open transaction
// back. Create builds the new file beside its name and puts it in place in one step, so nobody
// ever opens a half-made file; of two programs creating the same file at once with
// kCreateNoReplace, one creates it and the other gets 59.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/file_definition.h"

namespace ringwald::data {

// Operation codes.
inline constexpr int kBtrOpen = 0;
inline constexpr int kBtrClose = 1;
inline constexpr int kBtrInsert = 2;
inline constexpr int kBtrUpdate = 3;
inline constexpr int kBtrDelete = 4;
inline constexpr int kBtrGetEqual = 5;
inline constexpr int kBtrGetNext = 6;
inline constexpr int kBtrGetFirst = 12;
inline constexpr int kBtrGetLast = 13;
inline constexpr int kBtrCreate = 14;
inline constexpr int kBtrBeginTransaction = 19;
inline constexpr int kBtrEndTransaction = 20;
inline constexpr int kBtrAbortTransaction = 21;

// Status codes (see the status table of the record manager).
inline constexpr int kBtrOk = 0;
inline constexpr int kBtrInvalidOperation = 1;
inline constexpr int kBtrIoError = 2;
inline constexpr int kBtrFileNotOpen = 3;
inline constexpr int kBtrKeyNotFound = 4;
inline constexpr int kBtrDuplicateKey = 5;
inline constexpr int kBtrInvalidKeyNumber = 6;
inline constexpr int kBtrDifferentKeyNumber = 7;
inline constexpr int kBtrInvalidPositioning = 8;
inline constexpr int kBtrEndOfFile = 9;
inline constexpr int kBtrKeyNotModifiable = 10;
inline constexpr int kBtrInvalidFileName = 11;
inline constexpr int kBtrFileNotFound = 12;
inline constexpr int kBtrDiskFull = 18;
inline constexpr int kBtrKeyBufferLength = 21;  // no key buffer where the operation needs one
inline constexpr int kBtrDataBufferLength = 22;
inline constexpr int kBtrPageSize = 24;
inline constexpr int kBtrCreateError = 25;
inline constexpr int kBtrNumberOfKeys = 26;
inline constexpr int kBtrKeyPosition = 27;
inline constexpr int kBtrRecordLength = 28;
inline constexpr int kBtrKeyLength = 29;
inline constexpr int kBtrNotOurFile = 30;
inline constexpr int kBtrTransactionActive = 37;  // Begin Transaction while one is active
inline constexpr int kBtrNoTransaction = 39;      // End or Abort Transaction without Begin
inline constexpr int kBtrAccessDenied = 46;
inline constexpr int kBtrFileExists = 59;
inline constexpr int kBtrRecordLocked = 84;
inline constexpr int kBtrFileLocked = 85;

// Open modes, passed as the key number of Open. Accelerated and verify open as normal.
inline constexpr int kOpenNormal = 0;
inline constexpr int kOpenAccelerated = -1;
inline constexpr int kOpenReadOnly = -2;
inline constexpr int kOpenVerify = -3;
inline constexpr int kOpenExclusive = -4;  // no other position block or program may open it

// Key number of Create that keeps an existing file (status 59) instead of replacing it.
inline constexpr int kCreateNoReplace = -1;
// The same, leaving the new file's entry in its folder for the caller to make durable (the file
// itself is synced before it is put in place): a caller that makes many files there syncs the
// folder once, before it relies on them after a power loss.
inline constexpr int kCreateNoReplaceFolderUnsynced = -2;

// Key flags of a segment in the file definition that Create takes.
inline constexpr std::uint16_t kKeyDuplicates = 0x0001;
inline constexpr std::uint16_t kKeyModifiable = 0x0002;
inline constexpr std::uint16_t kKeyBinary = 0x0004;
inline constexpr std::uint16_t kKeyNull = 0x0008;
inline constexpr std::uint16_t kKeySegmented = 0x0010;
inline constexpr std::uint16_t kKeyAltCollating = 0x0020;
inline constexpr std::uint16_t kKeyDescending = 0x0040;
inline constexpr std::uint16_t kKeyExtendedType = 0x0100;

struct OpenFile;  // the record manager's state of one open file

// The caller-owned position block, passed unchanged from Open to Close. Its state is the open
// file and the cursor (key number, key value, record id) of the last Get.
struct PositionBlock {
  std::shared_ptr<OpenFile> file;
  PositionBlock();
  ~PositionBlock();
  PositionBlock(const PositionBlock&) = delete;
  PositionBlock& operator=(const PositionBlock&) = delete;
};

// The length of the key buffer a caller passes for every call but Open and Create: the keys'
// lengths come from the file, up to 255.
inline constexpr std::size_t kKeyBufferLength = 255;

// operation: one of the codes above. data/dataLength: the record buffer and its length (the
// record manager writes the stored length back into dataLength). key: the key buffer: a
// NUL-terminated path for Open and Create; otherwise kKeyBufferLength bytes. keyNumber: key
// number or open mode.
int BtrvCall(int operation, PositionBlock& position, void* data, std::uint16_t& dataLength,
             void* key, int keyNumber);
int BtrvCallQuiet(int operation, PositionBlock& position, void* data, std::uint16_t& dataLength,
                  void* key, int keyNumber);

// File labels, beside the call interface: a short text kept with a file, outside its records,
// that says what the file holds, so that a file copied to another one's name can be told. A
// file gets its label with the first write after BtrvStampLabel (in that write's transaction),
// so a file opened only for reading is never changed.
// BtrvReadLabel: the label of the open file, empty when it has none; 3 when not open.
// BtrvStampLabel: the label to write with the next write; 3 when not open.
int BtrvReadLabel(PositionBlock& position, std::string& label);
int BtrvStampLabel(PositionBlock& position, std::string_view label);

// A file's records made longer, beside the call interface, for a file whose layout grows a
// version: every record of `from` bytes gets `tail` appended, and the file's record length
// becomes `from` + the tail's length, all in one transaction (a crash leaves the file as it was
// or extended whole). Nothing changes when the records already have the longer length; 28 when
// they have any other, 46 for a file opened read-only, 3 when not open.
int BtrvExtendRecords(PositionBlock& position, std::uint16_t from, std::string_view tail);

// Indexes over a span of the records' bytes (a field that is no key), beside the call
// interface. BtrvAddByteIndex: made unless it exists, in one transaction (37 inside one, 46 for
// a file opened read-only). BtrvHasByteIndex: whether it exists. BtrvListMatching: every record
// whose bytes at one of `spans` (offset from 0, length) equal `value`, in the order of key 0,
// handed to `each` (the record length's bytes) until it returns false; 2 for a damaged record.
// BtrvCountMatching: how many records BtrvListMatching would hand, read from the indexes alone.
// All 3 when the file is not open.
int BtrvAddByteIndex(PositionBlock& position, std::uint16_t offset, std::uint16_t length);
int BtrvHasByteIndex(PositionBlock& position, std::uint16_t offset, std::uint16_t length,
                     bool& exists);
int BtrvListMatching(PositionBlock& position,
                     const std::vector<std::pair<std::uint16_t, std::uint16_t>>& spans,
                     std::string_view value,
                     const std::function<bool(const char*, std::size_t)>& each);
int BtrvCountMatching(PositionBlock& position,
                      const std::vector<std::pair<std::uint16_t, std::uint16_t>>& spans,
                      std::string_view value, std::int64_t& count);

// Durability beside the call interface. BtrvSetSyncedCommits: false leaves each commit of the
// open file for the system to write when it likes (it survives a crash of the program, perhaps
// not a power loss) until BtrvSyncToDisk; true (the default) syncs every commit. 37 inside a
// transaction. BtrvSyncToDisk: every commit of the file so far made durable, whoever made it.
// BtrvEndRead: the file's last walk ended, so that its next Get sees other programs' commits.
// All return 3 when the file is not open.
int BtrvSetSyncedCommits(PositionBlock& position, bool synced);
int BtrvSyncToDisk(PositionBlock& position);
// BtrvSyncFolder: the entries of `folder` made durable, such as those of the files that Create
// made there with kCreateNoReplaceFolderUnsynced.
int BtrvSyncFolder(const std::string& folder);
int BtrvEndRead(PositionBlock& position);

// Named notes beside the records: short values kept with a file that are not records of it
// (the bout log's durability mark). BtrvReadNote: `value` empty when there is none.
// BtrvWriteNote: in the open transaction of the file or in one of its own; 46 for a file opened
// read-only. Both 3 when the file is not open.
int BtrvReadNote(PositionBlock& position, const std::string& name, std::string& value);
int BtrvWriteNote(PositionBlock& position, const std::string& name, const std::string& value);

// How long a write waits for another program's write lock before it gives up with status 84 or
// 85 (default 5000 ms).
void SetBusyTimeout(int milliseconds);

}  // namespace ringwald::data
