// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scratch directory with a small record-manager file, and short ways to make the calls.
//
// The test record (20 bytes):
//   offset  width  meaning
//   0       6      name: key 0, unique
//   6       3      wins: key 1, duplicates, modifiable, ascending
//   6       3      wins again: key 2, duplicates, modifiable, descending
//   9       11     payload

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/btrieve.h"
#include "resources/error_report.h"
#include "tests/support/scratch_dir.h"

namespace ringwald::data::testing {

inline constexpr std::uint16_t kTestRecordLength = 20;

inline std::vector<SegmentDefinition> TestKeys() {
  return {{1, 6, 0, 0, 0},
          {7, 3, kKeyDuplicates | kKeyModifiable, 0, 0},
          {7, 3, kKeyDuplicates | kKeyModifiable | kKeyDescending, 0, 0}};
}

// A record with the name padded to 6, wins right-aligned in 3, and the payload.
inline std::string TestRecord(const std::string& name, int wins, const std::string& payload = "") {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%-6.6s%3d%-11.11s", name.c_str(), wins, payload.c_str());
  return std::string(buf).substr(0, kTestRecordLength);
}

// Keeps every box that would be shown.
class RecordingPresenter : public resources::MessagePresenter {
 public:
  RecordingPresenter() { m_previous = resources::SetMessagePresenter(this); }
  ~RecordingPresenter() override { resources::SetMessagePresenter(m_previous); }
  void present(const resources::MessageBox& box) override { boxes.push_back(box); }
  std::vector<resources::MessageBox> boxes;

 private:
  resources::MessagePresenter* m_previous = nullptr;
};

using ScratchDirectory = ::ringwald::testing::ScratchDir;

// The calls with buffers held here: `record` is the data buffer, `key` the key buffer.
struct Caller {
  PositionBlock block;
  std::string record = std::string(kTestRecordLength, ' ');
  std::vector<std::uint8_t> key = std::vector<std::uint8_t>(256, 0);
  std::uint16_t length = 0;

  int call(int operation, int keyNumber = 0) {
    length = static_cast<std::uint16_t>(record.size());
    return BtrvCallQuiet(operation, block, record.data(), length, key.data(), keyNumber);
  }
  int open(const std::string& path, int mode = kOpenNormal) {
    setKey(path);
    key.push_back(0);
    return call(kBtrOpen, mode);
  }
  int close() { return call(kBtrClose); }
  int insert(const std::string& r, int keyNumber = 0) {
    record = r;
    return call(kBtrInsert, keyNumber);
  }
  int update(const std::string& r, int keyNumber = 0) {
    record = r;
    return call(kBtrUpdate, keyNumber);
  }
  int getEqual(const std::string& value, int keyNumber = 0) {
    setKey(value);
    record.assign(kTestRecordLength, ' ');
    return call(kBtrGetEqual, keyNumber);
  }
  int getFirst(int keyNumber = 0) {
    record.assign(kTestRecordLength, ' ');
    return call(kBtrGetFirst, keyNumber);
  }
  int getNext(int keyNumber = 0) { return call(kBtrGetNext, keyNumber); }
  int getLast(int keyNumber = 0) {
    record.assign(kTestRecordLength, ' ');
    return call(kBtrGetLast, keyNumber);
  }
  int remove(int keyNumber = 0) { return call(kBtrDelete, keyNumber); }
  std::string keyText(std::size_t n) const {
    return std::string(reinterpret_cast<const char*>(key.data()), n);
  }
  void setKey(const std::string& value) {
    key.assign(value.begin(), value.end());
    key.resize(std::max<std::size_t>(key.size() + 1, 256), 0);
  }

  // Names (the first 6 bytes, trailing blanks cut) of every record along `keyNumber`.
  std::vector<std::string> list(int keyNumber) {
    std::vector<std::string> names;
    for (int s = getFirst(keyNumber); s == kBtrOk; s = getNext(keyNumber)) {
      std::string name = record.substr(0, 6);
      name.erase(name.find_last_not_of(' ') + 1);
      names.push_back(name);
    }
    return names;
  }
};

inline int CreateFile(const std::string& path, std::uint16_t recordLength,
                      const std::vector<SegmentDefinition>& keys, int keyNumber = 0) {
  std::vector<std::uint8_t> definition = MakeFileDefinition(recordLength, 1024, keys);
  PositionBlock unused;
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  auto length = static_cast<std::uint16_t>(definition.size());
  return BtrvCallQuiet(kBtrCreate, unused, definition.data(), length, name.data(), keyNumber);
}

inline int CreateTestFile(const std::string& path, int keyNumber = 0) {
  return CreateFile(path, kTestRecordLength, TestKeys(), keyNumber);
}

}  // namespace ringwald::data::testing
