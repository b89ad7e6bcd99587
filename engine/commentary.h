// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the events of a bout into narration lines: a message of the string table formatted
// with boxers' names and numbers ("%s", "%d"), written to the sink in the order the events
// happen. Every operation returns 1 when the line was written and 0 when it was suppressed
// because the pane-overflow flag is set. A sink that discards gets nothing formatted.

#include <cstddef>
#include <span>
#include <string_view>

#include "engine/boxer.h"
#include "engine/line_sink.h"
#include "resources/error_report.h"

namespace ringwald::engine {

// Longest formatted line, before its line break.
inline constexpr std::size_t kMaxLineLength = 255;

// One argument of a line: a name for "%s" or a number for "%d", taken in turn.
struct LineArgument {
  std::string_view text;
  int number = 0;
};

// Formats `format` with "%s", "%d" and "%%" from `args` in turn into `out`, at most
// kMaxLineLength characters; returns the length. A directive with no argument left formats as
// empty text or 0; any other directive is copied as it stands.
std::size_t FormatLine(std::string_view format, std::span<const LineArgument> args, char* out);

class Commentary {
 public:
  explicit Commentary(LineSink& sink) : m_sink(sink), m_discards(sink.discards()) {}

  // Each says one line of the string table's text `id` with its arguments; true when the line
  // was written, false when the pane-overflow flag suppressed it. A discarding sink only reads
  // the flag; the arguments are packed out of line, so the many callers keep no argument arrays
  // on their stacks.
  bool say(int id) { return m_discards ? !resources::IsPaneOverflow() : formatAndWrite(id, {}); }
  bool sayNumber(int id, int number) {
    return m_discards ? !resources::IsPaneOverflow() : writeNumber(id, number);
  }
  bool sayName(int id, const Boxer& boxer) {
    return m_discards ? !resources::IsPaneOverflow() : writeText(id, boxer.fullName());
  }
  bool sayNameNumber(int id, const Boxer& boxer, int number) {
    return m_discards ? !resources::IsPaneOverflow()
                      : writeTextNumber(id, boxer.fullName(), number);
  }
  bool sayTwoNames(int id, const Boxer& a, const Boxer& b) {
    return sayTwoTexts(id, a.fullName(), b.fullName());
  }
  bool sayTwoTexts(int id, std::string_view a, std::string_view b) {
    return m_discards ? !resources::IsPaneOverflow() : writeTwoTexts(id, a, b);
  }
  // True when the sink throws the lines away: what is only narrated need not be worked out.
  bool discards() const { return m_discards; }

 private:
  [[gnu::noinline]] bool writeNumber(int id, int number);
  [[gnu::noinline]] bool writeText(int id, std::string_view text);
  [[gnu::noinline]] bool writeTextNumber(int id, std::string_view text, int number);
  [[gnu::noinline]] bool writeTwoTexts(int id, std::string_view a, std::string_view b);
  bool formatAndWrite(int id, std::span<const LineArgument> args);

  LineSink& m_sink;
  bool m_discards;
};

}  // namespace ringwald::engine
