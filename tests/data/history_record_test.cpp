// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/history_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/boxer_name.h"
#include "data/local_date.h"
#include "tests/support/scoped_tz.h"

namespace ringwald::data {
namespace {

using ringwald::testing::ScopedTz;

// The four counts all differ, so two columns swapped in formatting or parsing would show.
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

// From offset 54 the record holds a space, the result in 20 columns, then wins, losses, draws and
// knockouts right-aligned in 10, 10, 5 and 10 columns, each after one space: 54 + 21 + 11 + 11 + 6
// + 11 = 114.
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

  // The search key must equal the first 11 bytes of the record, spaces included, or a lookup by
  // date would not match what is stored.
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
  // The field is 20 columns wide but only 18 of them come back, so a text that fills it loses its
  // last two characters. The nine of this sample are all kept.
  EXPECT_EQ(entry.resultText.size(), kShownResultLength);
  EXPECT_EQ(entry.wins, 12u);
  EXPECT_EQ(entry.losses, 3u);
  EXPECT_EQ(entry.draws, 1u);
  EXPECT_EQ(entry.kos, 8u);
}

// At 21 characters the text is one too wide and is refused rather than cut; 20 fits exactly. The
// '#' filled in beforehand shows that a refusal leaves the start of the record as it was.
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

// Parsing has no way to report failure: unreadable numbers become 0 and text is passed on as it
// is. Only IsWellFormedHistoryRecord tells such a record from a real one with zero counts.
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
  // The sample moment is midnight UTC, so in any zone to the west the line would show 3/13
  // instead.
  ScopedTz tz("UTC");
  HistoryRecord record;
  ASSERT_TRUE(FormatHistoryRecord(SampleFacts(), record));
  EXPECT_EQ(FormatHistoryLine(ParseHistoryRecord(record)),
            "3/14/1992\tJONES   ROY     (USA)\t <W> KO -7         \t12-3-1, 8 Ko's");
}

TEST(LocalDate, FollowsTheRulesOfTz) {
  // Midnight is where small shifts show: half an hour earlier is still the 13th in UTC, but
  // already the 14th one hour to the east.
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

// Both moments are picked so that the wrong offset lands on another day. Four hours west would put
// the winter one at 00:00 on the 14th, and five hours west would put the summer one at 23:30 on
// the 10th.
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
    // The year is measured from its start in UTC, so the first hours tested still belong to the
    // previous local year.
    std::tm start{};
    start.tm_year = static_cast<int>(year - 1900);
    start.tm_mday = 1;
    std::int64_t yearStart = static_cast<std::int64_t>(::timegm(&start));
    std::vector<std::tm> fallback;
    {
      ScopedTz tz("garbage!");
      // 366 days of 48 half hours give 17568 entries; in a shorter year the last day runs into the
      // next one.
      for (std::int64_t t = yearStart; t < yearStart + 366 * 86400; t += 1800) {
        fallback.push_back(LocalTimeOf(t));
      }
    }
    // Only one TZ can be in force at a time, so the fallback's times were all collected first. The
    // index i must advance together with t to compare the same moments.
    ScopedTz tz("EST5EDT");
    std::size_t i = 0;
    for (std::int64_t t = yearStart; t < yearStart + 366 * 86400; t += 1800, ++i) {
      std::tm system = LocalTimeOf(t);
      ASSERT_EQ(fallback[i].tm_mday, system.tm_mday) << t;
      ASSERT_EQ(fallback[i].tm_hour, system.tm_hour) << t;
      // In the hour shown twice in autumn the clock alone is ambiguous; this flag tells the two
      // passes apart.
      ASSERT_EQ(fallback[i].tm_isdst, system.tm_isdst) << t;
    }
  }
}

TEST(LocalDate, WithoutTzIsTheSystemZone) {
  const std::int64_t moment = 700531200 + 4 * 3600;
  ScopedTz tz(std::nullopt);
  // Asked before tzset is called below, so the result cannot depend on the test having refreshed
  // the zone. The call is for localtime_r, which need not reread TZ by itself.
  std::tm ours = LocalTimeOf(moment);
  ::tzset();
  auto t = static_cast<std::time_t>(moment);
  std::tm system{};
  ::localtime_r(&t, &system);
  EXPECT_EQ(ours.tm_mday, system.tm_mday);
  EXPECT_EQ(ours.tm_hour, system.tm_hour);
}

TEST(LocalDate, FollowsEveryChangeOfTzAtOnce) {
  const std::int64_t t = 700531200;  // 1992-03-14 00:00 UTC
  // The system's zone as the C library reads it, looked up after ours.
  auto systemMoment = [t] {
    ::tzset();
    auto time = static_cast<std::time_t>(t);
    std::tm tm{};
    ::localtime_r(&time, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return std::string(text);
  };
  // Each change comes well within a second of the one before, and values come back.
  const std::optional<std::string> zones[] = {
      "UTC0",       "America/Los_Angeles", "UTC0",       "garbage!",     "Europe/Berlin",
      std::nullopt, "America/Los_Angeles", std::nullopt, "<+0330>-3:30", "America/Los_Angeles"};
  const char* shown[] = {"1992-03-14 00:00:00", "1992-03-13 16:00:00",
                         "1992-03-14 00:00:00", "1992-03-13 19:00:00",
                         "1992-03-14 01:00:00", nullptr,
                         "1992-03-13 16:00:00", nullptr,
                         "1992-03-14 03:30:00", "1992-03-13 16:00:00"};
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < std::size(zones); ++i) {
      ScopedTz tz(zones[i]);
      const std::string ours = ShownMoment(t);
      EXPECT_EQ(ours, shown[i] ? std::string(shown[i]) : systemMoment())
          << zones[i].value_or("(unset)");
    }
  }
  // Another part of the program may have the C library read a zone in between: a TZ that is
  // back to its value is still followed.
  ScopedTz berlin(std::string("Europe/Berlin"));
  EXPECT_EQ(ShownMoment(t), "1992-03-14 01:00:00");
  {
    ScopedTz other(std::string("America/Los_Angeles"));
    ::tzset();
  }
  EXPECT_EQ(ShownMoment(t), "1992-03-14 01:00:00");
}

TEST(LocalDate, EveryTextOfAMomentFollowsTheSameZoneRule) {
  struct Case {
    const char* tz;
    std::int64_t moment;
    // From the first row, for example, IsoDate must give 1992-03-13 and FileNameStamp
    // 19920313-160000.
    const char* iso;  // IsoMoment; IsoDate, ShownMoment and FileNameStamp are read off it
  };
  const Case cases[] = {
      {"America/Los_Angeles", 700531200, "1992-03-13T16:00:00-08:00"},
      {"UTC0", 700531200, "1992-03-14T00:00:00+00:00"},
      {"<+0330>-3:30", 700531200 + 59, "1992-03-14T03:30:59+03:30"},
      // A TZ the C library cannot use: the eastern zone the histories are dated by.
      {"garbage!", 700531200 + 4 * 3600, "1992-03-13T23:00:00-05:00"},
      {"", 710812800 + 4 * 3600 + 1800, "1992-07-11T00:30:00-04:00"},
  };
  for (const Case& c : cases) {
    ScopedTz tz(std::string(c.tz));
    const std::string iso = c.iso;
    EXPECT_EQ(IsoMoment(c.moment), iso) << c.tz;
    EXPECT_EQ(IsoDate(c.moment), iso.substr(0, 10)) << c.tz;
    EXPECT_EQ(ShownMoment(c.moment), iso.substr(0, 10) + " " + iso.substr(11, 8)) << c.tz;
    EXPECT_EQ(FileNameStamp(c.moment), iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2) +
                                           "-" + iso.substr(11, 2) + iso.substr(14, 2) +
                                           iso.substr(17, 2))
        << c.tz;
    // The way back from date and clock must hit the same second, which the row ending in :59
    // checks for seconds as well.
    const LocalDate date = ToLocalDate(c.moment);
    EXPECT_EQ(MomentOfLocalTime(date, std::stoi(iso.substr(11, 2)), std::stoi(iso.substr(14, 2)),
                                std::stoi(iso.substr(17, 2))),
              c.moment)
        << c.tz;
    EXPECT_EQ(MomentOfIsoDate(iso.substr(0, 10), 0), MomentOfLocalTime(date, 0)) << c.tz;
  }
}

TEST(LocalDate, DaysLaterKeepTheClockAcrossDaylightSavingTime) {
  struct Case {
    const char* tz;
    const char* start;  // at 21:00
    std::int64_t days;
    const char* later;  // IsoMoment of the day `days` later
  };
  // The last row crosses a whole year: 1993 has 365 days, so 366 days after 31 December 1992 is 1
  // January 1994.
  const Case cases[] = {
      {"America/New_York", "2026-03-07", 1, "2026-03-08T21:00:00-04:00"},  // 23 hours later
      {"America/New_York", "2026-10-31", 2, "2026-11-02T21:00:00-05:00"},
      {"Europe/Berlin", "2026-03-28", 1, "2026-03-29T21:00:00+02:00"},
      {"UTC", "2026-02-28", 1, "2026-03-01T21:00:00+00:00"},
      {"garbage!", "2026-03-07", 1, "2026-03-08T21:00:00-04:00"},  // the fallback's own change
      {"garbage!", "1992-12-31", 366, "1994-01-01T21:00:00-05:00"},
  };
  for (const Case& c : cases) {
    ScopedTz tz(std::string(c.tz));
    const std::optional<std::int64_t> start = MomentOfIsoDate(c.start, 21);
    ASSERT_TRUE(start.has_value()) << c.tz << ' ' << c.start;
    // The first 19 characters are date and clock without the offset, which differs between rows.
    EXPECT_EQ(IsoMoment(*start).substr(0, 19), std::string(c.start) + "T21:00:00") << c.tz;
    EXPECT_EQ(IsoMoment(CalendarDaysLater(*start, c.days)), c.later) << c.tz << ' ' << c.start;
  }
  // A clock time skipped in spring comes out an hour later; one shown twice in the autumn is
  // the first of the two.
  ScopedTz tz(std::string("garbage!"));
  EXPECT_EQ(IsoMoment(MomentOfLocalTime(LocalDate{3, 8, 2026}, 2, 30)),
            "2026-03-08T03:30:00-04:00");
  EXPECT_EQ(IsoMoment(MomentOfLocalTime(LocalDate{11, 1, 2026}, 1, 30)),
            "2026-11-01T01:30:00-04:00");
  EXPECT_FALSE(MomentOfIsoDate("2026-02-29", 21).has_value());
  EXPECT_TRUE(MomentOfIsoDate("2028-02-29", 21).has_value());
}

TEST(LocalDate, LocalTimesComeBackAsTheCLibraryReadsThem) {
  // Every hour of a few years, skipped and doubled ones too: ours against mktime in a zone file
  // and in EST5EDT, and the fallback zone against EST5EDT.
  for (const char* zone : {"Europe/Berlin", "EST5EDT"}) {
    if (!IsValidTimeZone(zone)) continue;
    for (int year : {1975, 1987, 2007, 2026}) {
      for (int day = 1; day <= 365; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
          // The day is counted from 1 January and runs past 31, so {1, 32, year} means 1 February.
          // Both MomentOfLocalTime and mktime must carry it over in the same way.
          const LocalDate date{1, day, year};
          std::string fallback;
          {
            ScopedTz tz(std::string("garbage!"));
            fallback = ShownMoment(MomentOfLocalTime(date, hour));
          }
          ScopedTz tz(std::string{zone});
          ::tzset();
          std::tm local{};
          local.tm_year = year - 1900;
          local.tm_mday = day;
          local.tm_hour = hour;
          // Leaves it to mktime to decide whether daylight saving applies.
          local.tm_isdst = -1;
          const std::int64_t system = std::mktime(&local);
          // Equal texts: the same moment, or one of a clock time shown twice.
          const std::string ours = ShownMoment(MomentOfLocalTime(date, hour));
          ASSERT_EQ(ours, ShownMoment(system)) << zone << ' ' << year << " day " << day;
          // The fallback follows eastern time, so it can only be compared in that zone.
          if (std::string_view(zone) == "EST5EDT") {
            ASSERT_EQ(fallback, ours);
          }
        }
      }
    }
  }
}

TEST(IsValidTimeZone, KnowsZoneFilesAndPosixRules) {
  // A colon alone is accepted although an empty text is not. The last three are written-out rules,
  // with names in angle brackets and change days counted by day of the year among them.
  for (const char* good : {"UTC", "UTC0", "EST5EDT", "Europe/Berlin", ":Europe/Berlin", ":",
                           "CET-1CEST,M3.5.0,M10.5.0/3", "<+0330>-3:30", "AAA5BBB4,J60,300/2"}) {
    EXPECT_TRUE(IsValidTimeZone(good)) << good;
  }
  // Among these are names without an offset, a name of one letter, a month 13, a path climbing out
  // of the zone folder, and a rule with only one of its two change dates.
  for (const char* bad : {"", "garbage!", "XYZ", "E5", "CET-1CEST,M13.5.0,M10.5.0",
                          "../../etc/passwd", "CET-1CEST,M3.5.0"}) {
    EXPECT_FALSE(IsValidTimeZone(bad)) << bad;
  }
}

}  // namespace
}  // namespace ringwald::data
