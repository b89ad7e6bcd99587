// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The league's bout log, BOUTS.DAT in the league folder: one 2140-byte record per entry,
// numbered from 1. A bout's entry holds everything needed to fight the bout again exactly (both
// boxer records as they were fought, the rounds, the seed) and to finish, roll back or undo its
// posting (the career lines of both boxers before and after it, and the dates of its two history
// records), and whether it was fought for the division's title. A vacating entry says that the
// champion of a division gave the title up at its posting time. The championships are the log
// read in order (data/titles.h).
//
// Offset | width | field
//      0 |    10 | number, "%10u" (key 0: unique, ascending)
//     10 |     1 | state: 'P' being posted, 'D' posted, 'R' being undone, 'U' undone, 'X' set
//        |       | aside (key 3)
//     11 |    10 | posted: the posting time, seconds since 1970, "%10u"
//     21 |     2 | division, "%2d"
//     23 |     2 | scheduled rounds, "%2u"
//     25 |     5 | seed, "%5u"
//     30 |     1 | result code, '0' to '4' (Tko, Ko, Decision, Draw, PhysicianTko)
//     31 |     1 | winner: '0' none (a draw), '1' the first boxer, '2' the second
//     32 |     2 | stoppage round, "%2u"; 0 for a decision or a draw
//     34 |    43 | first boxer's BoxerKey           } key 1: 53 bytes, duplicates
//     77 |    10 | first's history date, "%10u"     }
//     87 |    43 | second boxer's BoxerKey          } key 2: 53 bytes, duplicates
//    130 |    10 | second's history date, "%10u"    }
//    140 |    94 | first's CareerLine before the bout (the ratings bytes 43-136 as stored)
//    234 |    94 | first's CareerLine after it
//    328 |    94 | second's CareerLine before
//    422 |    94 | second's CareerLine after
//    516 |    94 | first's CareerLine when the undo began   } spaces until the bout
//    610 |    94 | first's CareerLine after the undo        } is undone
//    704 |    94 | second's CareerLine when the undo began  }
//    798 |    94 | second's CareerLine after the undo       }
//    892 |   622 | first BoxerRecord as fought
//   1514 |   622 | second BoxerRecord as fought
//   2136 |     2 | layout version, "%2u": 2
//   2138 |     1 | kind: 'B' a bout, 'V' a title vacated
//   2139 |     1 | title mark: 'T' a title bout, ' ' any other bout (and a vacating)
// A vacating entry holds its number, its state ('D', or 'U' once undone), its posting time and
// its division; every other field is blank.
//
// Version 1, the log of the first releases, has 2136-byte records without the last three
// fields: each is a bout, none a title bout. Such a log is read as it stands, and its records
// get the three fields (version 2, 'B', ' ') in one step when the league next writes to its log
// (UpgradeBoutLog).
//
// A history date may be reused by a later bout once an undo has freed it, hence the duplicates
// of keys 1 and 2; key 3 finds an unfinished posting or undo at once.
//
// Beside its keys the log has indexes over the bytes of the division (21, 2), of both boxers'
// keys (34, 43 and 87, 43) and of the kind with the title mark (2138, 2), which UpgradeBoutLog
// makes: one division's entries, one boxer's bouts, and the title bouts and vacatings are read
// through them alone. A log without them is read whole.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/posting.h"
#include "records/boxer_record.h"

namespace ringwald::data {

inline constexpr std::size_t kBoutLogRecordLength = 2140;
inline constexpr std::size_t kBoutLogVersion1Length = 2136;
inline constexpr char kBoutLogName[] = "BOUTS.DAT";

// A posting or an undo that a crash cut short and that could be neither finished nor rolled back
// (its files disagree with it, or one is damaged) is set aside: marked, named once, and skipped,
// so that the rest of the league is used and can be backed up.
enum class BoutState : char {
  Posting = 'P',
  Posted = 'D',
  Undoing = 'R',
  Undone = 'U',
  SetAside = 'X'
};

using CareerText = std::array<char, 94>;

enum class EntryKind : char { Bout = 'B', Vacated = 'V' };

// One boxer's side of a logged bout: the date of his history record of it, and his career line
// at both ends of its posting and (spaces until it is undone) of its undo.
struct LoggedSide {
  std::uint32_t date = 0;
  CareerText before{}, after{};
  CareerText undoFrom{}, undoTo{};
};

// One record of the log. For a vacating, only the number, state, posting time and the bout's
// division mean anything.
struct LoggedBout {
  std::uint32_t number = 0;
  EntryKind kind = EntryKind::Bout;
  BoutState state = BoutState::Posting;
  std::uint32_t posted = 0;
  FinishedBout bout;
  std::array<LoggedSide, 2> sides{};  // the first boxer's, then the second's
};

// A record as read: `length` is kBoutLogRecordLength, or kBoutLogVersion1Length for a record of
// a log that has not been upgraded yet (the bytes after it are blank).
struct BoutLogRecord {
  std::array<char, kBoutLogRecordLength> bytes{};
  std::size_t length = kBoutLogRecordLength;
};

// Writes the entry in the current layout.
void FormatBoutLogRecord(const LoggedBout& entry, BoutLogRecord& record);
// False when the record is not one that FormatBoutLogRecord writes, or a version 1 record
// (a damaged log): `why` says which field.
bool ParseBoutLogRecord(const BoutLogRecord& record, LoggedBout& entry, std::string* why = nullptr);

// Creates an empty log unless one exists; succeeds when it exists afterwards, fails as reported
// (nothing is reported when `quiet`).
Status CreateBoutLogIfMissing(const League& league, bool quiet = false);

// Gives every record of a version 1 log the fields of the current layout, in one transaction;
// nothing to do for a log in the current layout. Called under the posting turn before anything
// is written to the log. Fails as reported.
Status UpgradeBoutLog(const League& league);

// Calls `each` for every entry, vacatings included, entry 1 first, until it returns false.
// Succeeds when the listing reached its end or `each` stopped it (a league without a log has no
// entries); fails as reported (a damaged record is reported as status 2 of BOUTS.DAT, the
// failure's problem saying why).
Status ListLogEntries(const League& league, const std::function<bool(const LoggedBout&)>& each);

// ListLogEntries for the bouts alone.
Status ListBouts(const League& league, const std::function<bool(const LoggedBout&)>& each);

// ListLogEntries for the entries of one division (bouts and vacatings), and ListBouts for the
// bouts of one boxer (on either side): the same entries in the same order as the whole listing
// filtered, read through the log's indexes where it has them (a division that holds more than
// half of the log is read by one walk of it, which then costs less).
Status ListDivisionEntries(const League& league, int division,
                           const std::function<bool(const LoggedBout&)>& each);
Status ListBoxerBouts(const League& league, const records::BoxerKey& boxer,
                      const std::function<bool(const LoggedBout&)>& each);

// Whether the log has the indexes that ListDivisionEntries and ListBoxerBouts read through (a
// log last written before they existed has not): a caller that would otherwise read the log once
// for many boxers asks this first.
bool BoutLogIndexed(const League& league);

// ListLogEntries for the entries that can change a title: the bouts marked as title bouts and the
// vacatings (every other entry leaves the titles as they are), read through the log's index of
// the kind and title mark where it has it.
Status ListTitleEntries(const League& league, const std::function<bool(const LoggedBout&)>& each);

// ListLogEntries for the entries of any of `numbers` (ascending), with the log opened once; a
// number without an entry is passed over.
Status ListNumberedEntries(const League& league, const std::vector<std::uint32_t>& numbers,
                           const std::function<bool(const LoggedBout&)>& each);

// The number of the log's last entry, read by its number key alone: 0 for an empty log or a league
// without one. Fails as reported.
Result<std::uint32_t> LastLogNumber(const League& league);

// ListLogEntries for the entries still being posted or undone, found by the state key alone, in
// number order.
Status ListUnfinishedEntries(const League& league,
                             const std::function<bool(const LoggedBout&)>& each);

// What a lookup in the log found: the entry, or no such bout in the log (nothing reported; a
// league without a log holds none). A lookup fails (reported) when the log could not be opened
// or read, or the record is damaged.
enum class LogLookup { Found, Missing };

// Reads entry `number` into `entry` (Found); it may be a vacating.
Result<LogLookup> ReadBout(const League& league, std::uint32_t number, LoggedBout& entry);

// The bout whose history record of the boxer `key` is dated `date` (a posted one before an undone
// one), into `entry` (Found).
Result<LogLookup> FindBoutByHistory(const League& league, const records::BoxerKey& key,
                                    std::uint32_t date, LoggedBout& entry);

// FindBoutByHistory for many records one after the other, with the log opened once (at the
// first lookup) and kept open for the finder's life.
class HistoryBoutFinder {
 public:
  explicit HistoryBoutFinder(const League& league);
  ~HistoryBoutFinder();
  HistoryBoutFinder(const HistoryBoutFinder&) = delete;
  HistoryBoutFinder& operator=(const HistoryBoutFinder&) = delete;
  Result<LogLookup> find(const records::BoxerKey& key, std::uint32_t date, LoggedBout& entry);

 private:
  struct Reader;
  const League* m_league;
  std::unique_ptr<Reader> m_reader;
};

}  // namespace ringwald::data
