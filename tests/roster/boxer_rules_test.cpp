// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of a boxer: the editor and the builder judge names and stems alike, a record comes
// back as ratings and overrides that make it again, and one boxer's source reads back to the
// same record.

#include "roster/boxer_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "data/boxer_name.h"
#include "roster/roster_source.h"

namespace ringwald::roster {
namespace {

struct NameCase {
  const char* last;
  const char* first;
  const char* qualifier;
  const char* stem;
  const char* field;    // nullptr: a good boxer
  const char* message;  // a piece of what both say
};

// Each case as the editor checks a draft and as the builder reads a source.
TEST(BoxerRules, TheEditorAndTheBuilderJudgeNamesAndStemsAlike) {
  const NameCase cases[] = {
      {"SMITHERS", "JOHN", "USA", "SMITHERS", nullptr, ""},
      {"SMITHERS", "", "", "S1", nullptr, ""},
      {"", "JOHN", "USA", "SMITHERS", "last", "must not be empty"},
      {"O'NEIL", "JOHN", "USA", "ONEIL", "last", "a last name holds letters only"},
      {"MC NEIL", "JOHN", "USA", "MCNEIL", "last", "could not read \"MC NEIL\" back"},
      {"SMITHERSONWORTHY", "JOHN", "", "S", "last", "is longer than 15 characters"},
      {"SMITHERS", "JO(HN", "USA", "S", "first", "no '(' and no trailing blanks"},
      {"SMITHERS", "JOHN ", "USA", "S", nullptr, ""},  // blanks are the key's own fill
      {"SMITHERS", "JOHN", "JR.", "S", "qualifier", "must end in a letter or digit"},
      {"SMITHERS", "JOHN", "U)SA", "S", "qualifier", "no ')'"},
      {"SMITHERS", "JOHN", "PHILIPPINES", "S", "qualifier", "is longer than 10 characters"},
      {"SMITH\xC3\xA9", "JOHN", "", "S", "last", "only plain printable characters"},
      {"SMITHERS", "JOHN", "USA", "", "stem", "must hold 1 to 8 characters"},
      {"SMITHERS", "JOHN", "USA", "SMITHERSON", "stem", "must hold 1 to 8 characters"},
      {"SMITHERS", "JOHN", "USA", "../X", "stem", "may hold only capital letters and digits"},
      {"SMITHERS", "JOHN", "USA", "smith", "stem", "may hold only capital letters and digits"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(std::string(c.last) + "/" + c.first + "/" + c.qualifier + "/" + c.stem);
    BoxerDraft draft;
    draft.lastName = c.last;
    draft.firstName = c.first;
    draft.qualifier = c.qualifier;
    draft.stem = c.stem;
    const std::vector<FieldProblem> problems = CheckDraft(draft);

    const std::string source = std::string("division = 3\n[[boxer]]\nlast = \"") + c.last +
                               "\"\nfirst = \"" + c.first + "\"\nqualifier = \"" + c.qualifier +
                               "\"\nstem = \"" + c.stem + "\"\n";
    DivisionSource read;
    const data::Status built = ReadDivisionSourceText(source, "mid.toml", read);
    const std::string error = built.message();
    if (c.field == nullptr) {
      EXPECT_TRUE(problems.empty()) << problems.front().message;
      EXPECT_TRUE(built.ok()) << error;
      continue;
    }
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front().field, c.field);
    EXPECT_NE(problems.front().message.find(c.message), std::string::npos)
        << problems.front().message;
    ASSERT_FALSE(built.ok());
    EXPECT_NE(error.find("field '" + problems.front().field + "': " + problems.front().message),
              std::string::npos)
        << error;
  }
}

TEST(BoxerRules, OutOfRangeRatingsAreNamedByTheirField) {
  BoxerDraft draft{"SMITHERS", "JOHN", "USA", "SMITHERS", {}, {}};
  draft.ratings.scoring = 10;
  draft.ratings.workRate[14] = 11;
  draft.ratings.injuries.clear();
  std::vector<std::string> fields;
  for (const FieldProblem& p : CheckDraft(draft)) fields.push_back(p.field);
  EXPECT_EQ(fields, (std::vector<std::string>{"scoring", "work_rate", "injuries"}));
}

TEST(BoxerRules, AProposedStemIsTheDivisionsLettersAndTheNameAndStaysFree) {
  EXPECT_EQ(ProposeHistoryStem(0, "PENNORSKI", {}), "HVPENNOR");
  EXPECT_EQ(ProposeHistoryStem(12, "Li", {}), "FLLI");
  EXPECT_EQ(ProposeHistoryStem(12, "O'BRIEN", {}), "FLOBRIEN");
  EXPECT_EQ(ProposeHistoryStem(0, "PENNORSKI", {"HVPENNOR"}), "HVPENNO2");
  EXPECT_EQ(ProposeHistoryStem(0, "PENNORSKI", {"HVPENNOR", "HVPENNO2"}), "HVPENNO3");
  std::set<std::string> taken = {"HVPENNOR"};
  for (int n = 2; n <= 9; ++n) taken.insert("HVPENNO" + std::to_string(n));
  EXPECT_EQ(ProposeHistoryStem(0, "PENNORSKI", taken), "HVPENN10");
  EXPECT_FALSE(CheckHistoryStem(ProposeHistoryStem(5, "", {})));
}

TEST(BoxerRules, TokenTextsAreReadOrRefusedWithoutChange) {
  TokenOverrides o;
  EXPECT_FALSE(SetTokenFromText(o, Token::Class, "K"));
  EXPECT_EQ(o.classLetter, 'K');
  EXPECT_FALSE(SetTokenFromText(o, Token::Activity, "4, 3 2"));
  EXPECT_EQ((*o.activity)[2], 2);
  EXPECT_EQ((*o.activity)[14], 2);  // the last one repeats
  std::string flags = "0x10";
  for (int kind = 1; kind < 16; ++kind) flags += ",0";
  EXPECT_FALSE(SetTokenFromText(o, Token::OffenseFlags, flags));
  EXPECT_EQ((*o.offenseFlags)[0], 0x10u);
  const TokenOverrides before = o;
  const struct {
    Token token;
    const char* text;
  } refused[] = {{Token::Class, "Q"},          {Token::FoulClass, "D"},
                 {Token::RingOrder, "AB"},     {Token::TkoRating, "70000"},
                 {Token::Rating, "101"},       {Token::Activity, ""},
                 {Token::InjuryOrder, "NM7"},  {Token::InjuryOrder, "NMPNMPN"},
                 {Token::DefenseFlags, "1 2"}, {Token::OffInstructions, "x"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(std::string(TokenField(r.token)) + " " + r.text);
    EXPECT_TRUE(SetTokenFromText(o, r.token, r.text));
    EXPECT_EQ(o, before);
  }
}

// A draft of ratings and a few overrides, through its record and back, and through its source.
TEST(BoxerRules, ARecordComesBackAsRatingsAndOverridesThatMakeItAgain) {
  BoxerDraft draft{"CRAGHOLM", "DUFF", "CORK", "MWCRAG", {}, {}};
  draft.ratings.power = 9;
  draft.ratings.chin = 2;
  draft.ratings.handSpeed = 7;
  draft.ratings.workRate = {9, 9, 8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 3};
  draft.ratings.dirtiness = 8;
  draft.ratings.badNights = 3;
  draft.ratings.injuries = "BJS";
  ASSERT_FALSE(SetTokenFromText(draft.tokens, Token::RingOrder, "Z"));
  ASSERT_FALSE(SetTokenFromText(draft.tokens, Token::InjuryOrder, "QQ"));
  records::BoxerRecord record;
  ASSERT_TRUE(MakeDraftRecord(draft, record));

  bool exact = false;
  const BoxerDraft back = DraftFromRecord(record, &exact);
  EXPECT_TRUE(exact);
  EXPECT_EQ(back.lastName, "CRAGHOLM");
  EXPECT_EQ(back.stem, "MWCRAG");
  EXPECT_EQ(back.tokens, draft.tokens);  // the ratings give every other token
  EXPECT_EQ(back.ratings.chin, 2);

  DivisionSource source;
  const data::Status read = ReadDivisionSourceText(FormatBoxerSource(3, back), "man.toml", source);
  ASSERT_TRUE(read.ok()) << read.message() << "\n" << FormatBoxerSource(3, back);
  ASSERT_EQ(source.boxers.size(), 1u);
  records::BoxerRecord again;
  ASSERT_TRUE(MakeBoxerRecord(source.boxers[0], again));
  EXPECT_EQ(again.bytes, record.bytes);
}

// A boxer made of ratings alone comes back with the very ratings he was entered with, not other
// ratings that happen to give the same tokens and round to the same overall figure.
TEST(BoxerRules, RatingsComeBackAsEntered) {
  Ratings fewChanged;
  fewChanged.power = 8;
  fewChanged.chin = 3;
  Ratings guarded;
  guarded.defence = 7;
  guarded.durability = 3;
  guarded.ringGeneralship = 8;
  const struct {
    const char* name;
    Ratings ratings;
  } cases[] = {
      {"defaults", Ratings{}}, {"power 8 chin 3", fewChanged}, {"defence 7 durability 3", guarded}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoxerDraft draft{"TESTMAN", "AL", "OHIO", "HVTESTMA", c.ratings, {}};
    records::BoxerRecord record;
    ASSERT_TRUE(MakeDraftRecord(draft, record));
    bool exact = false;
    const BoxerDraft back = DraftFromRecord(record, &exact);
    EXPECT_TRUE(exact);
    EXPECT_TRUE(back.tokens.empty());
    // The source names every rating, so it shows any that came back otherwise.
    EXPECT_EQ(FormatBoxerSource(0, back), FormatBoxerSource(0, draft));
  }
}

// Every shipped boxer is made of ratings alone, so his record gives back ratings without an
// override, and his source alone builds the same record.
TEST(BoxerRules, EveryShippedBoxerComesBackFromHisRecordWithoutOverrides) {
  const char* root = std::getenv("RINGWALD_SOURCE_DIR");
  if (root == nullptr) GTEST_SKIP() << "RINGWALD_SOURCE_DIR is not set";
  std::vector<DivisionSource> sources;
  const data::Status read = ReadRosterSources(std::string(root) + "/roster", sources);
  ASSERT_TRUE(read.ok()) << read.message();
  int boxers = 0;
  for (const DivisionSource& division : sources) {
    for (const SourceBoxer& boxer : division.boxers) {
      SCOPED_TRACE(boxer.lastName);
      records::BoxerRecord record;
      ASSERT_TRUE(MakeBoxerRecord(boxer, record));
      bool exact = false;
      const BoxerDraft draft = DraftFromRecord(record, &exact);
      EXPECT_TRUE(exact);
      EXPECT_TRUE(draft.tokens.empty()) << FormatBoxerSource(division.division, draft);
      DivisionSource one;
      const data::Status again =
          ReadDivisionSourceText(FormatBoxerSource(division.division, draft), "one", one);
      ASSERT_TRUE(again.ok()) << again.message();
      records::BoxerRecord built;
      ASSERT_TRUE(MakeBoxerRecord(one.boxers.at(0), built));
      EXPECT_EQ(built.bytes, record.bytes);
      ++boxers;
    }
  }
  EXPECT_GT(boxers, 400);
}

}  // namespace
}  // namespace ringwald::roster
