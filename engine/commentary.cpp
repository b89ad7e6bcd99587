// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/commentary.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "resources/error_report.h"
#include "resources/string_table.h"

namespace ringwald::engine {
namespace {

class LineBuilder {
 public:
  explicit LineBuilder(char* out) : m_out(out) {}
  void append(std::string_view text) {
    // A text that does not fit is cut to the room left; once the line is full, n is 0 and further
    // appends do nothing.
    std::size_t n = std::min(text.size(), kMaxLineLength - m_length);
    std::memcpy(m_out + m_length, text.data(), n);
    m_length += n;
  }
  void append(char c) {
    if (m_length < kMaxLineLength) m_out[m_length++] = c;
  }
  void appendNumber(int number) {
    std::array<char, 12> digits{};
    std::size_t n = 0;
    // Widened first because negating the lowest int would overflow. Digits come out last first, so
    // -40 is stored as 0, 4 and written back in reverse after the sign.
    long long value = number;
    bool negative = value < 0;
    if (negative) value = -value;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    if (negative) append('-');
    while (n > 0) append(digits[--n]);
  }
  std::size_t length() const { return m_length; }

 private:
  char* m_out;
  std::size_t m_length = 0;
};

}  // namespace

std::size_t FormatLine(std::string_view format, std::span<const LineArgument> args, char* out) {
  LineBuilder line(out);
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      line.append(c);
      continue;
    }
    char directive = format[i + 1];
    if (directive == 's') {
      if (next < args.size()) line.append(args[next].text);
      ++next;
      ++i;
    } else if (directive == 'd') {
      line.appendNumber(next < args.size() ? args[next].number : 0);
      ++next;
      ++i;
    } else if (directive == '%') {
      line.append('%');
      ++i;
    } else {
      // Only the percent sign is copied here; the character after it goes through the next turn of
      // the loop as ordinary text.
      line.append(c);
    }
  }
  return line.length();
}

bool Commentary::writeNumber(int id, int number) {
  const LineArgument args[] = {{{}, number}};
  return formatAndWrite(id, args);
}

bool Commentary::writeText(int id, std::string_view text) {
  const LineArgument args[] = {{text, 0}};
  return formatAndWrite(id, args);
}

bool Commentary::writeTextNumber(int id, std::string_view text, int number) {
  const LineArgument args[] = {{text, 0}, {{}, number}};
  return formatAndWrite(id, args);
}

bool Commentary::writeTwoTexts(int id, std::string_view a, std::string_view b) {
  const LineArgument args[] = {{a, 0}, {b, 0}};
  return formatAndWrite(id, args);
}

bool Commentary::formatAndWrite(int id, std::span<const LineArgument> args) {
  // The flag is read as each line is written, so narration stops at once when a pane fills.
  std::array<char, kMaxLineLength + 1> buffer;
  std::size_t length = FormatLine(resources::LoadString(id), args, buffer.data());
  if (resources::IsPaneOverflow()) return false;
  // The view points into this call's stack buffer, so a sink that needs the text later must copy
  // it.
  m_sink.writeLine(std::string_view(buffer.data(), length));
  return true;
}

}  // namespace ringwald::engine
