// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the Commentary writes narration: one call per pane line. A sink that discards the
// narration says so, and the Commentary then formats nothing at all.

#include <string_view>

namespace ringwald::engine {

class LineSink {
 public:
  virtual ~LineSink() = default;
  // One narration line, without line terminator.
  virtual void writeLine(std::string_view line) = 0;
  // True when lines are thrown away unread; the Commentary skips formatting them.
  virtual bool discards() const { return false; }
};

// A sink that keeps nothing, for silent bouts (odds, calibration, benchmarks).
class NullLineSink final : public LineSink {
 public:
  void writeLine(std::string_view) override {}
  bool discards() const override { return true; }
};

}  // namespace ringwald::engine
