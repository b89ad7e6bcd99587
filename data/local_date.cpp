// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local_date.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace ringwald::data {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kEasternOffset = -5 * 3600;  // five hours west of UTC

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A reader of the POSIX TZ grammar: std offset [dst [offset] [,rule,rule]].
class TzRule {
 public:
  explicit TzRule(std::string_view text) : m_text(text) {}

  bool valid() {
    if (!name() || !offset(24)) return false;
    if (atEnd()) return true;
    if (!name()) return false;
    if (!atEnd() && peek() != ',' && !offset(24)) return false;
    if (atEnd()) return true;
    return take(',') && date() && take(',') && date() && atEnd();
  }

 private:
  bool atEnd() const { return m_pos >= m_text.size(); }
  char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }
  bool take(char c) {
    if (peek() != c) return false;
    ++m_pos;
    return true;
  }

  bool name() {
    std::size_t start = m_pos;
    if (take('<')) {
      while (!atEnd() && (IsAlpha(peek()) || IsDigit(peek()) || peek() == '+' || peek() == '-')) {
        ++m_pos;
      }
      return m_pos - start - 1 >= 3 && take('>');
    }
    while (!atEnd() && IsAlpha(peek())) ++m_pos;
    return m_pos - start >= 3;
  }

  bool number(int maxValue, int maxDigits, int& value) {
    std::size_t start = m_pos;
    value = 0;
    while (!atEnd() && IsDigit(peek()) && static_cast<int>(m_pos - start) < maxDigits) {
      value = value * 10 + (m_text[m_pos++] - '0');
    }
    return m_pos > start && value <= maxValue;
  }

  // [+-]hh[:mm[:ss]]
  bool offset(int maxHours) {
    if (!take('+')) take('-');
    int v = 0;
    if (!number(maxHours, 3, v)) return false;
    if (take(':')) {
      if (!number(59, 2, v)) return false;
      if (take(':') && !number(59, 2, v)) return false;
    }
    return true;
  }

  // Jn, n or Mm.w.d, then an optional /time.
  bool date() {
    int v = 0;
    if (take('J')) {
      if (!number(365, 3, v) || v < 1) return false;
    } else if (take('M')) {
      int week = 0;
      int day = 0;
      if (!number(12, 2, v) || v < 1 || !take('.') || !number(5, 1, week) || week < 1 ||
          !take('.') || !number(6, 1, day)) {
        return false;
      }
    } else if (!number(365, 3, v)) {
      return false;
    }
    return !take('/') || offset(167);
  }

  std::string_view m_text;
  std::size_t m_pos = 0;
};

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  auto yoe = static_cast<unsigned>(y - era * 400);
  unsigned doy =
      (153u * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
  z += 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  auto doe = static_cast<unsigned>(z - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y += m <= 2;
}

int Weekday(std::int64_t days) {  // 0 Sunday
  std::int64_t w = (days + 4) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);
}

// The day (of the month) of the n-th Sunday (n = 1..4) or, for n = 0, of the last Sunday.
int SundayOf(std::int64_t year, int month, int n) {
  if (n > 0) {
    std::int64_t first = DaysFromCivil(year, month, 1);
    return 1 + (7 - Weekday(first)) % 7 + (n - 1) * 7;
  }
  std::int64_t next =
      month == 12 ? DaysFromCivil(year + 1, 1, 1) : DaysFromCivil(year, month + 1, 1);
  std::int64_t last = next - 1;
  int lastDay = 0;
  std::int64_t y = 0;
  int m = 0;
  CivilFromDays(last, y, m, lastDay);
  return lastDay - Weekday(last);
}

// Whether daylight saving time is in force at a moment, by the United States rules of its year:
// it begins and ends at 2:00 local time.
bool EasternDaylightTime(std::int64_t utcSeconds) {
  std::int64_t standard = utcSeconds + kEasternOffset;
  std::int64_t days =
      standard >= 0 ? standard / kSecondsPerDay : (standard - kSecondsPerDay + 1) / kSecondsPerDay;
  std::int64_t year = 0;
  int month = 0;
  int day = 0;
  CivilFromDays(days, year, month, day);
  int startMonth = 0, startDay = 0, endMonth = 0, endDay = 0;
  if (year >= 2007) {
    startMonth = 3, startDay = SundayOf(year, 3, 2), endMonth = 11, endDay = SundayOf(year, 11, 1);
  } else if (year >= 1987) {
    startMonth = 4, startDay = SundayOf(year, 4, 1), endMonth = 10, endDay = SundayOf(year, 10, 0);
  } else if (year == 1974) {
    startMonth = 1, startDay = 6, endMonth = 10, endDay = 27;
  } else if (year == 1975) {
    startMonth = 2, startDay = 23, endMonth = 10, endDay = 26;
  } else if (year >= 1967) {
    startMonth = 4, startDay = SundayOf(year, 4, 0), endMonth = 10, endDay = SundayOf(year, 10, 0);
  } else {
    return false;
  }
  // Begins at 2:00 standard time, ends at 2:00 daylight time (1:00 standard time).
  std::int64_t begin = DaysFromCivil(year, startMonth, startDay) * kSecondsPerDay + 2 * 3600;
  std::int64_t end = DaysFromCivil(year, endMonth, endDay) * kSecondsPerDay + 1 * 3600;
  return standard >= begin && standard < end;
}

std::tm EasternTime(std::int64_t seconds) {
  bool dst = EasternDaylightTime(seconds);
  std::int64_t local = seconds + kEasternOffset + (dst ? 3600 : 0);
  std::int64_t days =
      local >= 0 ? local / kSecondsPerDay : (local - kSecondsPerDay + 1) / kSecondsPerDay;
  std::int64_t rest = local - days * kSecondsPerDay;
  std::int64_t year = 0;
  int month = 0;
  int day = 0;
  CivilFromDays(days, year, month, day);
  std::tm tm{};
  tm.tm_year = static_cast<int>(year - 1900);
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = static_cast<int>(rest / 3600);
  tm.tm_min = static_cast<int>(rest / 60 % 60);
  tm.tm_sec = static_cast<int>(rest % 60);
  tm.tm_wday = Weekday(days);
  tm.tm_yday = static_cast<int>(days - DaysFromCivil(year, 1, 1));
  tm.tm_isdst = dst ? 1 : 0;
  tm.tm_gmtoff = static_cast<long>(kEasternOffset + (dst ? 3600 : 0));
  tm.tm_zone = dst ? "EDT" : "EST";
  return tm;
}

// The reading of a local clock as if it were UTC: seconds since 1970 of its date and time.
std::int64_t ClockSeconds(const std::tm& tm) {
  return DaysFromCivil(std::int64_t{tm.tm_year} + 1900, tm.tm_mon + 1, tm.tm_mday) *
             kSecondsPerDay +
         tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
}

// How far the local clock runs ahead of UTC at a moment. Taken from the clock itself rather than
// tm_gmtoff so that converting back is exact whatever the zone counts (leap seconds too).
std::int64_t ClockAhead(std::int64_t seconds) {
  return ClockSeconds(LocalTimeOf(seconds)) - seconds;
}

// What the C library was last told to read its zone from. It is told to look again only when
// that may have changed: a TZ that is set, at every call (the C library compares the value with
// the one it read and reads nothing when they are equal), and whether it can be used only when
// its value changes; the system's zone (no TZ), whose file the C library reads again or at
// least stats at every look, when TZ was set at the last look and otherwise at most once a
// second, so that a long-running program follows a change of the machine's zone within about
// a second and a season does not stat the zone file for every bout.
class ZoneWatch {
 public:
  // Whether the zone TZ names (nullptr: the system's) can be used; if so, the C library has
  // been set to it. Called under g_tzMutex.
  bool follow(const char* tz) {
    if (tz) {
      if (!m_tzSet || m_tz != tz) {
        m_tzSet = true;
        m_tz = tz;
        m_usable = IsValidTimeZone(m_tz);
      }
      if (m_usable) ::tzset();
      return m_usable;
    }
    const auto now = std::chrono::steady_clock::now();
    if (m_tzSet || !m_systemRead || now - m_systemReadAt >= kSystemZoneLook) {
      ::tzset();
      m_tzSet = false;
      m_systemRead = true;
      m_systemReadAt = now;
    }
    return true;
  }

 private:
  static constexpr std::chrono::seconds kSystemZoneLook{1};

  bool m_tzSet = false;
  std::string m_tz;       // TZ's value, while it is set
  bool m_usable = false;  // whether m_tz names a zone the C library can use
  bool m_systemRead = false;
  std::chrono::steady_clock::time_point m_systemReadAt;
};

std::mutex g_tzMutex;
ZoneWatch g_zoneWatch;

}  // namespace

bool IsValidTimeZone(std::string_view tz) {
  if (tz.empty()) return false;
  if (tz.front() == ':') {
    std::string file(tz.substr(1));
    if (file.empty()) return true;  // the system's zone
    if (file.front() == '/') return IsFile(file);
    if (file.find("..") != std::string::npos) return false;
    return IsFile("/usr/share/zoneinfo/" + file);
  }
  if (tz.find("..") == std::string_view::npos && tz.front() != '/' &&
      IsFile("/usr/share/zoneinfo/" + std::string(tz))) {
    return true;
  }
  return TzRule(tz).valid();
}

std::tm LocalTimeOf(std::int64_t seconds) {
  // Stored dates are ten digits; anything read from a damaged record is kept far inside the range
  // where the calendar arithmetic cannot overflow.
  constexpr std::int64_t kLimit = std::int64_t{1} << 46;
  seconds = std::clamp(seconds, -kLimit, kLimit);
  // Without TZ the machine's own zone applies; a TZ that is set but cannot be used falls back to
  // the eastern zone, as the division files have always been dated.
  {
    std::lock_guard lock(g_tzMutex);
    if (g_zoneWatch.follow(std::getenv("TZ"))) {
      auto t = static_cast<std::time_t>(seconds);
      std::tm tm{};
      if (::localtime_r(&t, &tm)) return tm;
    }
  }
  return EasternTime(seconds);
}

LocalDate ToLocalDate(std::int64_t seconds) {
  std::tm tm = LocalTimeOf(seconds);
  return LocalDate{tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900};
}

std::string IsoDate(std::int64_t seconds) {
  const std::tm tm = LocalTimeOf(seconds);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return text;
}

std::string IsoMoment(std::int64_t seconds) {
  const std::tm tm = LocalTimeOf(seconds);
  // The offset in whole minutes, as ISO 8601 writes it; a zone's odd seconds (local mean time of
  // the nineteenth century) are dropped.
  const long ahead = tm.tm_gmtoff;
  const long minutes = (ahead < 0 ? -ahead : ahead) / 60;
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ahead < 0 ? '-' : '+',
                minutes / 60, minutes % 60);
  return text;
}

std::string ShownMoment(std::int64_t seconds) {
  const std::tm tm = LocalTimeOf(seconds);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

std::string FileNameStamp(std::int64_t seconds) {
  const std::tm tm = LocalTimeOf(seconds);
  char text[80];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

std::int64_t MomentOfLocalTime(const LocalDate& date, int hour, int minute, int second) {
  const std::int64_t clock = DaysFromCivil(date.year, date.month, 1) * kSecondsPerDay +
                             (std::int64_t{date.day} - 1) * kSecondsPerDay +
                             std::int64_t{hour} * 3600 + minute * 60 + second;
  // The offsets in force a day before and a day after the clock time: zones change their offset
  // at most once in two days, so one of them is the offset at the moment sought, unless the
  // clock time is skipped.
  const std::int64_t before = clock - ClockAhead(clock - kSecondsPerDay);
  const std::int64_t after = clock - ClockAhead(clock + kSecondsPerDay);
  const bool beforeShows = ClockSeconds(LocalTimeOf(before)) == clock;
  const bool afterShows = ClockSeconds(LocalTimeOf(after)) == clock;
  if (beforeShows && afterShows) return std::min(before, after);
  if (afterShows) return after;
  return before;  // a skipped clock time too: read with the offset before the change
}

std::int64_t CalendarDaysLater(std::int64_t start, std::int64_t days) {
  const std::tm tm = LocalTimeOf(start);
  std::int64_t year = 0;
  int month = 0;
  int day = 0;
  CivilFromDays(DaysFromCivil(std::int64_t{tm.tm_year} + 1900, tm.tm_mon + 1, tm.tm_mday) + days,
                year, month, day);
  return MomentOfLocalTime(LocalDate{month, day, static_cast<int>(year)}, tm.tm_hour, tm.tm_min,
                           tm.tm_sec);
}

std::optional<std::int64_t> MomentOfIsoDate(std::string_view date, int hour) {
  // Exactly YYYY-MM-DD: digits where the digits go, nothing else ("2026-+3-27" is no date).
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  auto number = [&date](std::size_t at, std::size_t digits, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
      if (!IsDigit(date[i])) return false;
      value = value * 10 + (date[i] - '0');
    }
    return true;
  };
  int year = 0, month = 0, day = 0;
  if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day)) return std::nullopt;
  if (year < kFirstDateYear || year > kLastDateYear || month < 1 || month > 12 || day < 1 ||
      day > 31) {
    return std::nullopt;
  }
  const std::int64_t moment = MomentOfLocalTime(LocalDate{month, day, year}, hour);
  // A day the month does not have ran on into the next month.
  const std::tm shown = LocalTimeOf(moment);
  if (shown.tm_mday != day || shown.tm_mon != month - 1) return std::nullopt;
  return moment;
}

bool IsIsoDateOutOfRange(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  int year = 0;
  for (std::size_t i = 0; i < 10; ++i) {
    if (i == 4 || i == 7) continue;
    if (!IsDigit(date[i])) return false;
    if (i < 4) year = year * 10 + (date[i] - '0');
  }
  return year < kFirstDateYear || year > kLastDateYear;
}

}  // namespace ringwald::data
