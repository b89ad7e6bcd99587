// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing the numbers of stored record text. Reading works the way the records were
// always read, as C's scanf does in the "C" locale: each value skips leading blanks, a value that
// cannot be read stops the reading, and the text ends at its first NUL byte. Nothing here depends
// on the process locale, so a desktop session in a locale with a decimal comma reads and writes
// the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ringwald::data {

class TextScanner {
 public:
  // Reads `text` up to its first NUL byte.
  explicit TextScanner(std::string_view text);

  // Each returns false, leaving `value` and every later read alone, once a value failed.
  // Unsigned fields take a sign as %u does ("-5" is the two's complement of 5), and keep the low
  // bits of a value past their range (saturated at 64 bits first).
  bool readUnsigned32(std::uint32_t& value);
  bool readUnsigned16(std::uint16_t& value);
  bool readSigned64(std::int64_t& value);
  bool readFloat(float& value);

 private:
  bool readInteger(std::uint64_t& magnitude, bool& negative);
  void skipBlanks();

  std::string_view m_text;
  std::size_t m_pos = 0;
  bool m_failed = false;
};

// "%W.3f" of a value: three decimals, a '.' whatever the locale, right-aligned in `width`.
std::string FormatFixed3(float value, int width);

}  // namespace ringwald::data
