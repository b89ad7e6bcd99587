// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's string table: every user-visible text is addressed by number. The texts live in
// per-subsystem tables (strings_*.cpp) that together form one table; ids are unique across them.

#include <span>
#include <string_view>

namespace ringwald::resources {

struct StringEntry {
  int id;
  std::string_view text;
};

// The text of string `id`; an empty view when the table has no such id.
std::string_view LoadString(int id);

// True when the table holds `id` (string 449, for example, is present and empty).
bool HasString(int id);

// Every part of the table, for checks that the ids are distinct.
std::span<const std::span<const StringEntry>> AllStringTables();

// Each subsystem's part of the table, defined in its strings_*.cpp.
std::span<const StringEntry> ReportStrings();
std::span<const StringEntry> EngineStrings();
std::span<const StringEntry> DataStrings();
std::span<const StringEntry> AppStrings();
std::span<const StringEntry> UiStrings();
std::span<const StringEntry> ViewsStrings();
std::span<const StringEntry> PrintStrings();

}  // namespace ringwald::resources
