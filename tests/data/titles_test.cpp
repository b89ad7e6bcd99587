// SPDX-License-Identifier: GPL-3.0-or-later
// The championships read from the bout log: the rules as a table of log entries, the refusals
// of a title bout, and the titles kept through posting, undo, vacating and a log of the first
// layout.

#include "data/titles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/bout_log.h"
#include "data/btrieve.h"
#include "data/file_definition.h"
#include "data/posting.h"
#include "data_fixture.h"

namespace ringwald::data {
namespace {

using testing::BoxRecorder;
using testing::KeyOf;
using testing::MakeBoxer;

constexpr int kHeavy = 0;
constexpr std::time_t kWhen = 700531200;

const records::BoxerRecord kAli = MakeBoxer("ALI", "MUHAMMAD", "USA", "ALI");
const records::BoxerRecord kFrazier = MakeBoxer("FRAZIER", "JOE", "USA", "FRAZIER");
const records::BoxerRecord kNorton = MakeBoxer("NORTON", "KEN", "USA", "NORTON");

// A logged heavyweight bout of `first` against `second`; winner 0 is a draw, 1 the first, 2 the
// second.
LoggedBout Entry(std::uint32_t number, const records::BoxerRecord& first,
                 const records::BoxerRecord& second, int winner, bool title = true,
                 std::uint16_t rounds = 15) {
  LoggedBout e;
  e.number = number;
  e.state = BoutState::Posted;
  e.posted = static_cast<std::uint32_t>(kWhen + number * 86400);
  e.bout.division = kHeavy;
  e.bout.scheduledRounds = rounds;
  e.bout.result = winner == 0 ? records::BoutResult::Draw : records::BoutResult::Decision;
  e.bout.winner = static_cast<BoutWinner>(winner);
  e.bout.first = first;
  e.bout.second = second;
  e.bout.title = title;
  return e;
}

LoggedBout Vacating(std::uint32_t number, int division = kHeavy) {
  LoggedBout e;
  e.number = number;
  e.kind = EntryKind::Vacated;
  e.state = BoutState::Posted;
  e.posted = static_cast<std::uint32_t>(kWhen + number * 86400);
  e.bout.division = division;
  return e;
}

// Each case is the log from its start: every entry's event and the champion after the last.
struct RulesCase {
  const char* name;
  std::vector<LoggedBout> log;
  std::vector<TitleEvent> events;
  const records::BoxerRecord* champion;  // nullptr: vacant
  int defences;
};

TEST(TitleRules, TheLogReadInOrderDecidesEveryTitle) {
  LoggedBout undone = Entry(2, kFrazier, kAli, 1);
  undone.state = BoutState::Undone;
  LoggedBout ten = Entry(2, kAli, kFrazier, 2, true, 10);
  const std::vector<RulesCase> cases = {
      {"a vacant title goes to the winner",
       {Entry(1, kAli, kFrazier, 2)},
       {TitleEvent::WonVacant},
       &kFrazier,
       0},
      {"a drawn bout for the vacant title leaves it vacant",
       {Entry(1, kAli, kFrazier, 0)},
       {TitleEvent::DrawnVacant},
       nullptr,
       0},
      {"the champion who wins defends",
       {Entry(1, kAli, kFrazier, 1), Entry(2, kFrazier, kAli, 2)},
       {TitleEvent::WonVacant, TitleEvent::Defended},
       &kAli,
       1},
      {"the champion who draws defends",
       {Entry(1, kAli, kFrazier, 1), Entry(2, kNorton, kAli, 0)},
       {TitleEvent::WonVacant, TitleEvent::Defended},
       &kAli,
       1},
      {"the challenger who wins becomes champion",
       {Entry(1, kAli, kFrazier, 1), Entry(2, kAli, kFrazier, 1), Entry(3, kNorton, kAli, 1)},
       {TitleEvent::WonVacant, TitleEvent::Defended, TitleEvent::ChangedHands},
       &kNorton,
       0},
      {"a bout that is not for the title changes nothing",
       {Entry(1, kAli, kFrazier, 1), Entry(2, kFrazier, kAli, 1, false)},
       {TitleEvent::WonVacant, TitleEvent::None},
       &kAli,
       0},
      {"a vacated title is vacant until won again",
       {Entry(1, kAli, kFrazier, 1), Vacating(2), Entry(3, kFrazier, kNorton, 1)},
       {TitleEvent::WonVacant, TitleEvent::Vacated, TitleEvent::WonVacant},
       &kFrazier,
       0},
      {"vacating a vacant title or another division's does nothing",
       {Vacating(1), Entry(2, kAli, kFrazier, 1), Vacating(3, 5)},
       {TitleEvent::Void, TitleEvent::WonVacant, TitleEvent::Void},
       &kAli,
       0},
      {"an undone bout is not read",
       {Entry(1, kAli, kFrazier, 1), undone},
       {TitleEvent::WonVacant, TitleEvent::None},
       &kAli,
       0},
      {"a title mark without the champion does not count",
       {Entry(1, kAli, kFrazier, 1), Entry(2, kFrazier, kNorton, 1)},
       {TitleEvent::WonVacant, TitleEvent::Void},
       &kAli,
       0},
      {"a title mark on a bout of another length does not count",
       {ten},
       {TitleEvent::Void},
       nullptr,
       0},
  };
  for (const RulesCase& c : cases) {
    SCOPED_TRACE(c.name);
    Championships titles;
    std::vector<TitleEvent> events;
    for (const LoggedBout& e : c.log) events.push_back(ApplyLogEntry(titles, e));
    EXPECT_EQ(events, c.events);
    const Reign* reign = titles.of(kHeavy).champion();
    ASSERT_EQ(reign != nullptr, c.champion != nullptr);
    if (reign) {
      EXPECT_EQ(reign->champion, KeyOf(*c.champion));
      EXPECT_EQ(reign->defences, c.defences);
    }
    for (std::size_t i = 0; i < c.log.size(); ++i) {
      EXPECT_EQ(titles.isTitleBout(c.log[i].number), IsTitleBoutEvent(c.events[i])) << i;
    }
  }
}

TEST(TitleRules, TheLineageKeepsHowEachReignBeganAndEnded) {
  Championships titles;
  LoggedBout stopped = Entry(3, kNorton, kAli, 1);
  stopped.bout.result = records::BoutResult::Ko;
  stopped.bout.stoppageRound = 8;
  for (const LoggedBout& e :
       {Entry(1, kAli, kFrazier, 1), Entry(2, kFrazier, kAli, 2), stopped, Vacating(4)}) {
    ApplyLogEntry(titles, e);
  }
  const std::vector<Reign>& reigns = titles.of(kHeavy).reigns;
  ASSERT_EQ(reigns.size(), 2u);
  EXPECT_EQ(reigns[0].champion, KeyOf(kAli));
  EXPECT_TRUE(reigns[0].wonVacant);
  EXPECT_EQ(reigns[0].wonIn, 1u);
  EXPECT_EQ(reigns[0].defences, 1);
  EXPECT_EQ(reigns[0].end, ReignEnd::Lost);
  EXPECT_EQ(reigns[0].endedIn, 3u);
  EXPECT_EQ(reigns[0].lostBy, records::BoutResult::Ko);
  EXPECT_EQ(reigns[0].lostInRound, 8);
  EXPECT_EQ(reigns[0].lostTo, KeyOf(kNorton));
  EXPECT_FALSE(reigns[1].wonVacant);
  EXPECT_EQ(reigns[1].wonAt, stopped.posted);
  EXPECT_EQ(reigns[1].end, ReignEnd::Vacated);
  EXPECT_EQ(reigns[1].endedIn, 4u);
  EXPECT_EQ(titles.of(kHeavy).champion(), nullptr);
}

TEST(TitleRules, ATitleBoutIsRefusedForItsLengthOrWithoutTheChampion) {
  Championships titles;
  const DivisionTitle& heavy = titles.of(kHeavy);
  EXPECT_EQ(TitleBoutRefusal(heavy, KeyOf(kAli), KeyOf(kFrazier), 12), "");
  EXPECT_EQ(TitleBoutRefusal(heavy, KeyOf(kAli), KeyOf(kFrazier), 15), "");
  EXPECT_EQ(TitleBoutRefusal(heavy, KeyOf(kAli), KeyOf(kFrazier), 10),
            "a title bout is 12 or 15 rounds, not 10");
  ApplyLogEntry(titles, Entry(1, kAli, kFrazier, 1));
  EXPECT_EQ(TitleBoutRefusal(heavy, KeyOf(kNorton), KeyOf(kAli), 12), "");
  EXPECT_EQ(TitleBoutRefusal(heavy, KeyOf(kFrazier), KeyOf(kNorton), 12),
            "ALI MUHAMMAD (USA) holds the Heavyweight title: a title bout must have the champion "
            "in it");
}

// The titles through the data layer: posted, undone, vacated, and from a log of the first
// layout.
class TitlesTest : public testing::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    ASSERT_TRUE(WriteDivisionFiles(league(), kHeavy, {kAli, kFrazier, kNorton}, {}));
  }

  std::uint32_t Post(const records::BoxerRecord& first, const records::BoxerRecord& second,
                     int winner, bool title = true) {
    FinishedBout b = Entry(0, first, second, winner, title).bout;
    const Result<std::uint32_t> posted = PostBout(league(), b, kWhen + ++m_bouts);
    EXPECT_TRUE(posted) << posted.status().problem();
    return posted ? *posted : 0;
  }

  const Reign* Champion() {
    EXPECT_TRUE(ReadChampionships(league(), m_titles));
    return m_titles.of(kHeavy).champion();
  }

  Championships m_titles;
  int m_bouts = 0;
};

TEST_F(TitlesTest, UndoingTheBoutThatLostTheTitleGivesItBack) {
  Post(kAli, kFrazier, 1);
  Post(kFrazier, kAli, 1);  // Frazier takes it
  ASSERT_NE(Champion(), nullptr);
  EXPECT_EQ(Champion()->champion, KeyOf(kFrazier));
  LoggedBout undone;
  ASSERT_EQ(UndoBout(league(), std::nullopt, &undone), UndoOutcome::Undone);
  EXPECT_TRUE(undone.bout.title);
  ASSERT_NE(Champion(), nullptr);
  EXPECT_EQ(Champion()->champion, KeyOf(kAli));
  EXPECT_EQ(Champion()->end, ReignEnd::Holding);
  EXPECT_EQ(m_titles.of(kHeavy).reigns.size(), 1u);
}

TEST_F(TitlesTest, AVacatingIsAnEntryOfItsOwnThatUndoTakesBack) {
  BoxRecorder boxes;
  EXPECT_EQ(VacateTitle(league(), kHeavy, kWhen), VacateOutcome::AlreadyVacant);
  Post(kAli, kFrazier, 1);
  std::uint32_t number = 0;
  ASSERT_EQ(VacateTitle(league(), kHeavy, kWhen + 100, &number), VacateOutcome::Vacated);
  EXPECT_EQ(number, 2u);
  EXPECT_EQ(Champion(), nullptr);
  ASSERT_EQ(m_titles.of(kHeavy).reigns.size(), 1u);
  EXPECT_EQ(m_titles.of(kHeavy).reigns[0].endedAt, kWhen + 100);
  // The bouts alone are listed as bouts; the next bout takes the next number.
  int bouts = 0;
  EXPECT_TRUE(ListBouts(league(), [&](const LoggedBout&) { return ++bouts > 0; }));
  EXPECT_EQ(bouts, 1);
  EXPECT_EQ(Post(kNorton, kFrazier, 1, false), 3u);
  LoggedBout undone;
  ASSERT_EQ(UndoBout(league(), 2, &undone), UndoOutcome::Undone);
  EXPECT_EQ(undone.kind, EntryKind::Vacated);
  ASSERT_NE(Champion(), nullptr);
  EXPECT_EQ(Champion()->champion, KeyOf(kAli));
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST(BoutLogLayout, ATitleMarkAndAVacatingReadBackAsWritten) {
  BoutLogRecord record;
  LoggedBout read;
  FormatBoutLogRecord(Entry(7, kAli, kFrazier, 1), record);
  EXPECT_EQ(std::string(record.bytes.data() + 2136, 4), " 2BT");
  ASSERT_TRUE(ParseBoutLogRecord(record, read));
  EXPECT_TRUE(read.bout.title);
  EXPECT_EQ(read.kind, EntryKind::Bout);
  FormatBoutLogRecord(Vacating(8, 4), record);
  EXPECT_EQ(std::string(record.bytes.data() + 2136, 4), " 2V ");
  ASSERT_TRUE(ParseBoutLogRecord(record, read));
  EXPECT_EQ(read.kind, EntryKind::Vacated);
  EXPECT_EQ(read.number, 8u);
  EXPECT_EQ(read.bout.division, 4);
  // A damaged tail is named.
  std::string why;
  record.bytes[2138] = 'X';
  EXPECT_FALSE(ParseBoutLogRecord(record, read, &why));
  EXPECT_EQ(why, "bout 8: the kind field is damaged");
}

TEST_F(TitlesTest, ALogOfTheFirstLayoutIsReadAsItStandsWithVacantTitlesAndUpgradedOnWriting) {
  // The log as the first releases made it: 2136-byte records with the same keys.
  std::string path = league().boutLogPath();
  {
    auto key = [](std::uint16_t position, std::uint16_t length, std::uint16_t flags) {
      SegmentDefinition segment;
      segment.position = position;
      segment.length = length;
      segment.flags = flags;
      return segment;
    };
    const SegmentDefinition keys[] = {key(1, 10, 0), key(35, 53, kKeyDuplicates),
                                      key(88, 53, kKeyDuplicates),
                                      key(11, 1, kKeyDuplicates | kKeyModifiable)};
    std::vector<std::uint8_t> definition = MakeFileDefinition(2136, 4096, keys);
    PositionBlock block;
    auto length = static_cast<std::uint16_t>(definition.size());
    ASSERT_EQ(BtrvCall(kBtrCreate, block, definition.data(), length, path.data(), 0), kBtrOk);
    std::uint16_t recordLength = 2136;
    BoutLogRecord record;
    ASSERT_EQ(BtrvCall(kBtrOpen, block, record.bytes.data(), recordLength, path.data(), 0), kBtrOk);
    LoggedBout old = Entry(1, kAli, kFrazier, 1);
    old.bout.title = false;
    FormatBoutLogRecord(old, record);
    char keyBuffer[kKeyBufferLength] = {};
    ASSERT_EQ(BtrvCall(kBtrInsert, block, record.bytes.data(), recordLength, keyBuffer, 0), kBtrOk);
    BtrvCall(kBtrClose, block, record.bytes.data(), recordLength, path.data(), 0);
  }
  BoxRecorder boxes;
  ASSERT_TRUE(RecoverPendingBouts(league()));
  EXPECT_EQ(Champion(), nullptr);
  // Read whole, one division's or one boxer's entries are there all the same.
  auto numbers = [&](bool division) {
    std::vector<std::uint32_t> found;
    auto take = [&](const LoggedBout& e) {
      found.push_back(e.number);
      return true;
    };
    EXPECT_TRUE(division ? ListDivisionEntries(league(), kHeavy, take)
                         : ListBoxerBouts(league(), KeyOf(kFrazier), take));
    return found;
  };
  EXPECT_FALSE(BoutLogIndexed(league()));
  EXPECT_EQ(numbers(true), std::vector<std::uint32_t>{1});
  EXPECT_EQ(numbers(false), std::vector<std::uint32_t>{1});
  LoggedBout first;
  ASSERT_EQ(ReadBout(league(), 1, first), LogLookup::Found);
  EXPECT_EQ(first.bout.first.bytes, kAli.bytes);
  EXPECT_FALSE(first.bout.title);
  // The first title bout upgrades the log; its old bout stays as it was.
  EXPECT_EQ(Post(kNorton, kFrazier, 1), 2u);
  ASSERT_NE(Champion(), nullptr);
  EXPECT_EQ(Champion()->champion, KeyOf(kNorton));
  ASSERT_EQ(ReadBout(league(), 1, first), LogLookup::Found);
  EXPECT_EQ(first.bout.second.bytes, kFrazier.bytes);
  EXPECT_EQ(first.kind, EntryKind::Bout);
  // The upgrade gave it the indexes, through which the old entry is found with the new.
  EXPECT_TRUE(BoutLogIndexed(league()));
  EXPECT_EQ(numbers(true), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(numbers(false), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
}

}  // namespace
}  // namespace ringwald::data
