// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the terminal program's long commands: a progress bar on stderr, drawn only when stderr is
// a terminal (a script that pipes it sees nothing), and Ctrl+C turned into a request to stop
// between two units of work.

#include <cstdint>
#include <string>

namespace ringwald::cli {

class ProgressBar {
 public:
  // `what` names the units ("bouts"); the bar is drawn when stderr is a terminal. Once the work
  // has run a second, the bar says about how long the rest takes at the pace so far.
  ProgressBar(std::string label, std::string what, std::uint64_t total);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Redraws at most ten times a second, and at the end.
  void update(std::uint64_t done);
  // Ends the bar's line (the destructor does too).
  void finish();
  // Takes the bar off its line, for a line of output in its place; the next update draws it again.
  void clear();

 private:
  std::string m_label;
  std::string m_what;
  std::uint64_t m_total;
  bool m_drawn = false;
  bool m_active;
  long long m_lastDrawMs = -1;
  long long m_startMs;
};

// While one lives, SIGINT and SIGTERM only set a flag that StopRequested() reads; the handlers
// before it come back when it goes.
class StopOnInterrupt {
 public:
  StopOnInterrupt();
  ~StopOnInterrupt();
  StopOnInterrupt(const StopOnInterrupt&) = delete;
  StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;
  static bool StopRequested();
  // The status of a program stopped by the signal that was caught: 130 for SIGINT, 143 for
  // SIGTERM, as a shell reports a program the signal ended.
  static int ExitStatus();
};

// A count with thousands separators: 49,995,000.
std::string Grouped(std::uint64_t n);

// A time as a clock shows a duration: "0:07", "12:30", "1:02:03".
std::string ShownDuration(long long seconds);

}  // namespace ringwald::cli
