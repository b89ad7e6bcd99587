// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/bout_log.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/btrieve.h"
#include "data/data_file.h"
#include "data/data_path.h"
#include "data/file_definition.h"
#include "data/league.h"

namespace ringwald::data {
namespace {

using records::kBoxerKeyLength;

constexpr std::uint16_t kPageSize = 4096;

constexpr std::size_t kNumberOffset = 0;
constexpr std::size_t kStateOffset = 10;
constexpr std::size_t kPostedOffset = 11;
constexpr std::size_t kDivisionOffset = 21;
constexpr std::size_t kRoundsOffset = 23;
constexpr std::size_t kSeedOffset = 25;
constexpr std::size_t kResultOffset = 30;
constexpr std::size_t kWinnerOffset = 31;
constexpr std::size_t kStoppageOffset = 32;
constexpr std::size_t kFirstKeyOffset = 34;
constexpr std::size_t kFirstDateOffset = 77;
constexpr std::size_t kSecondKeyOffset = 87;
constexpr std::size_t kSecondDateOffset = 130;
constexpr std::size_t kLinesOffset = 140;  // eight career lines of 94 bytes
constexpr std::size_t kFirstRecordOffset = 892;
constexpr std::size_t kSecondRecordOffset = 1514;
constexpr std::size_t kVersionOffset = 2136;
constexpr std::size_t kKindOffset = 2138;
constexpr std::size_t kTitleOffset = 2139;
constexpr std::size_t kSideKeyLength = kBoxerKeyLength + 10;
constexpr std::uint32_t kLayoutVersion = 2;
// What a version 1 record gets when its log is upgraded: version 2, a bout, no title mark.
constexpr char kVersion1Tail[] = " 2B ";

static_assert(kLinesOffset + 8 * std::tuple_size_v<CareerText> == kFirstRecordOffset);
static_assert(kSecondRecordOffset + records::kBoxerRecordLength == kBoutLogVersion1Length);
static_assert(kVersionOffset == kBoutLogVersion1Length);
static_assert(sizeof kVersion1Tail - 1 == kBoutLogRecordLength - kBoutLogVersion1Length);

// Pads on the left: 7 in a width of 5 becomes four spaces and the digit. The value must have no
// more digits than the width, since exactly that many bytes are copied, without the terminating
// null. Ten digits hold any 32-bit value.
void PutNumber(BoutLogRecord& record, std::size_t offset, std::size_t width, std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%*u", static_cast<int>(width), value);
  std::memcpy(record.bytes.data() + offset, text, width);
}

// A right-aligned decimal number filling its field exactly.
bool GetNumber(const BoutLogRecord& record, std::size_t offset, std::size_t width,
               std::uint32_t& value) {
  std::string_view field(record.bytes.data() + offset, width);
  std::size_t begin = field.find_first_not_of(' ');
  // A blank field counts as damage, not as zero.
  if (begin == std::string_view::npos) return false;
  auto [end, ec] = std::from_chars(field.data() + begin, field.data() + width, value);
  // The digits must reach the field's end: "12 " stops at the space and is refused, as is a number
  // too large for 32 bits.
  return ec == std::errc() && end == field.data() + width;
}

// Career line i of the eight a record holds: the first boxer's before and after the bout, the
// second's, then the first's and the second's at the start and the end of the undo.
template <class Entry>
auto Lines(Entry& e, std::size_t i) -> decltype(&e.sides[0].before) {
  auto& side = e.sides[(i % 4) / 2];
  const bool end = i % 2 == 1;
  if (i < 4) return end ? &side.after : &side.before;
  return end ? &side.undoTo : &side.undoFrom;
}

bool IsState(char c) { return c == 'P' || c == 'D' || c == 'R' || c == 'U' || c == 'X'; }

// Opens the log of the league for reading: Found when it is open, Missing when the league has
// none; fails (reported) when it cannot be opened.
Result<LogLookup> OpenLog(DataFile& log) {
  if (::access(log.path().c_str(), F_OK) != 0) return LogLookup::Missing;
  if (log.open() != kBtrOk) return log.failure();
  return LogLookup::Found;
}

Status Damaged(const std::string& path, const std::string& why) {
  Status failure = ReportDataFailure(path, kBtrGetEqual, kBtrIoError);
  return failure.withProblem(why);
}

// A reader of the log that takes records of both layouts.
class LogReader {
 public:
  explicit LogReader(const League& league)
      : m_file(league.boutLogPath(), kBoutLogRecordLength, std::nullopt, kOpenReadOnly) {
    m_file.acceptShorterRecords(kBoutLogVersion1Length);
  }
  DataFile& file() { return m_file; }
  // Get or its quiet form into `record`, with the record's length.
  int get(int operation, BoutLogRecord& record, char* key, int keyNumber, bool quiet = false) {
    record.bytes.fill(' ');
    const int status = quiet ? m_file.getQuiet(operation, record.bytes.data(), key, keyNumber)
                             : m_file.get(operation, record.bytes.data(), key, keyNumber);
    record.length = m_file.lastLength();
    if (record.length < kBoutLogRecordLength) {
      std::fill(record.bytes.begin() + static_cast<std::ptrdiff_t>(record.length),
                record.bytes.end(), ' ');
    }
    return status;
  }

 private:
  DataFile m_file;
};

// Reads the record just fetched into `entry`, reporting damage.
Status Take(LogReader& log, const BoutLogRecord& record, LoggedBout& entry) {
  std::string why;
  if (!ParseBoutLogRecord(record, entry, &why)) return Damaged(log.file().path(), why);
  return {};
}

using Span = std::pair<std::uint16_t, std::uint16_t>;
constexpr Span kDivisionSpan{kDivisionOffset, 2};
constexpr Span kFirstKeySpan{kFirstKeyOffset, kBoxerKeyLength};
constexpr Span kSecondKeySpan{kSecondKeyOffset, kBoxerKeyLength};
// The kind and the title mark together: "BT" a title bout, "V " a vacating.
constexpr Span kTitleSpan{kKindOffset, 2};
constexpr Span kIndexedSpans[] = {kDivisionSpan, kFirstKeySpan, kSecondKeySpan, kTitleSpan};

// Calls `each` with every entry whose bytes at one of `spans` are `value`, in log order, when the
// log has the indexes of those spans: Found. Missing when it lacks one of them (or the league has
// no log), and nothing was read; Missing too, when `unlessMost` and those entries are more than
// half of the log, as one walk of the whole log then costs less than reaching them through the
// index.
Result<LogLookup> ListIndexed(const League& league, const std::vector<Span>& spans,
                              std::string_view value,
                              const std::function<bool(const LoggedBout&)>& each,
                              bool unlessMost = false) {
  std::string path = league.boutLogPath();
  if (::access(path.c_str(), F_OK) != 0) return LogLookup::Missing;
  PositionBlock position;
  std::uint16_t length = 0;
  int status = BtrvCallQuiet(kBtrOpen, position, nullptr, length, path.data(), kOpenReadOnly);
  if (status != kBtrOk) return LogLookup::Missing;  // the whole read reports why
  bool indexed = true;
  for (const Span& span : spans) {
    bool exists = false;
    status = BtrvHasByteIndex(position, span.first, span.second, exists);
    indexed = indexed && status == kBtrOk && exists;
  }
  if (indexed && unlessMost) {
    std::int64_t matching = 0;
    BoutLogRecord record;
    RecordKey key;
    std::uint16_t size = kBoutLogRecordLength;
    std::uint32_t last = 0;
    indexed =
        BtrvCountMatching(position, spans, value, matching) == kBtrOk &&
        BtrvCallQuiet(kBtrGetLast, position, record.bytes.data(), size, key.data(), 0) == kBtrOk &&
        GetNumber(record, kNumberOffset, 10, last) && matching * 2 <= last;
  }
  Status failure;
  if (indexed && !each) {
    status = kBtrOk;
  } else if (indexed) {
    status = BtrvListMatching(position, spans, value, [&](const char* bytes, std::size_t size) {
      BoutLogRecord record;
      if (size != kBoutLogRecordLength) {
        failure = Damaged(path, "a record of " + std::to_string(size) + " bytes");
        return false;
      }
      std::copy_n(bytes, size, record.bytes.begin());
      LoggedBout entry;
      std::string why;
      if (!ParseBoutLogRecord(record, entry, &why)) {
        failure = Damaged(path, why);
        return false;
      }
      return each(entry);
    });
  }
  BtrvCallQuiet(kBtrClose, position, nullptr, length, path.data(), 0);
  if (!indexed) return LogLookup::Missing;
  if (!failure) return failure;
  if (status != kBtrOk) return ReportDataFailure(path, kBtrGetNext, status);
  return LogLookup::Found;
}

}  // namespace

void FormatBoutLogRecord(const LoggedBout& entry, BoutLogRecord& record) {
  record.bytes.fill(' ');
  record.length = kBoutLogRecordLength;
  const FinishedBout& b = entry.bout;
  PutNumber(record, kNumberOffset, 10, entry.number);
  record.bytes[kStateOffset] = static_cast<char>(entry.state);
  PutNumber(record, kPostedOffset, 10, entry.posted);
  PutNumber(record, kDivisionOffset, 2, static_cast<std::uint32_t>(b.division));
  PutNumber(record, kVersionOffset, 2, kLayoutVersion);
  record.bytes[kKindOffset] = static_cast<char>(entry.kind);
  if (entry.kind == EntryKind::Vacated) return;
  record.bytes[kTitleOffset] = b.title ? 'T' : ' ';
  PutNumber(record, kRoundsOffset, 2, b.scheduledRounds);
  PutNumber(record, kSeedOffset, 5, b.seed);
  record.bytes[kResultOffset] = static_cast<char>('0' + static_cast<int>(b.result));
  record.bytes[kWinnerOffset] = static_cast<char>('0' + static_cast<int>(b.winner));
  PutNumber(record, kStoppageOffset, 2, b.stoppageRound);
  std::copy_n(b.first.bytes.begin(), kBoxerKeyLength, record.bytes.begin() + kFirstKeyOffset);
  PutNumber(record, kFirstDateOffset, 10, entry.sides[0].date);
  std::copy_n(b.second.bytes.begin(), kBoxerKeyLength, record.bytes.begin() + kSecondKeyOffset);
  PutNumber(record, kSecondDateOffset, 10, entry.sides[1].date);
  for (std::size_t i = 0; i < 8; ++i) {
    const CareerText& line = *Lines(entry, i);
    std::copy(line.begin(), line.end(), record.bytes.begin() + kLinesOffset + i * line.size());
  }
  std::copy(b.first.bytes.begin(), b.first.bytes.end(), record.bytes.begin() + kFirstRecordOffset);
  std::copy(b.second.bytes.begin(), b.second.bytes.end(),
            record.bytes.begin() + kSecondRecordOffset);
}

bool ParseBoutLogRecord(const BoutLogRecord& record, LoggedBout& entry, std::string* why) {
  auto fail = [&](const char* field) {
    if (why) {
      std::string number(record.bytes.data(), 10);
      number.erase(0, number.find_first_not_of(' '));
      *why = "bout " + number + ": the " + field + " field is damaged";
    }
    return false;
  };
  LoggedBout e;
  FinishedBout& b = e.bout;
  std::uint32_t value = 0;
  if (!GetNumber(record, kNumberOffset, 10, e.number) || e.number == 0) return fail("number");
  if (!IsState(record.bytes[kStateOffset])) return fail("state");
  e.state = static_cast<BoutState>(record.bytes[kStateOffset]);
  if (!GetNumber(record, kPostedOffset, 10, e.posted)) return fail("posting time");
  if (!GetNumber(record, kDivisionOffset, 2, value) || value >= kDivisionCount) {
    return fail("division");
  }
  b.division = static_cast<int>(value);
  if (record.length == kBoutLogRecordLength) {
    if (!GetNumber(record, kVersionOffset, 2, value) || value != kLayoutVersion) {
      return fail("layout version");
    }
    const char kind = record.bytes[kKindOffset];
    if (kind != 'B' && kind != 'V') return fail("kind");
    e.kind = static_cast<EntryKind>(kind);
    const char title = record.bytes[kTitleOffset];
    if (title != 'T' && title != ' ') return fail("title mark");
    if (e.kind == EntryKind::Vacated) {
      if (title != ' ' || (e.state != BoutState::Posted && e.state != BoutState::Undone)) {
        return fail(title != ' ' ? "title mark" : "state");
      }
      entry = e;
      return true;
    }
    b.title = title == 'T';
  } else if (record.length != kBoutLogVersion1Length) {
    return fail("length");
  }
  if (!GetNumber(record, kRoundsOffset, 2, value) || value < 1 || value > 15) {
    return fail("rounds");
  }
  b.scheduledRounds = static_cast<std::uint16_t>(value);
  if (!GetNumber(record, kSeedOffset, 5, value) || value > 0xFFFF) return fail("seed");
  b.seed = static_cast<std::uint16_t>(value);
  char result = record.bytes[kResultOffset];
  if (result < '0' || result > '4') return fail("result");
  b.result = static_cast<records::BoutResult>(result - '0');
  char winner = record.bytes[kWinnerOffset];
  if (winner < '0' || winner > '2' ||
      ((winner == '0') != (b.result == records::BoutResult::Draw))) {
    return fail("winner");
  }
  b.winner = static_cast<BoutWinner>(winner - '0');
  if (!GetNumber(record, kStoppageOffset, 2, value) || value > b.scheduledRounds) {
    return fail("stoppage round");
  }
  b.stoppageRound = static_cast<std::uint16_t>(value);
  if (!GetNumber(record, kFirstDateOffset, 10, e.sides[0].date)) return fail("first history date");
  if (!GetNumber(record, kSecondDateOffset, 10, e.sides[1].date))
    return fail("second history date");
  for (std::size_t i = 0; i < 8; ++i) {
    CareerText& line = *Lines(e, i);
    std::copy_n(record.bytes.begin() + kLinesOffset + i * line.size(), line.size(), line.begin());
  }
  std::copy_n(record.bytes.begin() + kFirstRecordOffset, records::kBoxerRecordLength,
              b.first.bytes.begin());
  std::copy_n(record.bytes.begin() + kSecondRecordOffset, records::kBoxerRecordLength,
              b.second.bytes.begin());
  if (!std::equal(b.first.bytes.begin(), b.first.bytes.begin() + kBoxerKeyLength,
                  record.bytes.begin() + kFirstKeyOffset) ||
      !std::equal(b.second.bytes.begin(), b.second.bytes.begin() + kBoxerKeyLength,
                  record.bytes.begin() + kSecondKeyOffset)) {
    return fail("boxer key");
  }
  entry = e;
  return true;
}

Status CreateBoutLogIfMissing(const League& league, bool quiet) {
  const std::string path = league.boutLogPath();
  if (::access(path.c_str(), F_OK) == 0) return {};
  auto key = [](std::uint16_t position, std::size_t length, std::uint16_t flags) {
    SegmentDefinition segment;
    segment.position = position;
    segment.length = static_cast<std::uint16_t>(length);
    segment.flags = flags;
    return segment;
  };
  const SegmentDefinition keys[] = {
      key(kNumberOffset + 1, 10, 0),
      key(kFirstKeyOffset + 1, kSideKeyLength, kKeyDuplicates),
      key(kSecondKeyOffset + 1, kSideKeyLength, kKeyDuplicates),
      key(kStateOffset + 1, 1, kKeyDuplicates | kKeyModifiable),
  };
  std::vector<std::uint8_t> definition = MakeFileDefinition(kBoutLogRecordLength, kPageSize, keys);
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  auto length = static_cast<std::uint16_t>(definition.size());
  PositionBlock position;
  int status =
      BtrvCallQuiet(kBtrCreate, position, definition.data(), length, name.data(), kCreateNoReplace);
  if (status == kBtrOk || status == kBtrFileExists) return {};
  if (quiet) return Status::RecordManager(path, kBtrCreate, status);
  return ReportDataFailure(path, kBtrCreate, status);
}

Status UpgradeBoutLog(const League& league) {
  std::string path = league.boutLogPath();
  PositionBlock position;
  std::uint16_t length = 0;
  int status = BtrvCallQuiet(kBtrOpen, position, nullptr, length, path.data(), kOpenNormal);
  if (status == kBtrOk) {
    status = BtrvExtendRecords(position, kBoutLogVersion1Length, kVersion1Tail);
    // The indexes that let one division's entries, one boxer's bouts or the entries that decide
    // the titles be read alone. A crash before they are all made leaves a log that is read whole
    // until its next write.
    for (const Span& span : kIndexedSpans) {
      if (status == kBtrOk) status = BtrvAddByteIndex(position, span.first, span.second);
    }
    BtrvCallQuiet(kBtrClose, position, nullptr, length, path.data(), 0);
  }
  if (status == kBtrOk) return {};
  return ReportDataFailure(path, status == kBtrRecordLength ? kBtrOpen : kBtrUpdate, status);
}

Status ListLogEntries(const League& league, const std::function<bool(const LoggedBout&)>& each) {
  LogReader log(league);
  const Result<LogLookup> opened = OpenLog(log.file());
  if (!opened) return opened.status();
  if (*opened == LogLookup::Missing) return {};
  BoutLogRecord record;
  RecordKey key;
  int status = log.get(kBtrGetFirst, record, key.data(), 0);
  for (; status == kBtrOk; status = log.get(kBtrGetNext, record, key.data(), 0)) {
    LoggedBout entry;
    if (Status taken = Take(log, record, entry); !taken) return taken;
    if (!each(entry)) return {};
  }
  if (status != kBtrEndOfFile) return log.file().failure();
  return {};
}

Status ListBouts(const League& league, const std::function<bool(const LoggedBout&)>& each) {
  return ListLogEntries(league, [&](const LoggedBout& entry) {
    return entry.kind != EntryKind::Bout || each(entry);
  });
}

Result<LogLookup> ReadBout(const League& league, std::uint32_t number, LoggedBout& entry) {
  LogReader log(league);
  const Result<LogLookup> opened = OpenLog(log.file());
  if (!opened || *opened != LogLookup::Found) return opened;
  BoutLogRecord record;
  RecordKey key = RecordKey::LogNumber(number);
  int status = log.get(kBtrGetEqual, record, key.data(), 0, true);
  if (status == kBtrKeyNotFound) return LogLookup::Missing;
  if (status != kBtrOk) return ReportDataFailure(log.file().path(), kBtrGetEqual, status);
  if (Status taken = Take(log, record, entry); !taken) return taken;
  return LogLookup::Found;
}

namespace {

// The bout whose history record of `boxer` is dated `date`, read from the open log.
Result<LogLookup> FindInLog(LogReader& log, const records::BoxerKey& boxer, std::uint32_t date,
                            LoggedBout& entry) {
  char value[kSideKeyLength + 1];
  std::copy(boxer.begin(), boxer.end(), value);
  std::snprintf(value + kBoxerKeyLength, sizeof value - kBoxerKeyLength, "%10u", date);
  bool found = false;
  for (int keyNumber : {1, 2}) {
    BoutLogRecord record;
    RecordKey key = RecordKey::Bytes(value, kSideKeyLength);
    int status = log.get(kBtrGetEqual, record, key.data(), keyNumber, true);
    while (status == kBtrOk && std::equal(value, value + kSideKeyLength, key.data())) {
      LoggedBout candidate;
      if (Status taken = Take(log, record, candidate); !taken) return taken;
      if (!found || candidate.state != BoutState::Undone) {
        entry = candidate;
        found = true;
      }
      if (candidate.state != BoutState::Undone) return LogLookup::Found;
      status = log.get(kBtrGetNext, record, key.data(), keyNumber, true);
    }
    if (status != kBtrOk && status != kBtrKeyNotFound && status != kBtrEndOfFile) {
      return ReportDataFailure(log.file().path(), kBtrGetNext, status);
    }
  }
  return found ? LogLookup::Found : LogLookup::Missing;
}

}  // namespace

Result<LogLookup> FindBoutByHistory(const League& league, const records::BoxerKey& boxer,
                                    std::uint32_t date, LoggedBout& entry) {
  LogReader log(league);
  const Result<LogLookup> opened = OpenLog(log.file());
  if (!opened || *opened != LogLookup::Found) return opened;
  return FindInLog(log, boxer, date, entry);
}

struct HistoryBoutFinder::Reader {
  explicit Reader(const League& league) : log(league), opened(OpenLog(log.file())) {}
  LogReader log;
  Result<LogLookup> opened;
};

HistoryBoutFinder::HistoryBoutFinder(const League& league) : m_league(&league) {}
HistoryBoutFinder::~HistoryBoutFinder() = default;

Result<LogLookup> HistoryBoutFinder::find(const records::BoxerKey& key, std::uint32_t date,
                                          LoggedBout& entry) {
  if (!m_reader) m_reader = std::make_unique<Reader>(*m_league);
  if (!m_reader->opened || *m_reader->opened != LogLookup::Found) return m_reader->opened;
  return FindInLog(m_reader->log, key, date, entry);
}

}  // namespace ringwald::data

namespace ringwald::data {

Status ListDivisionEntries(const League& league, int division,
                           const std::function<bool(const LoggedBout&)>& each) {
  char value[3];
  std::snprintf(value, sizeof value, "%2d", division);
  const Result<LogLookup> indexed = ListIndexed(league, {kDivisionSpan}, {value, 2}, each, true);
  if (!indexed) return indexed.status();
  if (*indexed == LogLookup::Found) return {};
  return ListLogEntries(league, [&](const LoggedBout& entry) {
    return entry.bout.division != division || each(entry);
  });
}

bool BoutLogIndexed(const League& league) {
  const Result<LogLookup> indexed =
      ListIndexed(league, {kDivisionSpan, kFirstKeySpan, kSecondKeySpan}, {}, nullptr);
  return indexed && *indexed == LogLookup::Found;
}

Status ListBoxerBouts(const League& league, const records::BoxerKey& boxer,
                      const std::function<bool(const LoggedBout&)>& each) {
  auto names = [&](const LoggedBout& entry) {
    return entry.kind == EntryKind::Bout && (records::KeyOf(entry.bout.first) == boxer ||
                                             records::KeyOf(entry.bout.second) == boxer);
  };
  const Result<LogLookup> indexed =
      ListIndexed(league, {kFirstKeySpan, kSecondKeySpan}, {boxer.data(), boxer.size()},
                  [&](const LoggedBout& entry) { return !names(entry) || each(entry); });
  if (!indexed) return indexed.status();
  if (*indexed == LogLookup::Found) return {};
  return ListLogEntries(league,
                        [&](const LoggedBout& entry) { return !names(entry) || each(entry); });
}

Status ListTitleEntries(const League& league, const std::function<bool(const LoggedBout&)>& each) {
  // The vacatings first, as there are no more of them than title bouts; then the title bouts,
  // each after the vacatings before it.
  std::vector<LoggedBout> vacatings;
  const Result<LogLookup> vacated =
      ListIndexed(league, {kTitleSpan}, "V ", [&](const LoggedBout& entry) {
        vacatings.push_back(entry);
        return true;
      });
  if (!vacated) return vacated.status();
  if (*vacated == LogLookup::Missing) {
    return ListLogEntries(league, [&](const LoggedBout& entry) {
      return (entry.kind != EntryKind::Vacated && !entry.bout.title) || each(entry);
    });
  }
  std::size_t next = 0;
  bool going = true;
  const Result<LogLookup> listed =
      ListIndexed(league, {kTitleSpan}, "BT", [&](const LoggedBout& entry) {
        for (; going && next < vacatings.size() && vacatings[next].number < entry.number; ++next) {
          going = each(vacatings[next]);
        }
        going = going && each(entry);
        return going;
      });
  if (!listed) return listed.status();
  if (*listed == LogLookup::Missing) {
    // The index went between the two readings: the log is read whole.
    return ListTitleEntries(league, each);
  }
  for (; going && next < vacatings.size(); ++next) going = each(vacatings[next]);
  return {};
}

Status ListNumberedEntries(const League& league, const std::vector<std::uint32_t>& numbers,
                           const std::function<bool(const LoggedBout&)>& each) {
  if (numbers.empty()) return {};
  LogReader log(league);
  const Result<LogLookup> opened = OpenLog(log.file());
  if (!opened) return opened.status();
  if (*opened == LogLookup::Missing) return {};
  for (std::uint32_t number : numbers) {
    BoutLogRecord record;
    RecordKey key = RecordKey::LogNumber(number);
    const int status = log.get(kBtrGetEqual, record, key.data(), 0, true);
    if (status == kBtrKeyNotFound) continue;
    if (status != kBtrOk) return ReportDataFailure(log.file().path(), kBtrGetEqual, status);
    LoggedBout entry;
    if (Status taken = Take(log, record, entry); !taken) return taken;
    if (!each(entry)) return {};
  }
  return {};
}

Result<std::uint32_t> LastLogNumber(const League& league) {
  LogReader log(league);
  const Result<LogLookup> opened = OpenLog(log.file());
  if (!opened) return opened.status();
  if (*opened == LogLookup::Missing) return std::uint32_t{0};
  BoutLogRecord record;
  RecordKey key;
  const int status = log.get(kBtrGetLast, record, key.data(), 0, true);
  if (status == kBtrEndOfFile || status == kBtrKeyNotFound) return std::uint32_t{0};
  if (status != kBtrOk) return ReportDataFailure(log.file().path(), kBtrGetLast, status);
  LoggedBout entry;
  if (Status taken = Take(log, record, entry); !taken) return taken;
  return entry.number;
}

Status ListUnfinishedEntries(const League& league,
                             const std::function<bool(const LoggedBout&)>& each) {
  LogReader log(league);
  const Result<LogLookup> opened = OpenLog(log.file());
  if (!opened) return opened.status();
  if (*opened == LogLookup::Missing) return {};
  std::vector<LoggedBout> found;
  for (const BoutState state : {BoutState::Posting, BoutState::Undoing}) {
    const char value = static_cast<char>(state);
    BoutLogRecord record;
    RecordKey key = RecordKey::Bytes(&value, 1);
    int status = log.get(kBtrGetEqual, record, key.data(), 3, true);
    for (; status == kBtrOk && record.bytes[kStateOffset] == value;
         status = log.get(kBtrGetNext, record, key.data(), 3, true)) {
      LoggedBout entry;
      if (Status taken = Take(log, record, entry); !taken) return taken;
      found.push_back(entry);
    }
    if (status != kBtrOk && status != kBtrKeyNotFound && status != kBtrEndOfFile) {
      return ReportDataFailure(log.file().path(), kBtrGetNext, status);
    }
  }
  std::sort(found.begin(), found.end(),
            [](const LoggedBout& a, const LoggedBout& b) { return a.number < b.number; });
  for (const LoggedBout& entry : found) {
    if (!each(entry)) return {};
  }
  return {};
}

}  // namespace ringwald::data
