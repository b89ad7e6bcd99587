// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/text_table.h"

#include <unistd.h>

#include <algorithm>

namespace ringwald::cli {
namespace {

constexpr std::size_t kColumnGap = 2;

// Cells lose their leading and trailing blanks, padded or piped: the window's lines start a
// header with a blank and end some cells with blanks for the window's own layout.
std::string Trimmed(const std::string& cell) {
  const std::size_t begin = cell.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  return cell.substr(begin, cell.find_last_not_of(' ') - begin + 1);
}

// Columns of UTF-8 text: a byte that continues a character takes no column.
std::size_t Width(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

bool StdoutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

TextTable::TextTable(std::ostream& out, bool aligned) : m_out(out), m_aligned(aligned) {}

TextTable::~TextTable() { print(); }

void TextTable::add(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
    cells.push_back(Trimmed(line.substr(start, tab - start)));
  }
  cells.push_back(Trimmed(line.substr(start)));
  if (m_aligned) {
    m_rows.push_back(std::move(cells));
    return;
  }
  // Piped: the cells as they are, tab-separated, without the window's blanks.
  std::string joined;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    if (c > 0) joined += '\t';
    joined += cells[c];
  }
  m_out << joined << '\n';
}

void TextTable::print() {
  std::vector<std::size_t> widths;
  for (const auto& row : m_rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Width(row[c]));
  }
  for (const auto& row : m_rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      if (c + 1 < row.size()) line.append(widths[c] - Width(row[c]) + kColumnGap, ' ');
    }
    line.erase(line.find_last_not_of(' ') + 1);
    m_out << line << '\n';
  }
  m_rows.clear();
}

}  // namespace ringwald::cli
