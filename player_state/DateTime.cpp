/*
 * Builds, reads, prints and subtracts calendar times. The clock, Unix seconds and parsed text all
 * end in FromParts, so the range checks live in one place and the printing and day arithmetic can
 * rely on valid parts. The time zone matters only in FromUnixSeconds; after that a value is plain
 * wall-clock time. Differences are taken by turning both values into seconds since year 1, which
 * counts every day as 86400 seconds even where the local clock was shifted.
 */
#include "player_state/DateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/engine/Time.h"

namespace Plonq {
namespace {

// Century years are leap only when divisible by 400: 2000 is, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be 1 to 12, since it indexes the array directly.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as the end of the previous year, which puts the leap day last and
  // keeps it out of the month formula.
  y -= m <= 2;
  // Division truncates towards zero, so negative years are shifted to round down: year -1 belongs
  // to era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of a year that starts on 1 March: 1 March gives 0 and 1 January gives 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01. For
  // 1970-01-01 itself: 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// Reads exactly `n` digits at `pos`.
bool Digits(std::string_view text, size_t pos, size_t n, int& out) {
  // The length is checked before any character is read. Signs and spaces are rejected too, and out
  // is written only on success.
  if (pos + n > text.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

// All six numbers are passed whatever the format; printf ignores the ones it does not use, so the
// short forms share this helper. The longest form is 19 characters, well within the buffer.
std::string Print(const char* format, int a, int b, int c, int d = 0, int e = 0, int f = 0) {
  char buf[48];
  const int n = std::snprintf(buf, sizeof buf, format, a, b, c, d, e, f);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  // Relies on the month check above, because DaysInMonth would otherwise read outside its table.
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  return DateTime(year, month, day, hour, minute, second);
}

DateTime DateTime::Now() {
  const double now = platform::Time::Now();
  // Rounds down rather than towards zero, so half a second before 1970 becomes second -1 and not
  // 0.
  const double whole = std::floor(now);
  // Time::Now() is always far inside the years 1 to 9999; the fallback only guards odd clocks.
  if (!std::isfinite(whole) || std::fabs(whole) > 1e15) return DateTime();
  return FromUnixSeconds(static_cast<int64_t>(whole)).value_or(DateTime());
}

std::optional<DateTime> DateTime::FromUnixSeconds(int64_t seconds) {
  // 0001-01-01 and 9999-12-31 in UTC, with a day to spare for any zone offset.
  constexpr int64_t kLowest = -62135596800LL - 86400;
  constexpr int64_t kHighest = 253402300799LL + 86400;
  // A coarse check before the conversion. The spare day can still land in local year 0 or 10000,
  // which FromParts then rejects.
  if (seconds < kLowest || seconds > kHighest) return std::nullopt;
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  // Fills the caller's own struct, unlike localtime, whose shared result another thread could
  // overwrite.
  if (!localtime_r(&t, &local)) return std::nullopt;
  return FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                   // A leap second shows as :60 on some systems; the clock here has none.
                   local.tm_sec > 59 ? 59 : local.tm_sec);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  // Each accepted form has its own length, so the length alone tells which parts must follow and
  // makes the fixed positions below valid to read. Parts that are absent stay 0.
  if (text.size() != 10 && text.size() != 16 && text.size() != 19) return std::nullopt;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!Digits(text, 0, 4, y) || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' ||
      !Digits(text, 8, 2, d))
    return std::nullopt;
  if (text.size() >= 16) {
    if (text[10] != ' ' || !Digits(text, 11, 2, h) || text[13] != ':' || !Digits(text, 14, 2, mi))
      return std::nullopt;
  }
  if (text.size() == 19) {
    if (text[16] != ':' || !Digits(text, 17, 2, s)) return std::nullopt;
  }
  // The checks above cover only the shape; a text such as 2023-02-29 passes them and is refused
  // here.
  return FromParts(y, mo, d, h, mi, s);
}

std::string DateTime::ToString() const {
  return Print("%04d-%02d-%02d %02d:%02d:%02d", year_, month_, day_, hour_, minute_, second_);
}
std::string DateTime::DayText() const { return Print("%04d-%02d-%02d", year_, month_, day_); }
std::string DateTime::MinuteText() const {
  return Print("%04d-%02d-%02d %02d:%02d", year_, month_, day_, hour_, minute_);
}
std::string DateTime::TimeOfDayText() const { return Print("%02d:%02d:%02d", hour_, minute_, second_); }

int64_t DateTime::Serial() const {
  // Measured from day one of year 1, so the default value gives 0 and 0001-01-02 00:00:01 gives
  // 86401.
  const int64_t days = DaysFromCivil(year_, month_, day_) - DaysFromCivil(1, 1, 1);
  return days * 86400 + hour_ * 3600 + minute_ * 60 + second_;
}

}  // namespace Plonq
