// SPDX-License-Identifier: GPL-3.0-or-later
// A second program posting bouts, for the crash and two-writer tests:
//   posting_helper DIR FIRST_DATE COUNT [title]
// posts COUNT bouts (12-round title bouts with `title`) (0: until killed) between the two boxers of
// the stress fixture in division 3 of the data directory DIR, the first boxer winning every other
// bout, bout i at FIRST_DATE + i. Before its first bout it opens the league as both programs do
// (finishing what an earlier kill left); after each bout it writes one byte to stdout. Exits 1 at a
// failed posting.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/boxer_name.h"
#include "data/data_path.h"
#include "data/posting.h"

namespace {

// The stress fixture's boxer: his names and a profile whose first token is the history stem.
ringwald::records::BoxerRecord Boxer(const char* last, const char* first, const char* stem) {
  ringwald::records::BoxerRecord record;
  ringwald::records::BoxerKey key = ringwald::data::MakeBoxerKey(last, first, "USA");
  std::copy(key.begin(), key.end(), record.bytes.begin());
  std::string profile = std::string(stem) + " 79 A B C none 0 1 0 X 40 0";
  std::copy(profile.begin(), profile.end(),
            record.bytes.begin() + ringwald::records::kProfileOffset);
  return record;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ringwald::data;
  if (argc != 4 && argc != 5) return 2;
  const bool title = argc == 5 && std::string(argv[4]) == "title";
  League league(argv[1]);
  std::time_t first = std::strtoll(argv[2], nullptr, 10);
  long count = std::strtol(argv[3], nullptr, 10);
  if (!RecoverPendingBouts(league)) return 1;

  FinishedBout bout;
  bout.division = 3;
  bout.scheduledRounds = title ? 12 : 10;
  bout.title = title;
  bout.first = Boxer("SMITH", "JOHN", "SMITH");
  bout.second = Boxer("JONES", "ROY", "JONES");

  for (long i = 0; count == 0 || i < count; ++i) {
    bool ko = i % 3 == 0;
    bout.result = ko ? ringwald::records::BoutResult::Ko : ringwald::records::BoutResult::Decision;
    bout.stoppageRound = ko ? 4 : 0;
    bout.winner = i % 2 == 0 ? BoutWinner::First : BoutWinner::Second;
    bout.seed = static_cast<std::uint16_t>(i);
    if (!PostBout(league, bout, first + i)) return 1;
    char done = '.';
    if (::write(STDOUT_FILENO, &done, 1) != 1) return 1;
  }
  return 0;
}
