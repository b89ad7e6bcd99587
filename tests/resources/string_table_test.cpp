// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/string_table.h"

#include <gtest/gtest.h>

#include <map>

namespace ringwald::resources {
namespace {

TEST(StringTable, IdsAreDistinctAcrossAllParts) {
  std::map<int, int> seen;
  for (auto table : AllStringTables()) {
    for (const auto& entry : table) {
      if (entry.id == 0) continue;  // an empty part's placeholder
      // A second sighting raises the count to 2, so the failure names the id.
      EXPECT_EQ(++seen[entry.id], 1) << "string " << entry.id << " is defined twice";
    }
  }
}

TEST(StringTable, MissingIdLoadsEmpty) {
  EXPECT_FALSE(HasString(-7));
  EXPECT_EQ(LoadString(-7), "");
  EXPECT_EQ(LoadString(265), "Ringwald Error");
}

}  // namespace
}  // namespace ringwald::resources
