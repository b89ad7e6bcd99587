// SPDX-License-Identifier: GPL-3.0-or-later
// A damaged record-manager file: a sound one with bytes changed or cut off. Open refuses it
// (not ours, I/O error) or every call on it returns a status; nothing crashes and no part of a
// record is handed out as a whole one.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/btrieve.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace ringwald::data;
using ringwald::fuzz::Checked;

constexpr std::uint16_t kRecordLength = 24;

std::vector<char> NameOf(const std::string& path) {
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  return name;
}

// The bytes of a sound file with a few dozen records along three keys.
const std::vector<char>& SoundFile() {
  static const std::vector<char> bytes = [] {
    std::string path = ringwald::fuzz::ScratchDirectory() + "/SOUND.DAT";
    std::vector<SegmentDefinition> keys = {{1, 8, 0, 0, 0},
                                           {9, 4, kKeyDuplicates | kKeyModifiable, 0, 0},
                                           {13, 2, kKeyDuplicates | kKeyDescending, 0, 0}};
    std::vector<std::uint8_t> definition = MakeFileDefinition(kRecordLength, 1024, keys);
    auto name = NameOf(path);
    PositionBlock block;
    auto length = static_cast<std::uint16_t>(definition.size());
    if (BtrvCallQuiet(kBtrCreate, block, definition.data(), length, name.data(), 0) != kBtrOk ||
        BtrvCallQuiet(kBtrOpen, block, nullptr, length, name.data(), 0) != kBtrOk ||
        BtrvStampLabel(block, "kind=ratings\ndivision=HEAVY\n") != kBtrOk) {
      std::abort();
    }
    for (int i = 0; i < 60; ++i) {
      std::string record = "N" + std::to_string(1000 + i) + "xxx" + std::to_string(i % 7) + "www" +
                           std::to_string(i % 3) + "z";
      record.resize(kRecordLength, '.');
      std::vector<std::uint8_t> key(256);
      length = kRecordLength;
      if (BtrvCallQuiet(kBtrInsert, block, record.data(), length, key.data(), 0) != kBtrOk) {
        std::abort();
      }
    }
    BtrvCallQuiet(kBtrClose, block, nullptr, length, nullptr, 0);
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<char> file = SoundFile();
  if (file.empty()) std::abort();
  // The input: a length to cut to (two bytes; 0 keeps the whole file), then edits of three bytes
  // each: an offset in the file (two bytes) and the byte to write there.
  std::size_t at = 0;
  if (size >= 2) {
    std::size_t cut = (std::size_t{data[0]} << 8 | data[1]) * 16;
    if (cut != 0 && cut < file.size()) file.resize(cut);
    at = 2;
  }
  for (; at + 3 <= size && !file.empty(); at += 3) {
    std::size_t offset = (std::size_t{data[at]} << 8 | data[at + 1]) % file.size();
    file[offset] = static_cast<char>(data[at + 2]);
  }
  std::string path = ringwald::fuzz::ScratchDirectory() + "/DAMAGED.DAT";
  unlink((path + "-wal").c_str());
  unlink((path + "-shm").c_str());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(file.data(), static_cast<long>(file.size()));
  auto name = NameOf(path);
  PositionBlock block;
  std::uint16_t length = 0;
  if (Checked(BtrvCallQuiet(kBtrOpen, block, nullptr, length, name.data(), 0), "Open") != kBtrOk) {
    return 0;
  }
  std::string label;
  Checked(BtrvReadLabel(block, label), "Read Label");
  std::vector<std::uint8_t> record(kRecordLength + 8);
  std::vector<std::uint8_t> key(256);
  for (int k = 0; k < 4; ++k) {
    int op = kBtrGetFirst;
    for (int n = 0; n < 200; ++n, op = kBtrGetNext) {
      length = static_cast<std::uint16_t>(record.size());
      int s = Checked(BtrvCallQuiet(op, block, record.data(), length, key.data(), k), "Get");
      if (s != kBtrOk) break;
      if (length != kRecordLength) std::abort();
    }
  }
  std::string fresh(kRecordLength, 'q');
  BtrvStampLabel(block, "kind=boxers\n");  // written with the insert, in its transaction
  length = kRecordLength;
  Checked(BtrvCallQuiet(kBtrInsert, block, fresh.data(), length, key.data(), 0), "Insert");
  std::vector<char> value(256, 0);  // key buffers hold 255 bytes: a damaged file's key may be long
  std::memcpy(value.data(), "N1010xxx", 8);
  length = static_cast<std::uint16_t>(record.size());
  if (Checked(BtrvCallQuiet(kBtrGetEqual, block, record.data(), length, value.data(), 0),
              "Get Equal") == kBtrOk) {
    fresh = "N1010xxx9www9z";
    fresh.resize(kRecordLength, '-');
    length = kRecordLength;
    Checked(BtrvCallQuiet(kBtrUpdate, block, fresh.data(), length, key.data(), 0), "Update");
  }
  Checked(BtrvCallQuiet(kBtrClose, block, nullptr, length, nullptr, 0), "Close");
  return 0;
}
