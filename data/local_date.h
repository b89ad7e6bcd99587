#pragma once
// Calendar dates of stored moments by the time-zone rules of the TZ environment variable. Without
// TZ the system's zone applies; a TZ that is empty or not a valid zone gives five hours west of
// UTC with daylight saving time by the United States rules of each year (the zone EST5EDT).

#include <cstdint>
#include <ctime>
#include <string_view>

namespace ringwald::data {

// True for a TZ value the C library can use: ":" or a zone file (":Europe/Berlin", "UTC"), or a
// POSIX rule ("CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT").
bool IsValidTimeZone(std::string_view tz);

// The broken-down local time of a moment (seconds since 1970).
std::tm LocalTimeOf(std::int64_t seconds);

// The local calendar date of a moment, by the time-zone rules of TZ; when TZ is unset, empty or
// not a valid zone, five hours west of UTC with daylight saving time (as "EST5EDT").
struct LocalDate {
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int year = 1970;
};
LocalDate ToLocalDate(std::int64_t seconds);

}  // namespace ringwald::data
