// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terminal program's text tables: lines of tab-separated cells, as the desktop windows keep
// them. On a terminal the columns are padded to their widest cell, so that they line up; piped,
// each line goes out at once as tab-separated cells without blanks at their ends, for `cut` and
// `awk`.

#include <ostream>
#include <string>
#include <vector>

namespace ringwald::cli {

// True when stdout is a terminal.
bool StdoutIsTerminal();

class TextTable {
 public:
  // `aligned`: pad the columns (the lines are kept until print()); otherwise each line is written
  // at once.
  explicit TextTable(std::ostream& out, bool aligned = StdoutIsTerminal());
  void add(const std::string& line);
  // Writes the kept lines, padded; nothing when not aligned. The destructor calls it too.
  void print();
  ~TextTable();
  TextTable(const TextTable&) = delete;
  TextTable& operator=(const TextTable&) = delete;

 private:
  std::ostream& m_out;
  bool m_aligned;
  std::vector<std::vector<std::string>> m_rows;
};

}  // namespace ringwald::cli
