#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Zell {

// Time arithmetic in whole seconds on the local wall clock counted from
// 1970-01-01 00:00:00 (local, not UTC). 64-bit, so it runs past 2038.
class Times {
 public:
  static int64_t Now();
  // One minute after the local midnight.
  static int64_t DayFirstSecond();
  static int64_t Seconds(int64_t count = 1) { return count; }
  static int64_t Minutes(int64_t count = 1) { return count * 60; }
  static int64_t Hours(int64_t count = 1) { return count * 3600; }
  static int64_t Days(int64_t count = 1) { return count * 86400; }
  // Whether now minus the integer stored under `index` (0 when absent) exceeds the span.
  static bool SecondsElapsedSince(std::string_view index, int64_t count = 1);
  static bool MinutesElapsedSince(std::string_view index, int64_t count = 1);
  static bool HoursElapsedSince(std::string_view index, int64_t count = 1);
  static bool DaysElapsedSince(std::string_view index, int64_t count = 1);
  static int64_t HoursLeft(int64_t value);
  static int64_t MinutesLeft(int64_t value);
  static int64_t SecondsLeft(int64_t value);
  static std::string Decorate(int64_t value);
  static int64_t NowDay();
  static int32_t DayInMonth();

 private:
  static bool ElapsedSince(std::string_view index, int64_t span);
};

}  // namespace Zell
