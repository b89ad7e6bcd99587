// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/text_scan.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace ringwald::data {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

TextScanner::TextScanner(std::string_view text) : m_text(text) {
  std::size_t nul = m_text.find('\0');
  if (nul != std::string_view::npos) m_text = m_text.substr(0, nul);
}

void TextScanner::skipBlanks() {
  while (m_pos < m_text.size() && IsBlank(m_text[m_pos])) ++m_pos;
}

bool TextScanner::readInteger(std::uint64_t& magnitude, bool& negative) {
  if (m_failed) return false;
  skipBlanks();
  std::size_t p = m_pos;
  negative = false;
  if (p < m_text.size() && (m_text[p] == '+' || m_text[p] == '-')) negative = m_text[p++] == '-';
  if (p >= m_text.size() || !IsDigit(m_text[p])) {
    m_failed = true;
    return false;
  }
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  magnitude = 0;
  for (; p < m_text.size() && IsDigit(m_text[p]); ++p) {
    auto digit = static_cast<std::uint64_t>(m_text[p] - '0');
    // Compares before multiplying, so nothing wraps: 18446744073709551615 is still read exactly,
    // and one more digit pins the magnitude at kMax. The loop goes on to consume the remaining
    // digits, so the next read starts after the whole number.
    magnitude = magnitude > (kMax - digit) / 10 ? kMax : magnitude * 10 + digit;
  }
  m_pos = p;
  return true;
}

bool TextScanner::readUnsigned32(std::uint32_t& value) {
  std::uint64_t magnitude = 0;
  bool negative = false;
  if (!readInteger(magnitude, negative)) return false;
  // The sign is applied in 64 bits before the cut to 32: "-5" gives 4294967291, and a saturated
  // negative gives 1.
  value = static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude);
  return true;
}

bool TextScanner::readUnsigned16(std::uint16_t& value) {
  std::uint32_t v = 0;
  if (!readUnsigned32(v)) return false;
  // Keeps the low 16 bits: "65537" gives 1 and "-5" gives 65531.
  value = static_cast<std::uint16_t>(v);
  return true;
}

bool TextScanner::readSigned64(std::int64_t& value) {
  std::uint64_t magnitude = 0;
  bool negative = false;
  if (!readInteger(magnitude, negative)) return false;
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    // A magnitude of 2^63 also takes this branch and gives the exact minimum, since it could not
    // be held as a positive int64 and then negated.
    value = magnitude > kMax ? std::numeric_limits<std::int64_t>::min()
                             : -static_cast<std::int64_t>(magnitude);
  } else {
    value = magnitude > kMax ? std::numeric_limits<std::int64_t>::max()
                             : static_cast<std::int64_t>(magnitude);
  }
  return true;
}

bool TextScanner::readFloat(float& value) {
  if (m_failed) return false;
  skipBlanks();
  std::size_t p = m_pos;
  bool negative = false;
  if (p < m_text.size() && (m_text[p] == '+' || m_text[p] == '-')) negative = m_text[p++] == '-';
  // A sign is taken here, so the number proper must not bring another one.
  if (p < m_text.size() && (m_text[p] == '+' || m_text[p] == '-')) {
    m_failed = true;
    return false;
  }
  float v = 0.0f;
  const char* first = m_text.data() + p;
  const char* last = m_text.data() + m_text.size();
  // from_chars skips no blanks and accepts no '+', hence the steps above. A number outside float's
  // range comes back as an error and fails the read.
  auto [ptr, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || ptr == first) {
    m_failed = true;
    return false;
  }
  m_pos = static_cast<std::size_t>(ptr - m_text.data());
  value = negative ? -v : v;
  return true;
}

std::string FormatFixed3(float value, int width) {
  char buffer[400];  // room for the largest double in fixed notation
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                 std::chars_format::fixed, 3);
  std::string text = ec == std::errc() ? std::string(buffer, ptr) : std::string("?");
  // Pads only: 1.5 at width 8 becomes three blanks and "1.500", while text wider than `width` is
  // kept whole.
  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

}  // namespace ringwald::data
