// A second program posting bouts, for the crash and two-writer tests:
//   posting_helper DIR FIRST_DATE COUNT
// posts COUNT bouts (0: until killed) between the two boxers of the stress fixture in division 3
// of the data directory DIR, the first boxer winning every other bout, bout i at FIRST_DATE + i.
// After each bout (both boxers posted) it writes one byte to stdout. Exits 1 at a failed posting.

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "data/boxer_name.h"
#include "data/data_path.h"
#include "data/posting.h"

int main(int argc, char** argv) {
  using namespace ringwald::data;
  namespace records = ringwald::records;
  if (argc != 4) return 2;
  SetProgramDirectory(argv[1]);
  std::time_t first = std::strtoll(argv[2], nullptr, 10);
  long count = std::strtol(argv[3], nullptr, 10);

  records::PostingFacts a;
  a.division = 3;
  a.key = MakeBoxerKey("SMITH", "JOHN", "USA");
  a.historyStem = "SMITH";
  a.opponentKey = MakeBoxerKey("JONES", "ROY", "USA");
  a.scheduledRounds = 10;
  a.stoppageRound = 4;
  records::PostingFacts b = a;
  b.key = a.opponentKey;
  b.historyStem = "JONES";
  b.opponentKey = a.key;

  for (long i = 0; count == 0 || i < count; ++i) {
    bool firstWins = i % 2 == 0;
    a.result = b.result = i % 3 == 0 ? records::BoutResult::Ko : records::BoutResult::Decision;
    a.standing = firstWins ? records::Standing::Won : records::Standing::Lost;
    b.standing = firstWins ? records::Standing::Lost : records::Standing::Won;
    std::time_t when = first + i;
    if (!PostBoutResult(a, when) || !PostBoutResult(b, when)) return 1;
    char done = '.';
    if (::write(STDOUT_FILENO, &done, 1) != 1) return 1;
  }
  return 0;
}
