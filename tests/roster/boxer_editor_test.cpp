// SPDX-License-Identifier: GPL-3.0-or-later
// A boxer saved into a league: the league's own rules (names in the division, stems in the
// league) and a boxer who has fought keeping his name and stem and his place.

#include "roster/boxer_editor.h"

#include <gtest/gtest.h>

#include <fstream>

#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/division_files.h"
#include "data/posting.h"
#include "data/ratings_file.h"
#include "tests/roster/roster_test_support.h"

namespace ringwald::roster {
namespace {

constexpr int kMiddle = 3;

BoxerDraft Draft(const char* last, const char* first, const char* stem) {
  BoxerDraft draft;
  draft.lastName = last;
  draft.firstName = first;
  draft.qualifier = "USA";
  draft.stem = stem;
  return draft;
}

class BoxerEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    records::BoxerRecord smith, jones, welter;
    ASSERT_TRUE(MakeDraftRecord(Draft("SMITH", "JOHN", "MWSMITH"), smith));
    ASSERT_TRUE(MakeDraftRecord(Draft("JONES", "ROY", "MWJONES"), jones));
    ASSERT_TRUE(MakeDraftRecord(Draft("WELLS", "ED", "WWWELLS"), welter));
    ASSERT_TRUE(data::WriteDivisionFiles(league, kMiddle, {jones, smith}, {}));
    ASSERT_TRUE(data::WriteDivisionFiles(league, 5, {welter}, {}));
    data::FinishedBout bout;
    bout.division = kMiddle;
    bout.scheduledRounds = 10;
    bout.result = records::BoutResult::Decision;
    bout.winner = data::BoutWinner::First;
    bout.first = smith;
    bout.second = jones;
    ASSERT_TRUE(data::PostBout(league, bout, 700531200));
    smithKey = records::KeyOf(smith);
  }

  std::vector<records::BoxerKey> Keys() {
    std::vector<records::BoxerKey> keys;
    EXPECT_TRUE(data::ListBoxerKeys(league, kMiddle, keys));
    return keys;
  }

  testing::ScratchDir dir;
  data::League league{dir.path()};
  records::BoxerKey smithKey{};
};

TEST_F(BoxerEditor, ANewBoxerMeetsTheLeaguesRulesOrNothingIsWritten) {
  std::ofstream(dir.path() + "/ORPHAN.REC") << "x";
  const struct {
    BoxerDraft draft;
    const char* field;
    const char* said;
  } refused[] = {
      {Draft("SMITH", "JOHN", "MWSMITH2"), "last", "is already in the division"},
      {Draft("SMYTH", "JOHN", "WWWELLS"), "stem", "already the history stem of Welterweight WELLS"},
      {Draft("SMYTH", "JOHN", "ORPHAN"), "stem", "no boxer of the league owns"},
      {Draft("SMY'TH", "JOHN", "MWSMYTH"), "last", "a last name holds letters only"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.said);
    const std::vector<FieldProblem> problems =
        CheckDraftInLeague(league, kMiddle, c.draft, std::nullopt);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front().field, c.field);
    EXPECT_NE(problems.front().message.find(c.said), std::string::npos) << problems.front().message;
    data::Status saved = SaveNewBoxer(league, kMiddle, c.draft);
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.message().find(c.said), std::string::npos) << saved.message();
    EXPECT_EQ(Keys().size(), 2u);
  }

  BoxerDraft newman = Draft("NEWMAN", "AL", ProposeLeagueStem(league, kMiddle, "NEWMAN").c_str());
  EXPECT_EQ(newman.stem, "MWNEWMAN");
  ASSERT_TRUE(SaveNewBoxer(league, kMiddle, newman, true).ok());
  EXPECT_EQ(Keys().size(), 2u);  // a dry run writes nothing
  ASSERT_TRUE(SaveNewBoxer(league, kMiddle, newman).ok());
  EXPECT_EQ(Keys().size(), 3u);
}

TEST_F(BoxerEditor, ABoxerWhoHasFoughtKeepsHisNameStemAndPlace) {
  BoxerDraft renamed = Draft("SMYTHE", "JOHN", "MWSMITH");
  data::Status saved = SaveChangedBoxer(league, kMiddle, smithKey, renamed);
  EXPECT_NE(saved.message().find("field 'last': he has fought, so he keeps his name"),
            std::string::npos)
      << saved.message();
  BoxerDraft restemmed = Draft("SMITH", "JOHN", "MWSMITHX");
  saved = SaveChangedBoxer(league, kMiddle, smithKey, restemmed);
  EXPECT_NE(saved.message().find("field 'stem': he has fought"), std::string::npos)
      << saved.message();

  // His profile may change: the record is rewritten, the career stays.
  BoxerDraft stronger = Draft("SMITH", "JOHN", "MWSMITH");
  stronger.ratings.chin = 9;
  ASSERT_TRUE(SaveChangedBoxer(league, kMiddle, smithKey, stronger).ok());
  records::BoxerRecord read, expected;
  ASSERT_TRUE(data::ReadBoxer(league, kMiddle, smithKey, read));
  ASSERT_TRUE(MakeDraftRecord(stronger, expected));
  EXPECT_EQ(read.bytes, expected.bytes);
  BoxerCareer career;
  ASSERT_TRUE(ReadBoxerCareer(league, kMiddle, read, career).ok());
  EXPECT_EQ(career.line.wins, 1u);
  EXPECT_EQ(career.loggedBouts, 1u);

  saved = RemoveNeverFoughtBoxer(league, kMiddle, smithKey);
  EXPECT_NE(saved.message().find("has fought (1-0-0, 1 bouts in the log), so he stays"),
            std::string::npos)
      << saved.message();
  EXPECT_EQ(Keys().size(), 2u);

  // A man who never fought may be renamed and removed.
  BoxerDraft newman = Draft("NEWMAN", "AL", "MWNEWMAN");
  ASSERT_TRUE(SaveNewBoxer(league, kMiddle, newman).ok());
  const records::BoxerKey newmanKey = data::MakeBoxerKey("NEWMAN", "AL", "USA");
  BoxerDraft renamedNewman = Draft("NEWMANN", "AL", "MWNEWMN");
  ASSERT_TRUE(SaveChangedBoxer(league, kMiddle, newmanKey, renamedNewman).ok());
  ASSERT_TRUE(
      RemoveNeverFoughtBoxer(league, kMiddle, data::MakeBoxerKey("NEWMANN", "AL", "USA")).ok());
  EXPECT_EQ(Keys().size(), 2u);
}

}  // namespace
}  // namespace ringwald::roster
