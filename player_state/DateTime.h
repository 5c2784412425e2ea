#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Plonq {

// A local calendar date and time of day, to the second, as the device's clock shows it (no zone is
// kept). The default value is the smallest one, 0001-01-01 00:00:00, which stands for "unset".
// Texts are culture-free: "yyyy-MM-dd", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss" and "HH:mm:ss".
class DateTime {
 public:
  constexpr DateTime() = default;

  // Nullopt unless every part is in range (years 1 to 9999, a real day of that month).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0);
  static constexpr DateTime MinValue() { return DateTime(); }

  // The device's local time now (Time::Now(), so it follows the virtual clock of tests).
  static DateTime Now();
  // Seconds since 1970-01-01 00:00 UTC as the device's local time, with the zone's offset at that
  // instant. Nullopt outside the years 1 to 9999.
  static std::optional<DateTime> FromUnixSeconds(int64_t seconds);

  // Reads "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm" (second 0) and "yyyy-MM-dd" (midnight), exactly.
  static std::optional<DateTime> Parse(std::string_view text);

  // "yyyy-MM-dd HH:mm:ss": the stored form of every date-time of the player state.
  std::string ToString() const;
  std::string DayText() const;        // "yyyy-MM-dd"
  std::string MinuteText() const;     // "yyyy-MM-dd HH:mm"
  std::string TimeOfDayText() const;  // "HH:mm:ss"

  // Midnight of the same day.
  DateTime Date() const { return DateTime(year_, month_, day_, 0, 0, 0); }
  // Seconds from `earlier` to this one, reading both as the same clock.
  int64_t SecondsSince(const DateTime& earlier) const { return Serial() - earlier.Serial(); }

  int year() const { return year_; }
  int month() const { return month_; }
  int day() const { return day_; }
  int hour() const { return hour_; }
  int minute() const { return minute_; }
  int second() const { return second_; }

  auto operator<=>(const DateTime&) const = default;

 private:
  constexpr DateTime(int y, int mo, int d, int h, int mi, int s)
      : year_(y), month_(mo), day_(d), hour_(h), minute_(mi), second_(s) {}
  // Seconds since 0001-01-01 00:00:00 of this clock.
  int64_t Serial() const;

  int year_ = 1, month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0;
};

}  // namespace Plonq
