// SPDX-License-Identifier: GPL-3.0-or-later
// The roster sources and the builder: bad sources refused with the file, boxer and field named,
// and the division files built from good ones and written back.

#include "roster/roster_source.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <set>

#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/data_path.h"
#include "data/ratings_file.h"
#include "data/ratings_record.h"
#include "engine/bout.h"
#include "engine/events.h"
#include "engine/messages.h"
#include "league/narration_coverage.h"
#include "roster/ratings_model.h"
#include "roster/roster_build.h"
#include "tests/roster/roster_test_support.h"

namespace ringwald::roster {
namespace {

using testing::ScratchDir;

const char* kOneBoxer = R"(division = 3
[[boxer]]
last = "SMITHERS"
first = "JOHN"
qualifier = "USA"
stem = "SMITHERS"
)";

// Changes the first match only, and returns the text as it was when there is none. A pattern that
// no longer fits kOneBoxer therefore leaves a good source, and the case that expected a refusal
// fails.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// One source to refuse: the whole text of the file, and the pieces looked for in the message.
struct BadSource {
  const char* what;
  std::string text;
  std::vector<std::string> said;  // every piece the message must hold
};

TEST(RosterSource, RefusesABadSourceNamingFileBoxerAndField) {
  const std::string boxer1 = "mid.toml: boxer 1 (SMITHERS, JOHN): field '";
  const BadSource cases[] = {
      {"unknown field", std::string(kOneBoxer) + "punch = 5\n", {boxer1 + "punch': unknown field"}},
      {"out-of-range rating",
       std::string(kOneBoxer) + "power = 11\n",
       {boxer1 + "power': 11 is outside 0 to 10"}},
      {"negative rating",
       std::string(kOneBoxer) + "chin = -1\n",
       {boxer1 + "chin': -1 is outside"}},
      {"scoring style above 9",
       std::string(kOneBoxer) + "scoring = 10\n",
       {boxer1 + "scoring': 10 is outside 0 to 9"}},
      {"a rating in quotes",
       std::string(kOneBoxer) + "defence = \"high\"\n",
       {boxer1 + "defence': must be a whole number"}},
      {"work rate out of range",
       std::string(kOneBoxer) + "work_rate = [5, 12]\n",
       {boxer1 + "work_rate': 12 is outside 0 to 10"}},
      {"too many work rates",
       std::string(kOneBoxer) + "work_rate = [5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5]\n",
       {boxer1 + "work_rate': must hold 1 to 15 numbers"}},
      {"unknown injury",
       std::string(kOneBoxer) + "injuries = [\"nose\", \"knee\"]\n",
       {boxer1 + "injuries': \"knee\" is not an injury"}},
      {"the unknown injury is not offered",
       std::string(kOneBoxer) + "injuries = [\"unknown\"]\n",
       {boxer1 + "injuries': \"unknown\" is not an injury"}},
      {"duplicate name",
       std::string(kOneBoxer) + "[[boxer]]\nlast = \"SMITHERS\"\nfirst = \"JOHN\"\nqualifier = "
                                "\"USA\"\nstem = \"SMITH2\"\n",
       {"mid.toml: boxer 2 (SMITHERS, JOHN): field 'last': duplicate name in this division"}},
      {"last name the fight card cannot read back",
       Replace(kOneBoxer, "SMITHERS\"\nfirst", "O'NEIL\"\nfirst"),
       {"mid.toml: boxer 1 (O'NEIL, JOHN): field 'last': the fight card could not read"}},
      {"qualifier trimmed on the card",
       Replace(kOneBoxer, "\"USA\"", "\"JR.\""),
       {boxer1 + "qualifier': the fight card could not read \"JR.\" back"}},
      {"first name with a parenthesis",
       Replace(kOneBoxer, "\"JOHN\"", "\"JO(HN\""),
       {"boxer 1 (SMITHERS, JO(HN): field 'first': the fight card could not read"}},
      {"last name too long",
       Replace(kOneBoxer, "\"SMITHERS\"\nfirst", "\"SMITHERSONWORTHY\"\nfirst"),
       {"field 'last': \"SMITHERSONWORTHY\" is longer than 15 characters"}},
      {"qualifier too long",
       Replace(kOneBoxer, "\"USA\"", "\"PHILIPPINES\""),
       {boxer1 + "qualifier': \"PHILIPPINES\" is longer than 10 characters"}},
      {"missing first name",
       Replace(kOneBoxer, "first = \"JOHN\"\n", ""),
       {"boxer 1 (SMITHERS): field 'first': missing"}},
      {"stem that leaves the program directory",
       Replace(kOneBoxer, "stem = \"SMITHERS\"", "stem = \"../X\""),
       {boxer1 + "stem': \"../X\" may hold only capital letters and digits"}},
      {"stem too long",
       Replace(kOneBoxer, "stem = \"SMITHERS\"", "stem = \"SMITHERSON\""),
       {boxer1 + "stem': \"SMITHERSON\" must hold 1 to 8 characters"}},
      {"unknown token",
       std::string(kOneBoxer) + "[boxer.tokens]\nclass_code = 66\n",
       {boxer1 + "tokens.class_code': unknown field"}},
      {"bad foul class",
       std::string(kOneBoxer) + "[boxer.tokens]\nfoul_class = \"D\"\n",
       {boxer1 + "foul_class': must be \"A\", \"B\" or \"C\""}},
      {"bad scoring letter",
       std::string(kOneBoxer) + "[boxer.tokens]\nclass = \"Q\"\n",
       {boxer1 + "tokens.class': must be one of the letters"}},
      {"flags of the wrong count",
       std::string(kOneBoxer) + "[boxer.tokens]\noffense_flags = [1, 2]\n",
       {boxer1 + "tokens.offense_flags': must hold exactly 16 numbers"}},
      {"unknown field of the file",
       std::string("season = 1\n") + kOneBoxer,
       {"mid.toml: field 'season': unknown field"}},
      {"unknown division",
       Replace(kOneBoxer, "division = 3", "division = \"Superheavy\""),
       {"mid.toml: field 'division': \"Superheavy\" is not a division"}},
      {"division out of range",
       Replace(kOneBoxer, "division = 3", "division = 13"),
       {"mid.toml: field 'division': 13 is outside 0 to 12"}},
      {"no boxers", "division = 3\n", {"mid.toml: field 'boxer': the file holds no [[boxer]]"}},
      {"not TOML", std::string(kOneBoxer) + "power = = 3\n", {"mid.toml:7:"}},
  };
  for (const BadSource& c : cases) {
    SCOPED_TRACE(c.what);
    DivisionSource source;
    const data::Status read = ReadDivisionSourceText(c.text, "mid.toml", source);
    EXPECT_FALSE(read.ok());
    const std::string error = read.message();
    for (const std::string& piece : c.said)
      EXPECT_NE(error.find(piece), std::string::npos) << error;
  }
}

TEST(RosterSource, ReadsRatingsAndTokens) {
  DivisionSource source;
  const data::Status read = ReadDivisionSourceText(testing::kSmallSource, "small.toml", source);
  ASSERT_TRUE(read.ok()) << read.message();
  EXPECT_EQ(source.division, 3);
  ASSERT_EQ(source.boxers.size(), 5u);
  const SourceBoxer& anville = source.boxers[0];
  EXPECT_EQ(anville.qualifier, "OHIO");
  EXPECT_EQ(anville.profile.historyStem.view(), "TANVILLE");
  EXPECT_EQ(anville.profile.injuryOrder.view(), "NP");
  // A short work-rate list repeats its last value to round 15.
  Ratings r;
  r.power = 9;
  r.chin = 6;
  r.defence = 4;
  r.workRate = {7, 7, 6, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  r.injuries = "NP";
  EXPECT_EQ(anville.profile.activity, ProfileFromRatings(r).activity);
  EXPECT_EQ(anville.profile.offenseFlags, ProfileFromRatings(r).offenseFlags);
  const SourceBoxer& eastmark = source.boxers[4];
  EXPECT_EQ(eastmark.profile.classCode, 'K');
  EXPECT_EQ(eastmark.profile.foulClass, 'C');
  EXPECT_EQ(eastmark.profile.tkoRating, 40);
  EXPECT_EQ(eastmark.profile.activity[14], 6);
  EXPECT_EQ(eastmark.profile.offenseFlags[13], 0x00800C80u);
  EXPECT_EQ(eastmark.profile.defenseFlags[7], 0x0800u);
  EXPECT_EQ(eastmark.profile.spareNumber1, 55);
}

TEST(RosterSource, StemsAreUniqueOverTheWholeRosterAndDivisionsAppearOnce) {
  ScratchDir dir;
  dir.write("src/a.toml", kOneBoxer);
  dir.write("src/b.toml", Replace(Replace(kOneBoxer, "division = 3", "division = \"Flyweight\""),
                                  "\"JOHN\"", "\"JACK\""));
  std::vector<DivisionSource> sources;
  data::Status read = ReadRosterSources(dir.path() + "/src", sources);
  EXPECT_FALSE(read.ok());
  std::string error = read.message();
  EXPECT_NE(error.find("b.toml: boxer 1 (SMITHERS, JACK): field 'stem': \"SMITHERS\" is already "
                       "the history stem of "),
            std::string::npos)
      << error;

  dir.write("src/b.toml", Replace(kOneBoxer, "stem = \"SMITHERS\"", "stem = \"OTHER\""));
  read = ReadRosterSources(dir.path() + "/src", sources);
  EXPECT_FALSE(read.ok());
  error = read.message();
  EXPECT_NE(error.find("b.toml: field 'division': Middleweight is already the division of"),
            std::string::npos)
      << error;
}

TEST(RosterBuild, WritesTheDivisionFilesAndReadsThemBack) {
  ScratchDir dir;
  dir.write("src/middle.toml", testing::kSmallSource);
  std::string data = dir.sub("data");
  // A stale history from an earlier roster: a build does not touch the folder it is in unless
  // told to start again, and then every career starts again.
  dir.write("data/TANVILLE.REC", "old");
  EXPECT_FALSE(BuildRoster(dir.path() + "/src", data).ok());
  EXPECT_TRUE(std::filesystem::exists(data + "/TANVILLE.REC"));
  const data::Result<std::string> made = BuildRoster(dir.path() + "/src", data, true);
  ASSERT_TRUE(made.ok()) << made.status().message();
  EXPECT_FALSE(std::filesystem::exists(data + "/TANVILLE.REC"));

  data::League built(data);
  std::vector<records::BoxerKey> keys;
  ASSERT_TRUE(data::ListBoxerKeys(built, 3, keys));
  ASSERT_EQ(keys.size(), 5u);
  EXPECT_EQ(data::FormatBoxerName(keys[0]), "ANVILLE   ROSCO     (OHIO)");
  // What the fight card lists it can read back and fetch.
  for (const records::BoxerKey& key : keys) {
    records::BoxerKey back;
    data::ParseBoxerItem(data::FormatBoxerName(key), back);
    records::BoxerRecord record;
    EXPECT_TRUE(data::ReadBoxer(built, 3, back, record)) << data::FormatBoxerName(key);
  }
  int careers = 0;
  ASSERT_TRUE(data::ListRatings(built, 3, 0, [&](const data::RatingsRecord& record) {
    data::CareerLine line = data::ParseCareerLine(record);
    EXPECT_EQ(line.wins + line.losses + line.draws + line.kos, 0u);
    EXPECT_TRUE(data::IsWellFormedCareerLine(record));
    ++careers;
    return true;
  }));
  EXPECT_EQ(careers, 5);

  // Written back in the expert form, the source builds the very same records.
  const data::Result<std::string> exported = ExportRoster(data, dir.path() + "/exported");
  ASSERT_TRUE(exported.ok()) << exported.status().message();
  std::vector<records::BoxerRecord> first;
  for (const records::BoxerKey& key : keys) {
    first.emplace_back();
    ASSERT_TRUE(data::ReadBoxer(built, 3, key, first.back()));
  }
  std::string again = dir.sub("again");
  const data::Result<std::string> remade = BuildRoster(dir.path() + "/exported", again);
  ASSERT_TRUE(remade.ok()) << remade.status().message();
  data::League rebuilt(again);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    records::BoxerRecord record;
    ASSERT_TRUE(data::ReadBoxer(rebuilt, 3, keys[i], record));
    EXPECT_EQ(record.bytes, first[i].bytes) << data::FormatBoxerName(keys[i]);
  }
}

TEST(RosterBuild, ABadSourceWritesNothing) {
  ScratchDir dir;
  dir.write("src/middle.toml", testing::kSmallSource);
  dir.write("src/zfly.toml", Replace(Replace(kOneBoxer, "division = 3", "division = 12"),
                                     "stem = \"SMITHERS\"", "stem = \"FLY1\"\npower = 12"));
  std::string data = dir.sub("data");
  const data::Result<std::string> made = BuildRoster(dir.path() + "/src", data);
  EXPECT_FALSE(made.ok());
  const std::string error = made.status().message();
  EXPECT_NE(error.find("zfly.toml: boxer 1 (SMITHERS, JOHN): field 'power'"), std::string::npos)
      << error;
  EXPECT_FALSE(std::filesystem::exists(data + "/MIDDLE"));
}

TEST(RosterBuild, TheShippedRosterIsWellFormed) {
  const char* root = std::getenv("RINGWALD_SOURCE_DIR");
  if (root == nullptr) GTEST_SKIP() << "RINGWALD_SOURCE_DIR is not set";
  std::vector<DivisionSource> sources;
  const data::Status read = ReadRosterSources(std::string(root) + "/roster", sources);
  ASSERT_TRUE(read.ok()) << read.message();
  ASSERT_EQ(sources.size(), 13u);
  std::set<int> divisions;
  for (const DivisionSource& source : sources) {
    divisions.insert(source.division);
    EXPECT_GE(source.boxers.size(), 24u) << source.file;
  }
  EXPECT_EQ(divisions.size(), 13u);
}

// "*** Unknown injury ***" is the engine's answer to an injury letter it cannot name, and a
// reader takes it for a fault. No shipped boxer carries such a letter, and 2,000 bouts of every
// division (any pairs, seeds and lengths) never narrate it.
TEST(RosterBuild, NoShippedBoxerIsNarratedAnUnknownInjury) {
  const char* root = std::getenv("RINGWALD_SOURCE_DIR");
  if (root == nullptr) GTEST_SKIP() << "RINGWALD_SOURCE_DIR is not set";
  std::vector<DivisionSource> sources;
  const data::Status read = ReadRosterSources(std::string(root) + "/roster", sources);
  ASSERT_TRUE(read.ok()) << read.message();
  std::mt19937 pick(15);
  constexpr std::array<std::uint16_t, 5> kLengths = {3, 6, 10, 12, 15};
  for (const DivisionSource& source : sources) {
    for (const SourceBoxer& boxer : source.boxers) {
      for (char letter : boxer.profile.injuryOrder.view()) {
        if (letter == 'P') continue;  // the swelling eye, narrated apart from the others
        EXPECT_NE(engine::InjuryLetterMessage(letter), engine::msg::kUnknownInjury)
            << source.file << ": " << boxer.lastName << " has the injury letter " << letter;
      }
    }
    const DivisionBoxers boxers = BoxersOfSource(source);
    ASSERT_GE(boxers.records.size(), 2u) << source.file;
    auto request = std::make_unique<engine::BoutRequest>();
    request->division = static_cast<std::int16_t>(source.division);
    NarrationCoverage narrated;
    std::uniform_int_distribution<std::size_t> boxer(0, boxers.records.size() - 1);
    for (int bout = 0; bout < 2000; ++bout) {
      const std::size_t first = boxer(pick);
      std::size_t second = boxer(pick);
      while (second == first) second = boxer(pick);
      request->first = boxers.records[first];
      request->second = boxers.records[second];
      request->rounds = kLengths[pick() % kLengths.size()];
      engine::Bout fought(*request, narrated, nullptr, static_cast<std::uint16_t>(pick()));
      fought.run();
    }
    EXPECT_EQ(narrated.counts().count(engine::msg::kUnknownInjury), 0u) << source.file;
    EXPECT_EQ(narrated.counts().count(0), 0u) << source.file << ": a line matched no message";
  }
}

TEST(RosterSource, SourceFileNameIsTheLowerCaseStem) {
  // Division 6 shows that a shortened stem is used, with no blank or point in it.
  EXPECT_EQ(SourceFileName(6), "jrwelter.toml");
}

}  // namespace
}  // namespace ringwald::roster
