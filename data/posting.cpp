#include "data/posting.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>

#include "data/boxer_name.h"
#include "data/data_file.h"
#include "data/data_path.h"
#include "data/division_files.h"
#include "data/history_record.h"
#include "data/league_archive.h"
#include "data/ratings_record.h"

namespace ringwald::data {
namespace {

// How far past its date a history record may move to find a free second. Only a boxer posted
// this many times within as many seconds would run out.
constexpr std::uint32_t kMaxDateShift = 1'000'000;

bool IsKnockout(records::BoutResult result) {
  return result == records::BoutResult::Tko || result == records::BoutResult::Ko ||
         result == records::BoutResult::PhysicianTko;
}

// The quotient of two counts rounded once to a float: the extended quotient is close enough to
// the exact one that converting it cannot land on the wrong side of a float's rounding boundary.
float Ratio(std::uint64_t numerator, std::uint64_t denominator) {
  return static_cast<float>(static_cast<long double>(numerator) /
                            static_cast<long double>(denominator));
}

void CountBout(const records::PostingFacts& posting, CareerLine& line) {
  switch (posting.standing) {
    case records::Standing::Won:
      ++line.wins;
      if (IsKnockout(posting.result)) ++line.kos;
      break;
    case records::Standing::Drawn:
      ++line.draws;
      break;
    case records::Standing::Lost:
      ++line.losses;
      break;
  }
  // A percentage whose divisor is 0 keeps the value that was read.
  const std::uint64_t total = std::uint64_t{line.wins} + line.losses + line.draws;
  if (total > 0) line.winPct = Ratio(line.wins, total);
  if (line.wins > 0) line.koPct = Ratio(line.kos, line.wins);
}

// Reports a count of `line` that the bout would take past its field's largest value.
bool HasRoom(const std::string& path, const CareerLine& line,
             const records::PostingFacts& posting) {
  std::string_view full = FullCount(line, posting);
  if (full.empty()) return true;
  std::uint64_t value = full == "wins"     ? line.wins
                        : full == "losses" ? line.losses
                        : full == "draws"  ? line.draws
                                           : line.kos;
  ReportDataFailure(path, kBtrUpdate, kStatusCountFull,
                    "the " + std::string(full) + " of " +
                        SingleSpaced(FormatBoxerName(posting.key)) + " are at their largest, " +
                        std::to_string(value) + ": the bout is not posted");
  return false;
}

// Reads, counts and rewrites the boxer's ratings record inside one transaction, so that no other
// program's posting can come between the read and the write. Returns 1 with the counted line.
int PostRatings(const records::PostingFacts& posting, CareerLine& counted) {
  DataFile file(DataFilePath(posting.division, DataFileKind::RatingsFile), kRatingsRecordLength,
                DivisionFileIdentity(FileKind::Ratings, posting.division));
  if (file.open() != kBtrOk) return 0;
  if (file.beginTransaction() != kBtrOk) return 0;
  char key[kKeyBufferLength] = {};
  std::copy(posting.key.begin(), posting.key.end(), key);
  RatingsRecord record;
  if (file.get(kBtrGetEqual, record.bytes.data(), key, 0) != kBtrOk) {
    file.abortTransaction();
    return 0;
  }
  CareerLine line = ParseCareerLine(record);
  if (!HasRoom(file.path(), line, posting)) {
    file.abortTransaction();
    return 0;
  }
  CountBout(posting, line);
  if (!FormatCareerLine(line, record)) {
    // A kept percentage that does not fit its field: the stored line is damaged.
    ReportDataFailure(file.path(), kBtrUpdate, kBtrIoError);
    file.abortTransaction();
    return 0;
  }
  std::copy(posting.key.begin(), posting.key.end(), key);
  if (file.update(record.bytes.data(), key) != kBtrOk) {
    file.abortTransaction();
    return 0;
  }
  if (file.endTransaction() != kBtrOk) return 0;
  if (file.close() != kBtrOk) return 0;
  counted = line;
  return 1;
}

// Creates the history file unless it exists. Another program may create it at the same moment;
// a file that turns out to exist already is then simply used.
int EnsureHistoryFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return 1;
  return CreateHistoryFileIfMissing(path);
}

int PostHistory(const records::PostingFacts& posting, const CareerLine& counted,
                const std::string& path, std::uint32_t date) {
  if (!EnsureHistoryFile(path)) return 0;
  DataFile file(path, kHistoryRecordLength,
                HistoryIdentity(posting.historyStem, FormatBoxerName(posting.key),
                                std::string(DivisionStem(posting.division))));
  if (file.open() != kBtrOk) return 0;

  HistoryFacts facts;
  facts.opponent = posting.opponentKey;
  facts.resultText = ResultText(posting);
  facts.wins = counted.wins;
  facts.losses = counted.losses;
  facts.draws = counted.draws;
  facts.kos = counted.kos;
  // Two bouts of a boxer posted within one second would share the date key; the later one goes
  // to the next free second, so that every counted bout keeps its history record.
  int status = kBtrDuplicateKey;
  for (std::uint32_t shift = 0; shift <= kMaxDateShift && status == kBtrDuplicateKey; ++shift) {
    if (date > UINT32_MAX - shift) break;
    facts.date = date + shift;
    HistoryRecord record;
    FormatHistoryRecord(facts, record);
    char key[kKeyBufferLength] = {};
    status = file.insertQuiet(record.bytes.data(), key);
  }
  if (status != kBtrOk) {
    ReportDataFailure(path, kBtrInsert, status);
    return 0;
  }
  return file.close() == kBtrOk ? 1 : 0;
}

}  // namespace

std::string ResultText(const records::PostingFacts& posting) {
  if (posting.result == records::BoutResult::Draw) return "<Draw>";
  std::string text = posting.standing == records::Standing::Won ? "<W>" : "<L>";
  switch (posting.result) {
    case records::BoutResult::Ko:
      return text + " KO -" + std::to_string(posting.stoppageRound);
    case records::BoutResult::Tko:
    case records::BoutResult::PhysicianTko:
      return text + " Tko -" + std::to_string(posting.stoppageRound);
    case records::BoutResult::Decision:
    case records::BoutResult::Draw:
      break;
  }
  return text + " Dec. - " + std::to_string(static_cast<int>(posting.scheduledRounds));
}

std::string_view FullCount(const CareerLine& line, const records::PostingFacts& posting) {
  switch (posting.standing) {
    case records::Standing::Won:
      if (line.wins == UINT32_MAX) return "wins";
      if (IsKnockout(posting.result) && line.kos == UINT32_MAX) return "kos";
      return {};
    case records::Standing::Drawn:
      return line.draws == UINT16_MAX ? "draws" : std::string_view{};
    case records::Standing::Lost:
      return line.losses == UINT32_MAX ? "losses" : std::string_view{};
  }
  return {};
}

int CheckRoomToCount(const records::PostingFacts& posting) {
  DataFile file(DataFilePath(posting.division, DataFileKind::RatingsFile), kRatingsRecordLength,
                DivisionFileIdentity(FileKind::Ratings, posting.division), kOpenReadOnly);
  if (file.open() != kBtrOk) return 0;
  char key[kKeyBufferLength] = {};
  std::copy(posting.key.begin(), posting.key.end(), key);
  RatingsRecord record;
  if (file.get(kBtrGetEqual, record.bytes.data(), key, 0) != kBtrOk) return 0;
  return HasRoom(file.path(), ParseCareerLine(record), posting) ? 1 : 0;
}

int PostBoutResult(const records::PostingFacts& posting, std::time_t when) {
  // A bout whose history record could never be written is not counted either: the stem must name
  // a file of the program directory, and the date must fit the ten digits of the date field
  // (1970 to 2106).
  std::optional<std::string> path = HistoryFilePath(posting.historyStem);
  if (!path) {
    ReportDataFailure(
        DataFilePath(0, DataFileKind::DirectoryOnly) + '/' + posting.historyStem + ".REC",
        kBtrCreate, kBtrInvalidFileName);
    return 0;
  }
  if (when < 0 || static_cast<std::uint64_t>(when) > UINT32_MAX) {
    ReportDataFailure(*path, kBtrInsert, kBtrDataBufferLength);
    return 0;
  }
  // A backup or restore of the league waits until the posting is done, and the posting for them.
  LeagueLock lock(DataFilePath(0, DataFileKind::DirectoryOnly), LeagueLock::Mode::Shared);
  if (!CheckRoomToCount(posting)) return 0;
  CareerLine counted;
  if (!PostRatings(posting, counted)) return 0;
  return PostHistory(posting, counted, *path, static_cast<std::uint32_t>(when));
}

}  // namespace ringwald::data
