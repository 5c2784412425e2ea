#pragma once
#include <chrono>
#include <cstdint>

namespace Corlane {

// Unix time stamps and spans of date-times, on UTC time points.
class TimeUtil {
 public:
  using DateTime = std::chrono::system_clock::time_point;
  static const DateTime Epoch;  // 1970-01-01 00:00:00 UTC

  static DateTime UnixTimeStampToDateTime(int32_t unixTimeStamp);
  // Whole seconds since the epoch, truncated toward zero and clamped to the 32-bit range.
  static int32_t DateTimeToUnixTimeStamp(DateTime time);
  // later - previous, or zero when that is negative.
  static std::chrono::system_clock::duration TimePast(DateTime later, DateTime previous);
  // Calendar months between the two (days and times of day ignored); 0 when later is before previous.
  static int MonthsPast(DateTime later, DateTime previous);
};

}  // namespace Corlane
