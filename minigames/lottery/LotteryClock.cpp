/*
 * Turns calendar times into a count of milliseconds and back, so that time arithmetic becomes
 * plain integer addition. ToMillis goes through DaysFromCivil and FromMillis through its inverse
 * CivilFromDays, and the two must agree on day zero. AddSeconds and the text conversions build on
 * this pair; no state is kept between calls.
 */
#include "minigames/lottery/LotteryClock.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/Time.h"

namespace Plonq::LotteryClock {
namespace {

// Days from 0001-01-01 of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so the leap day ends a year: January and February belong to the
  // year before, and months run from 0 for March to 11 for February.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The shift nets to -306, the days from 1 March of year 0 to 1 January of year 1. For
  // 0001-01-01, doe is 306 and the result 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162;  // shifted from 1970 to year 1
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468 - 719162;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

constexpr int64_t kDayMs = 86400000;

bool Digits(std::string_view s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

int64_t ToMillis(const DateTime& t) {
  const int64_t days =
      DaysFromCivil(t.year(), static_cast<unsigned>(t.month()), static_cast<unsigned>(t.day()));
  return days * kDayMs + (t.hour() * 3600LL + t.minute() * 60LL + t.second()) * 1000LL;
}

std::optional<DateTime> FromMillis(int64_t ms) {
  int64_t days = ms / kDayMs;
  int64_t rest = ms % kDayMs;
  // Integer division rounds toward zero, so a time before day zero is moved to the previous day:
  // -1 ms becomes day -1 with 86399999 ms left.
  if (rest < 0) {
    rest += kDayMs;
    --days;
  }
  int y = 0, m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  const int64_t secs = rest / 1000;
  return DateTime::FromParts(y, m, d, static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                             static_cast<int>(secs % 60));
}

int64_t NowMillis() {
  const double now = platform::Time::Now();
  // ToMillis gives whole seconds, so the milliseconds come from this fraction: a time ending in
  // .25 adds 250.
  const double frac = now - std::floor(now);
  return ToMillis(DateTime::Now()) + static_cast<int64_t>(frac * 1000.0);
}

std::optional<DateTime> AddSeconds(const DateTime& t, int64_t seconds) {
  return FromMillis(ToMillis(t) + seconds * 1000);
}

std::string ToIso(int64_t ms) {
  const std::optional<DateTime> t = FromMillis(ms);
  if (!t) return {};
  int64_t frac = ms % 1000;
  if (frac < 0) frac += 1000;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", t->year(), t->month(), t->day(),
                t->hour(), t->minute(), t->second(), static_cast<int>(frac));
  return buf;
}

std::optional<int64_t> FromIso(std::string_view s) {
  int y, mo, d, h, mi, sec;
  // The length is tested first, so the fixed positions read after it exist.
  if (s.size() < 19 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') || s[13] != ':' ||
      s[16] != ':')
    return std::nullopt;
  if (!Digits(s, 0, 4, y) || !Digits(s, 5, 2, mo) || !Digits(s, 8, 2, d) || !Digits(s, 11, 2, h) ||
      !Digits(s, 14, 2, mi) || !Digits(s, 17, 2, sec))
    return std::nullopt;
  const std::optional<DateTime> t = DateTime::FromParts(y, mo, d, h, mi, sec);
  if (!t) return std::nullopt;
  int64_t ms = 0;
  if (s.size() > 19) {
    if (s[19] != '.' || s.size() == 20 || s.size() > 27) return std::nullopt;
    // The weight goes 100, 10, 1, then 0: ".5" is 500 ms, and digits past the third are checked
    // but add nothing.
    int scale = 100;
    for (size_t i = 20; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9') return std::nullopt;
      ms += (s[i] - '0') * scale;
      scale /= 10;
    }
  }
  return ToMillis(*t) + ms;
}

}  // namespace Plonq::LotteryClock
