// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/boxer_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/boxer_name.h"

namespace ringwald::data {
namespace {

const std::vector<BoxerKey> kKeys = {
    MakeBoxerKey("SMITH", "JOHN", "USA"),  MakeBoxerKey("SMITHSON", "ALAN", "GB"),
    MakeBoxerKey("SMITHERS", "BOB", "GB"), MakeBoxerKey("JONES", "TOM", "WAL"),
    MakeBoxerKey("JONES", "DAVID", "WAL"),
};

TEST(FindBoxerByName, FullNameThenWholeLastNameThenPrefix) {
  struct Case {
    const char* name;
    std::vector<std::size_t> fits;
  };
  const Case cases[] = {
      {"SMITH   JOHN     (USA)", {0}},
      {"smith john (usa)", {0}},  // case and blanks between the names are free
      {"smith", {0}},             // a whole last name wins over the longer ones it begins
      {"smiths", {1}},
      {"SMITHE", {2}},
      {"smi", {0, 1, 2}},
      {"jones", {3, 4}},
      {"JONES   DAVID     (WAL)", {4}},
      {"ali", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindBoxerByName(kKeys, c.name).fits, c.fits) << c.name;
}

TEST(NameFitsBoxer, IsAFitAtAnyLevel) {
  struct Case {
    const char* name;
    std::vector<std::size_t> fits;  // every key the name fits, whatever the precedence
  };
  const Case cases[] = {
      {"smith  john (usa)", {0}},
      {"smith", {0, 1, 2}},  // FindBoxerByName takes only the whole last name
      {"SMITHE", {2}},
      {"jones\tdavid (wal)", {4}},
      {"jones tom", {}},  // no qualifier: neither the shown name nor a last name
      {"ali", {}},
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> fits;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      if (NameFitsBoxer(c.name, kKeys[i])) fits.push_back(i);
    }
    EXPECT_EQ(fits, c.fits) << c.name;
  }
}

TEST(BoxerMatchError, NamesTheDivisionAndTheFits) {
  EXPECT_EQ(BoxerMatchError(6, "ALI", kKeys, FindBoxerByName(kKeys, "ALI")),
            "no boxer of Jr. Welterweight is named 'ALI'");
  EXPECT_EQ(BoxerMatchError(0, "jones", kKeys, FindBoxerByName(kKeys, "jones")),
            "'jones' fits more than one boxer of Heavyweight:\n"
            "  JONES   TOM     (WAL)\n"
            "  JONES   DAVID     (WAL)");
  EXPECT_EQ(BoxerMatchError(0, "smith", kKeys, FindBoxerByName(kKeys, "smith")), "");
  const std::string longName(100000, 'X');
  EXPECT_EQ(
      BoxerMatchError(0, longName, kKeys, FindBoxerByName(kKeys, longName)),
      "no boxer of Heavyweight is named '" + std::string(60, 'X') + "' (cut; 100000 characters)");
  // Control bytes in a typed name never reach the terminal.
  EXPECT_EQ(BoxerMatchError(0, "AL\x1b[2J\xff", kKeys, FindBoxerByName(kKeys, "AL\x1b[2J\xff")),
            "no boxer of Heavyweight is named 'AL\\x1B[2J\\xFF'");
}

}  // namespace
}  // namespace ringwald::data
