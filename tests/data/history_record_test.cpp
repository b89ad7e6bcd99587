#include "data/history_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "data/boxer_name.h"
#include "data/local_date.h"

namespace ringwald::data {
namespace {

// Sets TZ (or unsets it for nullopt) for one scope.
class ScopedTz {
 public:
  explicit ScopedTz(std::optional<std::string> value) {
    if (const char* old = std::getenv("TZ")) m_old = old;
    if (value) {
      ::setenv("TZ", value->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
  }
  ~ScopedTz() {
    if (m_old) {
      ::setenv("TZ", m_old->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
  }

 private:
  std::optional<std::string> m_old;
};

HistoryFacts SampleFacts() {
  HistoryFacts facts;
  facts.date = 700531200;  // 1992-03-14 00:00 UTC
  facts.opponent = MakeBoxerKey("JONES", "ROY", "USA");
  facts.resultText = "<W> KO -7";
  facts.wins = 12;
  facts.losses = 3;
  facts.draws = 1;
  facts.kos = 8;
  return facts;
}

TEST(HistoryRecord, FormatsTheBoutIntoExactly114Bytes) {
  HistoryRecord record;
  ASSERT_TRUE(FormatHistoryRecord(SampleFacts(), record));
  std::string text(record.bytes.data(), record.bytes.size());
  EXPECT_EQ(text.substr(0, 11), " 700531200 ");
  EXPECT_EQ(text.substr(11, 43), KeyText(MakeBoxerKey("JONES", "ROY", "USA")));
  EXPECT_EQ(text.substr(54), " <W> KO -7                    12          3     1          8");
  EXPECT_EQ(text.substr(55, 20), "<W> KO -7           ");
  EXPECT_EQ(text.substr(76, 10), "        12");
  EXPECT_EQ(text.substr(104, 10), "         8");
  EXPECT_TRUE(IsWellFormedHistoryRecord(record));

  auto key = HistoryDateKey(700531200);
  EXPECT_EQ(std::string(key.data(), key.size()), text.substr(0, 11));
}

TEST(HistoryRecord, ParsesTheShownFieldsBack) {
  HistoryRecord record;
  ASSERT_TRUE(FormatHistoryRecord(SampleFacts(), record));
  HistoryEntry entry = ParseHistoryRecord(record);
  EXPECT_EQ(entry.date, 700531200);
  EXPECT_EQ(KeyText(entry.opponent), KeyText(SampleFacts().opponent));
  // The leading space and the first 18 characters of the result field.
  EXPECT_EQ(entry.resultText, " <W> KO -7         ");
  EXPECT_EQ(entry.resultText.size(), kShownResultLength);
  EXPECT_EQ(entry.wins, 12u);
  EXPECT_EQ(entry.losses, 3u);
  EXPECT_EQ(entry.draws, 1u);
  EXPECT_EQ(entry.kos, 8u);
}

TEST(HistoryRecord, RefusesAResultTextWiderThanItsField) {
  HistoryFacts facts = SampleFacts();
  facts.resultText = std::string(21, 'x');
  HistoryRecord record;
  record.bytes.fill('#');
  EXPECT_FALSE(FormatHistoryRecord(facts, record));
  EXPECT_EQ(record.bytes[0], '#');
  facts.resultText = std::string(20, 'x');
  EXPECT_TRUE(FormatHistoryRecord(facts, record));
}

TEST(HistoryRecord, GarbageParsesToZerosAndIsNotWellFormed) {
  HistoryRecord record;
  record.bytes.fill('z');
  HistoryEntry entry = ParseHistoryRecord(record);
  EXPECT_EQ(entry.date, 0);
  EXPECT_EQ(entry.wins, 0u);
  EXPECT_EQ(entry.resultText, std::string(19, 'z'));
  EXPECT_FALSE(IsWellFormedHistoryRecord(record));
  record.bytes.fill('\0');
  EXPECT_FALSE(IsWellFormedHistoryRecord(record));
}

TEST(FormatHistoryLine, ShowsTheLocalDateOpponentResultAndRecord) {
  ScopedTz tz("UTC");
  HistoryRecord record;
  ASSERT_TRUE(FormatHistoryRecord(SampleFacts(), record));
  EXPECT_EQ(FormatHistoryLine(ParseHistoryRecord(record)),
            "3/14/1992\tJONES   ROY     (USA)\t <W> KO -7         \t12-3-1, 8 Ko's");
}

TEST(LocalDate, FollowsTheRulesOfTz) {
  const std::int64_t t = 700531200;  // 1992-03-14 00:00 UTC
  {
    ScopedTz tz("UTC0");
    EXPECT_EQ(ToLocalDate(t).day, 14);
  }
  {
    ScopedTz tz("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(ToLocalDate(t - 1800).day, 14);  // 23:30 UTC is 00:30 in Central Europe
  }
  {
    ScopedTz tz("America/Los_Angeles");
    LocalDate d = ToLocalDate(t);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 13);
    EXPECT_EQ(d.year, 1992);
  }
}

TEST(LocalDate, WithoutAUsableTzIsFiveHoursWestWithDaylightSaving) {
  const std::int64_t winterEvening = 700531200 + 4 * 3600;         // 1992-03-14 04:00 UTC
  const std::int64_t summerEvening = 710812800 + 4 * 3600 + 1800;  // 1992-07-11 04:30 UTC
  for (std::optional<std::string> value :
       {std::optional<std::string>(""), std::optional<std::string>("garbage!"),
        std::optional<std::string>("XYZ")}) {
    ScopedTz tz(value);
    EXPECT_EQ(ToLocalDate(winterEvening).day, 13) << value.value_or("(unset)");  // 23:00 EST
    EXPECT_EQ(ToLocalDate(summerEvening).day, 11) << value.value_or("(unset)");  // 00:30 EDT
  }
}

TEST(LocalDate, TheFallbackZoneAgreesWithTheEasternZoneOfTheSystem) {
  if (!IsValidTimeZone("EST5EDT")) GTEST_SKIP();
  // Every half hour of a few years, in both eras of rules.
  for (std::int64_t year : {1974, 1975, 1986, 1987, 2006, 2007, 2037}) {
    std::tm start{};
    start.tm_year = static_cast<int>(year - 1900);
    start.tm_mday = 1;
    std::int64_t yearStart = static_cast<std::int64_t>(::timegm(&start));
    std::vector<std::tm> fallback;
    {
      ScopedTz tz("garbage!");
      for (std::int64_t t = yearStart; t < yearStart + 366 * 86400; t += 1800) {
        fallback.push_back(LocalTimeOf(t));
      }
    }
    ScopedTz tz("EST5EDT");
    std::size_t i = 0;
    for (std::int64_t t = yearStart; t < yearStart + 366 * 86400; t += 1800, ++i) {
      std::tm system = LocalTimeOf(t);
      ASSERT_EQ(fallback[i].tm_mday, system.tm_mday) << t;
      ASSERT_EQ(fallback[i].tm_hour, system.tm_hour) << t;
      ASSERT_EQ(fallback[i].tm_isdst, system.tm_isdst) << t;
    }
  }
}

TEST(LocalDate, WithoutTzIsTheSystemZone) {
  const std::int64_t moment = 700531200 + 4 * 3600;
  ScopedTz tz(std::nullopt);
  std::tm ours = LocalTimeOf(moment);
  ::tzset();
  auto t = static_cast<std::time_t>(moment);
  std::tm system{};
  ::localtime_r(&t, &system);
  EXPECT_EQ(ours.tm_mday, system.tm_mday);
  EXPECT_EQ(ours.tm_hour, system.tm_hour);
}

TEST(IsValidTimeZone, KnowsZoneFilesAndPosixRules) {
  for (const char* good : {"UTC", "UTC0", "EST5EDT", "Europe/Berlin", ":Europe/Berlin", ":",
                           "CET-1CEST,M3.5.0,M10.5.0/3", "<+0330>-3:30", "AAA5BBB4,J60,300/2"}) {
    EXPECT_TRUE(IsValidTimeZone(good)) << good;
  }
  for (const char* bad : {"", "garbage!", "XYZ", "E5", "CET-1CEST,M13.5.0,M10.5.0",
                          "../../etc/passwd", "CET-1CEST,M3.5.0"}) {
    EXPECT_FALSE(IsValidTimeZone(bad)) << bad;
  }
}

}  // namespace
}  // namespace ringwald::data
