// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/btrieve.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/store/store.h"
#include "resources/error_report.h"

namespace ringwald::data {

// The state of one open file behind a position block.
struct OpenFile {
  std::unique_ptr<detail::Store> store;
  const FileLayout* layout = nullptr;  // the store's

  // The place of the last Get (or Insert) in the index of `cursorKey`: its index value and
  // record id. Get Next continues from there, whatever has happened to the record since.
  int cursorKey = -1;  // -1: no Get yet, or the last one found nothing
  bool positioned = false;
  std::vector<std::uint8_t> cursorValue;
  std::int64_t cursorId = 0;

  // The record that Update rewrites: the last one read or inserted.
  bool hasCurrent = false;
  std::int64_t currentId = 0;

  // The status of a failed write that ended the transaction (the storage rolls it back at
  // once); End Transaction returns it.
  int transactionFailure = kBtrOk;
};

PositionBlock::PositionBlock() = default;
PositionBlock::~PositionBlock() = default;

namespace {

constexpr std::size_t kMaxPath = 4096;
constexpr const char* kStatusDetail = "Operation = %d Status code = %d";

// The path in a key buffer, or an empty string when there is none (not NUL-terminated within the
// longest path, or empty).
std::string PathOf(const void* key) {
  if (key == nullptr) return {};
  const char* text = static_cast<const char*>(key);
  std::size_t length = strnlen(text, kMaxPath);
  if (length == kMaxPath) return {};
  return std::string(text, length);
}

const KeyDefinition* KeyOf(const OpenFile& file, int keyNumber) {
  const auto& keys = file.layout->keys;
  if (keyNumber < 0 || static_cast<std::size_t>(keyNumber) >= keys.size()) return nullptr;
  return &keys[static_cast<std::size_t>(keyNumber)];
}

std::vector<detail::IndexValue> IndexValues(const FileLayout& layout, const std::uint8_t* record) {
  std::vector<detail::IndexValue> values;
  values.reserve(layout.keys.size());
  for (const KeyDefinition& key : layout.keys) values.push_back(IndexKey(key, record));
  return values;
}

// Notes a write that failed inside a transaction and made the storage roll it back.
void NoteTransactionEnd(OpenFile& file, bool wasInTransaction, int status) {
  if (wasInTransaction && !file.store->inTransaction() && status != kBtrOk) {
    file.transactionFailure = status;
    file.hasCurrent = false;
  }
}

// Makes `record` (found along `keyNumber` with `id`) the current record and the cursor's place,
// and returns its key value in `key`.
void Position(OpenFile& file, int keyNumber, std::int64_t id, const std::uint8_t* record,
              void* key) {
  const KeyDefinition& definition = file.layout->keys[static_cast<std::size_t>(keyNumber)];
  file.hasCurrent = true;
  file.currentId = id;
  file.cursorKey = keyNumber;
  file.cursorId = id;
  file.positioned = IndexKeyInto(definition, record, file.cursorValue);
  CopyKeyValue(definition, record, static_cast<std::uint8_t*>(key));
}

int Open(PositionBlock& position, void* key, int mode) {
  detail::OpenMode openMode;
  switch (mode) {
    case kOpenNormal:
    case kOpenAccelerated:
    case kOpenVerify:
      openMode = detail::OpenMode::Normal;
      break;
    case kOpenReadOnly:
      openMode = detail::OpenMode::ReadOnly;
      break;
    case kOpenExclusive:
      openMode = detail::OpenMode::Exclusive;
      break;
    default:
      return kBtrInvalidKeyNumber;
  }
  std::string path = PathOf(key);
  if (path.empty()) return kBtrInvalidFileName;
  position.file.reset();  // a block opened again lets go of its former file
  std::unique_ptr<detail::Store> store;
  if (int status = detail::Store::Open(path, openMode, store); status != kBtrOk) return status;
  auto file = std::make_shared<OpenFile>();
  file->store = std::move(store);
  file->layout = &file->store->layout();
  position.file = std::move(file);
  return kBtrOk;
}

int Create(const void* data, std::uint16_t dataLength, void* key, int keyNumber) {
  if (keyNumber != 0 && keyNumber != kCreateNoReplace &&
      keyNumber != kCreateNoReplaceFolderUnsynced) {
    return kBtrInvalidKeyNumber;
  }
  std::string path = PathOf(key);
  if (path.empty()) return kBtrInvalidFileName;
  FileLayout layout;
  if (int status = ParseFileDefinition(data, dataLength, layout); status != kBtrOk) return status;
  return detail::Store::Create(path, layout, keyNumber != 0,
                               keyNumber != kCreateNoReplaceFolderUnsynced);
}

int Insert(OpenFile& file, const void* data, std::uint16_t dataLength, void* key, int keyNumber) {
  const FileLayout& layout = *file.layout;
  if (data == nullptr || dataLength != layout.recordLength) return kBtrDataBufferLength;
  if (!KeyOf(file, keyNumber)) return kBtrInvalidKeyNumber;
  if (key == nullptr) return kBtrKeyBufferLength;
  if (file.store->readOnly()) return kBtrAccessDenied;
  const auto* record = static_cast<const std::uint8_t*>(data);
  std::int64_t id = 0;
  bool wasInTransaction = file.store->inTransaction();
  int status = file.store->insert(record, IndexValues(layout, record), id);
  NoteTransactionEnd(file, wasInTransaction, status);
  if (status != kBtrOk) return status;
  Position(file, keyNumber, id, record, key);
  return kBtrOk;
}

int Update(OpenFile& file, const void* data, std::uint16_t dataLength, void* key, int keyNumber) {
  const FileLayout& layout = *file.layout;
  if (data == nullptr || dataLength != layout.recordLength) return kBtrDataBufferLength;
  const KeyDefinition* definition = KeyOf(file, keyNumber);
  if (!definition) return kBtrInvalidKeyNumber;
  if (key == nullptr) return kBtrKeyBufferLength;
  if (file.store->readOnly()) return kBtrAccessDenied;
  if (!file.hasCurrent) return kBtrInvalidPositioning;
  const auto* record = static_cast<const std::uint8_t*>(data);
  std::vector<std::uint8_t> stored(layout.recordLength);
  if (int status = file.store->fetch(file.currentId, stored.data()); status != kBtrOk) {
    return status;
  }
  std::vector<detail::IndexValue> values = IndexValues(layout, record);
  std::vector<bool> changed(layout.keys.size());
  for (std::size_t k = 0; k < layout.keys.size(); ++k) {
    changed[k] = IndexKey(layout.keys[k], stored.data()) != values[k];
    if (!layout.keys[k].modifiable && changed[k]) return kBtrKeyNotModifiable;
  }
  bool wasInTransaction = file.store->inTransaction();
  int status = file.store->update(file.currentId, record, values, &changed);
  NoteTransactionEnd(file, wasInTransaction, status);
  if (status != kBtrOk) return status;
  if (file.cursorKey >= 0) {
    // The cursor moves with the record to its new place in the index.
    auto& value = values[static_cast<std::size_t>(file.cursorKey)];
    file.positioned = value.has_value();
    if (value) file.cursorValue = *value;
  }
  CopyKeyValue(*definition, record, static_cast<std::uint8_t*>(key));
  return kBtrOk;
}

// Removes the current record. The cursor keeps its place, so that Get Next goes on with the
// record that followed the removed one.
int Delete(OpenFile& file, int keyNumber) {
  if (!KeyOf(file, keyNumber)) return kBtrInvalidKeyNumber;
  if (file.store->readOnly()) return kBtrAccessDenied;
  if (!file.hasCurrent) return kBtrInvalidPositioning;
  bool wasInTransaction = file.store->inTransaction();
  int status = file.store->remove(file.currentId);
  NoteTransactionEnd(file, wasInTransaction, status);
  if (status != kBtrOk) return status;
  file.hasCurrent = false;
  return kBtrOk;
}

int Get(OpenFile& file, int operation, void* data, std::uint16_t& dataLength, void* key,
        int keyNumber) {
  const FileLayout& layout = *file.layout;
  if (data == nullptr || dataLength < layout.recordLength) return kBtrDataBufferLength;
  const KeyDefinition* definition = KeyOf(file, keyNumber);
  if (!definition) return kBtrInvalidKeyNumber;
  if (key == nullptr) return kBtrKeyBufferLength;

  auto* record = static_cast<std::uint8_t*>(data);
  std::int64_t id = 0;
  int status = kBtrOk;
  if (operation == kBtrGetNext) {
    if (file.cursorKey < 0) return kBtrInvalidPositioning;
    if (file.cursorKey != keyNumber) return kBtrDifferentKeyNumber;
    if (!file.positioned) return kBtrEndOfFile;
    status = file.store->next(keyNumber, file.cursorValue, file.cursorId, id, record);
    if (status == kBtrEndOfFile) {
      file.hasCurrent = false;  // the cursor stays on the last record: a later insert follows
      return status;
    }
  } else if (operation == kBtrGetFirst || operation == kBtrGetLast) {
    status = operation == kBtrGetFirst ? file.store->first(keyNumber, id, record)
                                       : file.store->last(keyNumber, id, record);
    if (status == kBtrEndOfFile) {
      file.hasCurrent = false;
      file.cursorKey = keyNumber;
      file.positioned = false;
      return status;
    }
  } else {
    auto value = IndexKeyOfValue(*definition, static_cast<const std::uint8_t*>(key));
    status = value ? file.store->equal(keyNumber, *value, id, record) : kBtrKeyNotFound;
    if (status == kBtrKeyNotFound) {
      file.hasCurrent = false;
      file.cursorKey = -1;
      return status;
    }
  }
  if (status != kBtrOk) {
    file.hasCurrent = false;
    return status;
  }
  Position(file, keyNumber, id, record, key);
  dataLength = layout.recordLength;
  return kBtrOk;
}

int Transaction(OpenFile& file, int operation) {
  detail::Store& store = *file.store;
  if (operation == kBtrBeginTransaction) {
    if (store.inTransaction()) return kBtrTransactionActive;
    file.transactionFailure = kBtrOk;
    return store.begin();
  }
  if (!store.inTransaction()) {
    int failure = file.transactionFailure;
    file.transactionFailure = kBtrOk;
    if (failure == kBtrOk) return kBtrNoTransaction;
    return operation == kBtrEndTransaction ? failure : kBtrOk;
  }
  if (operation == kBtrEndTransaction) return store.commit();
  // The current record may have been written inside the transaction and be gone now.
  file.hasCurrent = false;
  return store.rollback();
}

}  // namespace

int BtrvCallQuiet(int operation, PositionBlock& position, void* data, std::uint16_t& dataLength,
                  void* key, int keyNumber) {
  switch (operation) {
    case kBtrOpen:
      return Open(position, key, keyNumber);
    case kBtrCreate:
      return Create(data, dataLength, key, keyNumber);
    case kBtrClose:
    case kBtrInsert:
    case kBtrUpdate:
    case kBtrDelete:
    case kBtrGetEqual:
    case kBtrGetNext:
    case kBtrGetFirst:
    case kBtrGetLast:
    case kBtrBeginTransaction:
    case kBtrEndTransaction:
    case kBtrAbortTransaction:
      break;
    default:
      return kBtrInvalidOperation;
  }
  if (!position.file) return kBtrFileNotOpen;
  OpenFile& file = *position.file;
  switch (operation) {
    case kBtrClose:
      position.file.reset();  // an open transaction is rolled back
      return kBtrOk;
    case kBtrInsert:
      return Insert(file, data, dataLength, key, keyNumber);
    case kBtrUpdate:
      return Update(file, data, dataLength, key, keyNumber);
    case kBtrDelete:
      return Delete(file, keyNumber);
    case kBtrGetEqual:
    case kBtrGetNext:
    case kBtrGetFirst:
    case kBtrGetLast:
      return Get(file, operation, data, dataLength, key, keyNumber);
    default:
      return Transaction(file, operation);
  }
}

int BtrvReadLabel(PositionBlock& position, std::string& label) {
  label.clear();
  if (!position.file) return kBtrFileNotOpen;
  return position.file->store->label(label);
}

int BtrvStampLabel(PositionBlock& position, std::string_view label) {
  if (!position.file) return kBtrFileNotOpen;
  position.file->store->stampWithNextWrite(std::string(label));
  return kBtrOk;
}

int BtrvExtendRecords(PositionBlock& position, std::uint16_t from, std::string_view tail) {
  if (!position.file) return kBtrFileNotOpen;
  OpenFile& file = *position.file;
  file.hasCurrent = false;
  return file.store->extendRecords(from, std::vector<std::uint8_t>(tail.begin(), tail.end()));
}

int BtrvAddByteIndex(PositionBlock& position, std::uint16_t offset, std::uint16_t length) {
  if (!position.file) return kBtrFileNotOpen;
  return position.file->store->addByteIndex(offset, length);
}

int BtrvHasByteIndex(PositionBlock& position, std::uint16_t offset, std::uint16_t length,
                     bool& exists) {
  exists = false;
  if (!position.file) return kBtrFileNotOpen;
  return position.file->store->hasByteIndex(offset, length, exists);
}

int BtrvListMatching(PositionBlock& position,
                     const std::vector<std::pair<std::uint16_t, std::uint16_t>>& spans,
                     std::string_view value,
                     const std::function<bool(const char*, std::size_t)>& each) {
  if (!position.file) return kBtrFileNotOpen;
  OpenFile& file = *position.file;
  file.hasCurrent = false;
  return file.store->listMatching(spans, std::vector<std::uint8_t>(value.begin(), value.end()),
                                  [&](const std::uint8_t* record, std::size_t length) {
                                    return each(reinterpret_cast<const char*>(record), length);
                                  });
}

int BtrvCountMatching(PositionBlock& position,
                      const std::vector<std::pair<std::uint16_t, std::uint16_t>>& spans,
                      std::string_view value, std::int64_t& count) {
  count = 0;
  if (!position.file) return kBtrFileNotOpen;
  OpenFile& file = *position.file;
  file.hasCurrent = false;
  return file.store->countMatching(spans, std::vector<std::uint8_t>(value.begin(), value.end()),
                                   count);
}

int BtrvSetSyncedCommits(PositionBlock& position, bool synced) {
  if (!position.file) return kBtrFileNotOpen;
  return position.file->store->setSyncedCommits(synced);
}

int BtrvSyncToDisk(PositionBlock& position) {
  if (!position.file) return kBtrFileNotOpen;
  return position.file->store->syncToDisk();
}

int BtrvSyncFolder(const std::string& folder) { return detail::SyncFolder(folder); }

int BtrvEndRead(PositionBlock& position) {
  if (!position.file) return kBtrFileNotOpen;
  position.file->store->endRead();
  return kBtrOk;
}

int BtrvReadNote(PositionBlock& position, const std::string& name, std::string& value) {
  value.clear();
  if (!position.file) return kBtrFileNotOpen;
  return position.file->store->note(name, value);
}

int BtrvWriteNote(PositionBlock& position, const std::string& name, const std::string& value) {
  if (!position.file) return kBtrFileNotOpen;
  return position.file->store->putNote(name, value);
}

int BtrvCall(int operation, PositionBlock& position, void* data, std::uint16_t& dataLength,
             void* key, int keyNumber) {
  int status = BtrvCallQuiet(operation, position, data, dataLength, key, keyNumber);
  if (status != kBtrOk && status != kBtrEndOfFile) {
    char detail[64];
    std::snprintf(detail, sizeof detail, kStatusDetail, operation, status);
    resources::ShowMessage(resources::kMsgBtrieveError, detail);
  }
  return status;
}

}  // namespace ringwald::data
