// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Posting a bout: its entry in the league's bout log, both boxers' career figures in the
// division's ratings file and one record in each boxer's fight history (created with the first
// bout), all or nothing; undoing a posted bout; finishing what a crash cut short. The data layer
// knows no engine: the bout's facts arrive in plain structures over the shared records
// (data/bout_poster.h turns the Bout's BoutFacts into them).

#include <cstdint>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/league.h"
#include "data/ratings_record.h"
#include "data/status.h"
#include "records/bout_result.h"
#include "records/boxer_record.h"

namespace ringwald::data {

// Which corner won.
enum class BoutWinner : std::uint8_t { None = 0, First = 1, Second = 2 };

// A finished bout as posting receives it: everything needed to count it, write its history
// records and log it so that it can be fought again exactly.
struct FinishedBout {
  int division = 0;
  std::uint16_t scheduledRounds = 0;
  std::uint16_t seed = 0;
  records::BoutResult result = records::BoutResult::Decision;
  BoutWinner winner = BoutWinner::None;
  std::uint16_t stoppageRound = 0;  // the round of a Tko, Ko or PhysicianTko; 0 otherwise
  records::BoxerRecord first;       // both records as they were fought
  records::BoxerRecord second;
  // Fought for the division's title (what it decided is read from the log: data/titles.h).
  bool title = false;
};

// The standing of the first (side 0) or the second (side 1) boxer.
records::Standing StandingOf(const FinishedBout& bout, int side);

// The history's result text: "<W> KO -7", "<L> Tko -3", "<W> Dec. - 12", "<Draw>".
std::string ResultText(records::BoutResult result, records::Standing standing,
                       std::uint16_t stoppageRound, std::uint16_t scheduledRounds);

// The counts of a career line that a bout adds to.
enum class CareerCount { Wins, Losses, Draws, Kos };

// A count as messages name it: "wins", "losses", "draws" or "kos".
std::string_view CountName(CareerCount count);

// The count's value in `line`.
std::uint64_t CountValue(const CareerLine& line, CareerCount count);

// The count that the bout would take past the largest value of its field for a boxer of that
// standing; none when every count it adds to has room.
std::optional<CareerCount> FullCount(const CareerLine& line, records::Standing standing,
                                     records::BoutResult result);

// Posts a bout at `when` (seconds since 1970) to the league: first its entry in the bout
// log (BOUTS.DAT), marked as being posted; then both boxers' career figures in the division's
// ratings file (one transaction); then one history record for each; then the entry is marked
// posted. Postings of all programs on the league take turns, so a boxer's history dates follow
// the order in which his bouts were counted: each is `when`, or one second after the boxer's
// latest history date when that is later. A failing step undoes the ones before it, so that a
// bout is posted whole or not at all; a posting cut short by a crash is finished or rolled back
// by the next RecoverPendingBouts. A bout that would take a count of either boxer past its
// field's largest value is refused before anything is written (kStatusCountFull, naming the
// count). The value is the bout's number; a failure (reported) names the file, and its problem
// says why when the files disagree.
Result<std::uint32_t> PostBout(League& league, const FinishedBout& bout,
                               std::time_t when = std::time(nullptr));

// A bout waiting in a PostingAction's group.
struct QueuedBout {
  FinishedBout bout;
  std::time_t when = 0;
};

// One action of the user that posts many bouts (a season, the Season dialog, the desktop
// program's session on a league): while it lives, the league keeps the files that postings write
// open, and the fight histories and the ratings are written without waiting for the disk. The
// bout log's entry alone is synced, so a bout reported posted survives a kill or a power loss:
// after a power loss, the next program to open the league posts again from the log every bout
// that the other files may have lost. The end of the action (finish, or the destructor) syncs
// what its bouts wrote, moves the log's mark of what is durable past them, and closes the files.
// An action opened while one is open on the league joins it. A PostBout outside any action is an
// action of its own.
//
// With a `groupSize` above 1, the bouts handed to post() are posted that many at a time (and
// whenever the division changes, or the next bout would bring the group's boxers past the
// histories an action keeps open, 64): their entries synced together in one transaction of the log,
// the ratings of all of them in one transaction, and the history records in one transaction of
// each boxer's history file. A bout counts as posted only once its group is: post() and flush()
// say how many of the group were not posted. A group is posted in order up to its first bout that
// fails (reported); the bouts after that one are not posted.
class PostingAction {
 public:
  explicit PostingAction(League& league, std::size_t groupSize = 1);
  ~PostingAction();
  PostingAction(const PostingAction&) = delete;
  PostingAction& operator=(const PostingAction&) = delete;
  // Fails when syncing or closing failed (reported); the bouts posted stay posted.
  Status finish();

  // Queues the bout for the next group, posting the group when it is full; returns how many bouts
  // of a group posted by this call failed.
  std::size_t post(const FinishedBout& bout, std::time_t when);
  // Posts the bouts queued so far; returns how many failed.
  std::size_t flush();
  // The number of the last bout posted through post(); 0 before the first.
  std::uint32_t lastNumber() const { return m_lastNumber; }
  // The groups posted so far, and the numbers of the last one's bouts in their order (0 for one
  // that failed).
  std::size_t groupsPosted() const { return m_groups; }
  const std::vector<std::uint32_t>& lastGroup() const { return m_lastGroup; }
  // Why the last bout that failed to post did.
  const Status& lastFailure() const { return m_failure; }

 private:
  League* m_league;
  std::size_t m_groupSize;
  std::vector<QueuedBout> m_queue;
  std::set<std::string> m_queuedBoxers;  // the history stems of the queued bouts' boxers
  std::uint32_t m_lastNumber = 0;
  std::size_t m_groups = 0;
  std::vector<std::uint32_t> m_lastGroup;
  Status m_failure;
  bool m_open = true;
};

// The date of the boxer's latest history record into `latest`, as LatestHistoryDate reads it
// (data/history_file.h). Within an action (PostingAction), it is read through the history file
// that the action keeps open for the boxer's postings in `division`, which a season's check of
// its dates then opens no second time.
Status LatestHistoryDateForPosting(League& league, const records::BoxerRecord& boxer, int division,
                                   std::optional<std::uint32_t>& latest);

// Finishes (or, when that fails, rolls back) a posting or an undo that a crash cut short, and
// gives a league without a bout log an empty one (where the folder can be written). Both
// programs call it when they open a league. An entry that can be neither finished nor rolled
// back because its files disagree with it or one is damaged is set aside (BoutState::SetAside)
// and noted on the league (League::takeSetAsideNotes); the rest of the league is used without it.
// Succeeds when nothing is left half done; fails when the log cannot be read, or an entry could not
// be finished, rolled back or set aside for a reason that may pass (a full disk, a file that cannot
// be written): reported, and nothing more was changed.
Status RecoverPendingBouts(League& league);

struct LoggedBout;

enum class UndoOutcome { Undone, NoSuchBout, AlreadyUndone };

// Undoes bout `number` of the log, or the last entry when none is given: both boxers' career
// figures go back by exactly that bout (to the very figures before it when no later bout of
// theirs was counted), its two history records are removed, and its entry is marked undone;
// crash-safe as posting is. An entry that vacated a title is only marked undone, which gives the
// title back. `entry` receives the entry (also when it was undone already). A failure is
// reported as posting reports.
Result<UndoOutcome> UndoBout(League& league, std::optional<std::uint32_t> number,
                             LoggedBout* entry);

// What VacateTitle did.
enum class VacateOutcome { Vacated, AlreadyVacant };

// Logs that the champion of `division` gave up the title at `when` (an entry of its own, numbered
// as the bouts are), unless the title is vacant. `number` receives the entry's number. A failure
// is reported as posting reports.
Result<VacateOutcome> VacateTitle(League& league, int division,
                                  std::time_t when = std::time(nullptr),
                                  std::uint32_t* number = nullptr);

}  // namespace ringwald::data
