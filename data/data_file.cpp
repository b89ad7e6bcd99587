// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/data_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "data/data_failure.h"
#include "resources/error_report.h"

namespace ringwald::data {
Status ReportDataFailure(const std::string& path, int operation, int status, std::string detail) {
  Status failure = Status::RecordManager(path, operation, status, std::move(detail));
  // The record manager's line as it always was; below it the file, the reason and the remedy.
  char line[64];
  std::snprintf(line, sizeof line, "Operation = %d Status code = %d", operation, status);
  resources::ShowMessage(resources::kMsgBtrieveError, line, failure.message());
  return failure;
}

RecordKey RecordKey::Of(const records::BoxerKey& boxer) {
  return Bytes(boxer.data(), boxer.size());
}

RecordKey RecordKey::LogNumber(std::uint32_t number) {
  RecordKey key;
  std::snprintf(key.m_bytes.data(), key.m_bytes.size(), "%10u", number);
  return key;
}

RecordKey RecordKey::Bytes(const char* bytes, std::size_t length) {
  RecordKey key;
  std::copy_n(bytes, std::min(length, key.m_bytes.size()), key.m_bytes.begin());
  return key;
}

std::optional<RatingsRecord> FindRatings(DataFile& ratings, const records::BoxerKey& boxer) {
  RecordKey key = RecordKey::Of(boxer);
  RatingsRecord record;
  if (ratings.get(kBtrGetEqual, record.bytes.data(), key.data(), 0) != kBtrOk) return std::nullopt;
  return record;
}

DataFile::DataFile(std::string path, std::uint16_t recordLength,
                   std::optional<FileIdentity> identity, int openMode)
    : m_path(std::move(path)),
      m_recordLength(recordLength),
      m_shortest(recordLength),
      m_identity(std::move(identity)),
      m_openMode(openMode) {}

DataFile::~DataFile() { close(); }

int DataFile::call(int operation, void* data, std::uint16_t& length, void* key, int keyNumber,
                   bool quiet) {
  // Reported here rather than by BtrvCall, so that the box can name the file.
  int status = BtrvCallQuiet(operation, m_position, data, length, key, keyNumber);
  if (!quiet && status != kBtrOk && status != kBtrEndOfFile) {
    m_failure = ReportDataFailure(m_path, operation, status);
  }
  return status;
}

namespace {

constexpr std::string_view kThroughLink =
    "a symbolic link, and the program does not read or write through links";

bool IsLink(const std::string& path) {
  struct stat link {};
  // lstat looks at the name itself, where stat would follow the link and never see one. A missing
  // path counts as no link.
  return ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat folder {};
  return ::lstat(path.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
}

// What the status alone does not say about a file that would not open.
std::string OpenDetail(const std::string& path, int status) {
  if (status == kBtrAccessDenied && IsLink(path)) return "is " + std::string(kThroughLink);
  if (status == kBtrInvalidFileName && IsFolder(path)) {
    return "is a folder, not one of the league's files: move it out of the league";
  }
  return {};
}

}  // namespace

int DataFile::open() {
  // A division's folder inside the league that is a link leads out of it: neither read nor
  // written through, so that nothing (not even a reader's journal) is made beside its target.
  if (m_identity && m_identity->kind != FileKind::History) {
    const std::string folder = m_path.substr(0, m_path.find_last_of('/'));
    if (m_path.find('/') != std::string::npos && IsLink(folder)) {
      m_failure = ReportDataFailure(m_path, kBtrOpen, kBtrAccessDenied,
                                    "is in " + folder + ", " + std::string(kThroughLink));
      return kBtrAccessDenied;
    }
  }
  std::vector<char> record(m_recordLength);
  std::vector<char> name(m_path.begin(), m_path.end());
  name.push_back('\0');
  std::uint16_t length = m_recordLength;
  int status = call(kBtrOpen, record.data(), length, name.data(), m_openMode, true);
  if (status != kBtrOk) {
    m_failure = ReportDataFailure(m_path, kBtrOpen, status, OpenDetail(m_path, status));
  }
  m_open = status == kBtrOk;
  if (m_open && m_identity) status = checkIdentity();
  return status;
}

int DataFile::checkIdentity() {
  std::string label;
  if (int status = BtrvReadLabel(m_position, label); status != kBtrOk) {
    m_failure = ReportDataFailure(m_path, kBtrOpen, status);
    close();
    return status;
  }
  if (label.empty()) {
    // A file made before labels: read as it is, and labelled with its next write.
    BtrvStampLabel(m_position, LabelOf(*m_identity));
    return kBtrOk;
  }
  std::optional<FileIdentity> stored = ParseLabel(label);
  if (stored && Agrees(*stored, *m_identity)) return kBtrOk;
  close();
  m_failure =
      ReportDataFailure(m_path, kBtrOpen, kStatusWrongFile,
                        "this is " + (stored ? Describe(*stored) : std::string("another file")) +
                            ", not " + Describe(*m_identity));
  return kStatusWrongFile;
}

int DataFile::close() {
  if (!m_open) return kBtrOk;
  // Cleared before the call, so that the destructor does not try a failed close again.
  m_open = false;
  std::vector<char> record(m_recordLength);
  std::vector<char> name(m_path.begin(), m_path.end());
  name.push_back('\0');
  std::uint16_t length = m_recordLength;
  return call(kBtrClose, record.data(), length, name.data(), 0);
}

int DataFile::get(int operation, void* record, void* key, int keyNumber) {
  std::uint16_t length = m_recordLength;
  int status = call(operation, record, length, key, keyNumber);
  if (status == kBtrOk && (length < m_shortest || length > m_recordLength)) {
    // A record of another length is not one of this file's records: the file is damaged.
    status = kBtrDataBufferLength;
    m_failure = ReportDataFailure(m_path, operation, status);
  }
  if (status == kBtrOk) m_lastLength = length;
  return status;
}

int DataFile::getQuiet(int operation, void* record, void* key, int keyNumber) {
  std::uint16_t length = m_recordLength;
  int status = call(operation, record, length, key, keyNumber, true);
  if (status == kBtrOk && (length < m_shortest || length > m_recordLength)) {
    status = kBtrDataBufferLength;
  }
  if (status == kBtrOk) m_lastLength = length;
  return status;
}

int DataFile::insert(const void* record, void* key) {
  std::uint16_t length = m_recordLength;
  return call(kBtrInsert, const_cast<void*>(record), length, key, 0);
}

int DataFile::insertQuiet(const void* record, void* key) {
  std::uint16_t length = m_recordLength;
  return call(kBtrInsert, const_cast<void*>(record), length, key, 0, true);
}

int DataFile::update(const void* record, void* key) {
  std::uint16_t length = m_recordLength;
  return call(kBtrUpdate, const_cast<void*>(record), length, key, 0);
}

int DataFile::remove() {
  std::uint16_t length = m_recordLength;
  std::vector<char> record(m_recordLength);
  // Record and key are scratch buffers here; the position block says which record goes.
  char key[kKeyBufferLength] = {};
  return call(kBtrDelete, record.data(), length, key, 0);
}

int DataFile::beginTransaction() {
  std::uint16_t length = 0;
  return call(kBtrBeginTransaction, nullptr, length, nullptr, 0);
}

int DataFile::endTransaction() {
  std::uint16_t length = 0;
  return call(kBtrEndTransaction, nullptr, length, nullptr, 0);
}

int DataFile::abortTransaction() {
  std::uint16_t length = 0;
  // A write or a commit that failed (the disk full, say) has rolled the transaction back
  // already: the abort that follows finds none open, and that is no failure to report over the
  // one that stopped the posting.
  const int status = call(kBtrAbortTransaction, nullptr, length, nullptr, 0, true);
  if (status != kBtrOk && status != kBtrNoTransaction) {
    m_failure = ReportDataFailure(m_path, kBtrAbortTransaction, status);
  }
  return status;
}

void DataFile::abortQuietly() {
  std::uint16_t length = 0;
  call(kBtrAbortTransaction, nullptr, length, nullptr, 0, true);
}

int DataFile::setSyncedCommits(bool synced) {
  int status = BtrvSetSyncedCommits(m_position, synced);
  if (status != kBtrOk) m_failure = ReportDataFailure(m_path, kBtrUpdate, status);
  return status;
}

int DataFile::syncToDisk() {
  int status = BtrvSyncToDisk(m_position);
  if (status != kBtrOk) m_failure = ReportDataFailure(m_path, kBtrUpdate, status);
  return status;
}

void DataFile::endRead() { BtrvEndRead(m_position); }

int DataFile::note(const std::string& name, std::string& value) {
  int status = BtrvReadNote(m_position, name, value);
  if (status != kBtrOk) m_failure = ReportDataFailure(m_path, kBtrGetEqual, status);
  return status;
}

int DataFile::putNote(const std::string& name, const std::string& value) {
  int status = BtrvWriteNote(m_position, name, value);
  if (status != kBtrOk) m_failure = ReportDataFailure(m_path, kBtrUpdate, status);
  return status;
}

}  // namespace ringwald::data
