/*
 * Converts between 32-bit Unix seconds and system_clock time points, and measures the gap between
 * two points in clock ticks or in calendar months. Both conversions are offsets from Epoch, and
 * both span functions give zero for reversed arguments instead of a negative result.
 */
#include "framework/utils/TimeUtil.h"

#include <limits>

namespace Corlane {
using namespace std::chrono;

const TimeUtil::DateTime TimeUtil::Epoch = sys_days{year{1970} / January / 1};

TimeUtil::DateTime TimeUtil::UnixTimeStampToDateTime(int32_t unixTimeStamp) {
  return Epoch + seconds(unixTimeStamp);
}

int32_t TimeUtil::DateTimeToUnixTimeStamp(DateTime time) {
  const auto secs = duration_cast<seconds>(time - Epoch).count();  // truncates toward zero
  if (secs > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (secs < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(secs);
}

system_clock::duration TimeUtil::TimePast(DateTime later, DateTime previous) {
  const auto span = later - previous;
  return span < system_clock::duration::zero() ? system_clock::duration::zero() : span;
}

int TimeUtil::MonthsPast(DateTime later, DateTime previous) {
  if (later < previous) return 0;
  const year_month_day a{floor<days>(later)};
  const year_month_day b{floor<days>(previous)};
  // Only year and month numbers count: 2023-11 to 2024-02 gives 12 - 9 = 3, and January 31 to
  // February 1 already gives 1.
  return (static_cast<int>(a.year()) - static_cast<int>(b.year())) * 12 +
         (static_cast<int>(static_cast<unsigned>(a.month())) -
          static_cast<int>(static_cast<unsigned>(b.month())));
}

}  // namespace Corlane
