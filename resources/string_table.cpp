// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/string_table.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ringwald::resources {
namespace {

// A new part must be added to this list, and the array size raised, before its strings can be
// found.
const std::array<std::span<const StringEntry>, 7>& Tables() {
  static const std::array<std::span<const StringEntry>, 7> tables = {
      ReportStrings(), EngineStrings(), DataStrings(), AppStrings(),
      UiStrings(),     ViewsStrings(),  PrintStrings()};
  return tables;
}

// One sorted index over all parts, built once; lookups are a binary search.
const std::vector<StringEntry>& Index() {
  static const std::vector<StringEntry> index = [] {
    std::vector<StringEntry> all;
    for (auto table : Tables()) all.insert(all.end(), table.begin(), table.end());
    // The binary search in Find depends on this order. Being stable, the sort would leave the
    // earlier part's entry first if two shared an id.
    std::stable_sort(all.begin(), all.end(),
                     [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
    return all;
  }();
  return index;
}

const StringEntry* Find(int id) {
  const auto& index = Index();
  auto it = std::lower_bound(index.begin(), index.end(), id,
                             [](const StringEntry& e, int key) { return e.id < key; });
  return (it != index.end() && it->id == id) ? &*it : nullptr;
}

}  // namespace

std::string_view LoadString(int id) {
  const StringEntry* entry = Find(id);
  // A missing id and an empty text look alike here; HasString tells them apart.
  return entry ? entry->text : std::string_view{};
}

bool HasString(int id) { return Find(id) != nullptr; }

std::span<const std::span<const StringEntry>> AllStringTables() { return Tables(); }

}  // namespace ringwald::resources
