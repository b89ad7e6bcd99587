// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Local dates and clock times of stored moments, by the time-zone rules of the TZ environment
// variable. Without TZ the system's zone applies; a TZ that is empty or not a valid zone gives
// five hours west of UTC with daylight saving time by the United States rules of each year (the
// zone EST5EDT). Every local date the programs show, store or read goes through this file, so
// that the histories, the bout log's listings and the season's schedule agree on the calendar.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace ringwald::data {

// True for a TZ value the C library can use: ":" or a zone file (":Europe/Berlin", "UTC"), or a
// POSIX rule ("CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT").
bool IsValidTimeZone(std::string_view tz);

// The broken-down local time of a moment (seconds since 1970), its offset from UTC in tm_gmtoff.
// A change of TZ is followed from the next call; a change of the system's zone within about a
// second.
std::tm LocalTimeOf(std::int64_t seconds);

// The local calendar date of a moment.
struct LocalDate {
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int year = 1970;
};
LocalDate ToLocalDate(std::int64_t seconds);

// A moment as text of the local clock: "1992-03-14" (IsoDate), "1992-03-14T21:00:00-05:00"
// (IsoMoment, with the offset from UTC), "1992-03-14 21:00:00" (ShownMoment, as listings show
// it) and "19920314-210000" (FileNameStamp, for names of files and folders).
std::string IsoDate(std::int64_t seconds);
std::string IsoMoment(std::int64_t seconds);
std::string ShownMoment(std::int64_t seconds);
std::string FileNameStamp(std::int64_t seconds);

// The moment at which the local clock shows `date` at hour:minute:second. A day past the end of
// its month runs on into the next. A clock time that the start of daylight saving time skips is
// read with the offset before the change, so it comes out that much later (2:30 becomes 3:30);
// a clock time shown twice when it ends is the first of the two.
std::int64_t MomentOfLocalTime(const LocalDate& date, int hour, int minute = 0, int second = 0);

// The same local clock time `days` calendar days after `start`: a change of daylight saving
// time in between does not move the hour.
std::int64_t CalendarDaysLater(std::int64_t start, std::int64_t days);

// The years a typed date may name: a bout's date field holds seconds since 1970 in ten digits
// and 32 bits, which run out early in 2106, and a season a century long stays inside them.
constexpr int kFirstDateYear = 1970;
constexpr int kLastDateYear = 2099;

// The moment of `hour` o'clock local time on a date typed as YYYY-MM-DD (years kFirstDateYear to
// kLastDateYear); nullopt for text that is not such a date ("2026-02-30", "26-03-27",
// "2026-03-27x", "2106-01-20").
std::optional<std::int64_t> MomentOfIsoDate(std::string_view date, int hour);

// True for text of the form YYYY-MM-DD whose year lies outside kFirstDateYear to kLastDateYear,
// so that a refusal can say the date is out of range rather than not a date.
bool IsIsoDateOutOfRange(std::string_view date);

}  // namespace ringwald::data
