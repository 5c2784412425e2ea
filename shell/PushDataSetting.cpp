/*
 * Turns the list of reminder texts into dated notifications and hands them to the platform
 * service. AddPush takes one `now`, lets Plan pick the slots after it, converts each to clock
 * seconds and replaces the channel's schedule. The date helpers count in days, so that Plan can
 * step over month and year ends.
 */
#include "shell/PushDataSetting.h"

#include <optional>

#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Notifications.h"
#include "player_state/PlayerDataManager.h"

namespace Plonq {

using platform::Log;

namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last: 29 February 2024 becomes day 365,
  // counted from 0, of year 2023.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Check with 1 January 1970: era 4 and day 135080 of that era give 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::optional<DateTime> AtDayHour(const DateTime& date, int addDays, int hour) {
  int64_t z =
      DaysFromCivil(date.year(), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day())) +
      addDays + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
  return DateTime::FromParts(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d), hour);
}

}  // namespace

std::vector<PushDataTime> PushDataSetting::Plan(const std::vector<std::string>& texts, const DateTime& now) {
  std::vector<PushDataTime> out;
  if (texts.empty()) return out;
  const size_t count = texts.size();
  const DateTime today = now.Date();
  // Two slots a day; with every slot of today possibly past, one day more covers `count` slots.
  const int days = static_cast<int>((count + 1) / 2) + 1;
  for (int day = 0; day < days && out.size() < count; ++day) {
    for (int half = 0; half < 2 && out.size() < count; ++half) {
      const size_t slot = static_cast<size_t>(day) * 2 + static_cast<size_t>(half);
      const int hour = half == 0 ? NoonHour : EveningHour;
      const std::optional<DateTime> when = AtDayHour(today, day, hour);
      if (!when || *when <= now) continue;  // already past: a phone would show it at once
      // At 13:00 slot 0 is skipped, so 16 texts start with text 1 at 18:00 today and end with slot
      // 16, noon of day 8, which wraps round to text 0.
      out.emplace_back(Tag, texts[slot % count], *when, false, true);
    }
  }
  return out;
}

void PushDataSetting::AddPush() {
  const DateTime now = DateTime::Now();
  const DateTime last = PlayerDataManager::LastRegisterPushTime();
  const int64_t days = now.SecondsSince(last) / 86400;
  Log::Info("push: last registration " + last.ToString() + " (" + std::to_string(days) + " days ago)");

  auto* service = platform::Context::Get<platform::Notifications>();
  if (!service) {
    Log::Warning("push: no notification service; nothing is scheduled");
    return;
  }
  pushDatas = Plan(PushTexts, now);
  service->CreateChannel(Channel);
  // Each slot's distance from `now` in seconds is added to this reading, so a reminder five hours
  // ahead lies 18000 above it.
  const double epochNow = platform::Time::Now();
  const std::string& title = platform::Application::productName();
  std::vector<platform::Notifications::Request> requests;
  requests.reserve(pushDatas.size());
  for (const PushDataTime& entry : pushDatas)
    requests.push_back({title, entry.text, epochNow + static_cast<double>(entry.time.SecondsSince(now))});
  // One write of the schedule for the whole registration, not one per reminder.
  service->ReplaceChannel(Channel, requests);
  // Reached only when a service exists; without one the earlier registration time stays stored.
  PlayerDataManager::LastRegisterPushTime(now);
  Log::Info("push: " + std::to_string(pushDatas.size()) + " reminders registered");
}

}  // namespace Plonq
