/*
 * Turns the platform clock into local seconds and answers day, countdown and elapsed-time
 * questions from them. Times::Now is the base for the rest, so stored and passed times must be on
 * the same local scale, not UTC. The elapsed checks read their start time from Storage.
 */
#include "helpers/zell/utils/Times.h"

#include <cmath>
#include <ctime>

#include "helpers/zell/utils/Storage.h"
#include "platform/engine/Time.h"

namespace Zell {

namespace {
// The platform clock is UTC (and virtual in tests); the local wall clock adds the zone's offset at that
// instant.
int64_t LocalSeconds(std::tm* parts = nullptr) {
  const double utc = platform::Time::Now();
  const std::time_t t = static_cast<std::time_t>(std::floor(utc));
  std::tm local{};
  localtime_r(&t, &local);
  if (parts) *parts = local;
  return static_cast<int64_t>(std::trunc(utc)) + local.tm_gmtoff;
}
}  // namespace

int64_t Times::Now() { return LocalSeconds(); }

int64_t Times::DayFirstSecond() {
  const int64_t now = Now();
  int64_t day = now / 86400;
  // Division truncates toward zero, so times before 1970 need one day less: -1 belongs to day -1,
  // not day 0.
  if (now < 0 && now % 86400 != 0) --day;
  return day * 86400 + 60;
}

bool Times::ElapsedSince(std::string_view index, int64_t span) {
  // The comparison is strict, so exactly `span` seconds is not yet elapsed. An absent key counts
  // from 1970.
  return Now() - static_cast<int64_t>(Storage::GetInt(index, 0)) > span;
}
bool Times::SecondsElapsedSince(std::string_view index, int64_t count) {
  return ElapsedSince(index, Seconds(count));
}
bool Times::MinutesElapsedSince(std::string_view index, int64_t count) {
  return ElapsedSince(index, Minutes(count));
}
bool Times::HoursElapsedSince(std::string_view index, int64_t count) {
  return ElapsedSince(index, Hours(count));
}
bool Times::DaysElapsedSince(std::string_view index, int64_t count) {
  return ElapsedSince(index, Days(count));
}

int64_t Times::HoursLeft(int64_t value) { return (value - Now()) / 3600; }

int64_t Times::MinutesLeft(int64_t value) {
  const int64_t now = Now();
  // Whole hours are taken off first: 3725 seconds left give 1 hour, 2 minutes here and 5 in
  // SecondsLeft.
  return (value - now - (value - now) / 3600 * 3600) / 60;
}

int64_t Times::SecondsLeft(int64_t value) {
  const int64_t left = value - Now();
  const int64_t hours = left / 3600;
  const int64_t minutes = (left - hours * 3600) / 60;
  return left - hours * 3600 - minutes * 60;
}

std::string Times::Decorate(int64_t value) { return (value <= 9 ? "0" : "") + std::to_string(value); }

int64_t Times::NowDay() {
  const int64_t now = Now();
  // Subtracting 86399 first makes the division round down for negative times.
  return now >= 0 ? now / 86400 : (now - 86399) / 86400;
}

int32_t Times::DayInMonth() {
  std::tm local{};
  LocalSeconds(&local);
  return local.tm_mday;
}

}  // namespace Zell
