// SPDX-License-Identifier: GPL-3.0-or-later
// Any file definition given to Create: refused with a status or made into a file that opens,
// takes a record of its length and walks every key it claims.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/btrieve.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace ringwald::data;
using ringwald::fuzz::Checked;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 2048) return 0;
  std::string path = ringwald::fuzz::ScratchDirectory() + "/SPEC.DAT";
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  std::vector<std::uint8_t> definition(data, data + size);
  PositionBlock block;
  auto length = static_cast<std::uint16_t>(definition.size());
  int status =
      Checked(BtrvCallQuiet(kBtrCreate, block, definition.empty() ? nullptr : definition.data(),
                            length, name.data(), 0),
              "Create");
  if (status != kBtrOk) return 0;

  FileLayout layout;
  if (ParseFileDefinition(data, size, layout) != kBtrOk)
    std::abort();  // Create took what Parse refuses
  std::uint16_t unused = 0;
  if (Checked(BtrvCallQuiet(kBtrOpen, block, nullptr, unused, name.data(), 0), "Open") != kBtrOk) {
    std::abort();  // a file just created must open
  }
  std::vector<std::uint8_t> record(layout.recordLength);
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(i * 7);
  std::vector<std::uint8_t> key(kMaxKeyLength + 1);
  length = layout.recordLength;
  if (Checked(BtrvCallQuiet(kBtrInsert, block, record.data(), length, key.data(), 0), "Insert") !=
      kBtrOk) {
    std::abort();
  }
  for (std::size_t k = 0; k < layout.keys.size(); ++k) {
    length = layout.recordLength;
    int s = Checked(
        BtrvCallQuiet(kBtrGetFirst, block, record.data(), length, key.data(), static_cast<int>(k)),
        "Get First");
    // The one record is found along every key but one whose value is null.
    if (s != kBtrOk && !(s == kBtrEndOfFile && layout.keys[k].nullable)) std::abort();
  }
  Checked(BtrvCallQuiet(kBtrClose, block, nullptr, unused, nullptr, 0), "Close");
  return 0;
}
