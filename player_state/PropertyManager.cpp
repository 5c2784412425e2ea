/*
 * Keeps the current server day and runs the daily check against the day of the last reset. Start
 * either checks at once with the device's date or takes the saved day, starts a request and leaves
 * the check to WaitForToday. RequestServerTime retries failed sends and hands a usable reply to
 * ApplyServerTime, which stores the day and runs the check again for the first answer. The
 * routines and static callers meet in todayTime, isGetServerTime and requestRunning_, so the order
 * in which these are written matters.
 */
#include "player_state/PropertyManager.h"

#include <memory>
#include <optional>

#include "platform/engine/Context.h"
#include "platform/engine/Log.h"
#include "platform/net/HttpClient.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "player_state/ServerDateTime.h"
#include "player_state/UserType.h"

namespace Plonq {
using platform::Log;
using P = PlayerDataManager;

PropertyManager* PropertyManager::ins = nullptr;

void PropertyManager::Awake() { ins = this; }

void PropertyManager::OnDisable() {
  // Its routines stop with it; a later call may start a new request.
  requestRunning_ = false;
}

void PropertyManager::OnDestroy() {
  // If another instance has woken since, ins already points to it and must stay.
  if (ins == this) ins = nullptr;
}

std::string PropertyManager::SyncGetServerTimeDay() {
  if (PlayerStateHooks::UseLocalTime()) return DateTime::Now().DayText();
  // The caller does not wait for this request: the line below returns the day as the store holds
  // it.
  if (ins) ins->StartServerTimeRequest();
  return P::ServerTimeDay();
}

void PropertyManager::Start() {
  if (PlayerStateHooks::UseLocalTime()) {
    const DateTime now = DateTime::Now();
    todayTime = now.DayText();
    // With no recorded login the text is empty, which differs from today and so leads to a reset.
    // Both days are written without minutes here, so isTestMin does not affect this check.
    lastLoginTime =
        P::HasKey(P::PlayerDataPrefsKey::LastLoginTime) ? P::LastLoginTime().DayText() : std::string();
    ResetDailyProperty(todayTime, lastLoginTime);
    curTimeMilliseconds = now.TimeOfDayText();
    isGetServerTime = true;
    return;
  }
  todayTime = SyncGetServerTimeDay();
  StartRoutine(WaitForToday());
}

// With a saved day the check runs on a later frame. Without one the wait lasts until
// ApplyServerTime fills todayTime, and by then that method has run its own check. The stored day
// must therefore be read after the wait: read before it, the same day would be reset twice.
platform::Routine PropertyManager::WaitForToday() {
  co_await platform::NextFrame{};
  co_await platform::WaitUntil{[this] { return !todayTime.empty(); }};
  lastLoginTime = StoredLastLoginDay();
  ResetDailyProperty(todayTime, lastLoginTime);
}

void PropertyManager::StartServerTimeRequest() {
  if (requestRunning_) return;
  StartRoutine(RequestServerTime());
}

platform::Routine PropertyManager::RequestServerTime() {
  // Set before the wait for the gate, so calls made while the gate is closed do not start a second
  // routine.
  requestRunning_ = true;
  co_await platform::WaitUntil{[] { return !PlayerStateHooks::IsRewardClosed(); }};
  // Only the first reply is held to status 200. After a failed attempt, a reply that is no HTTP
  // error is judged by its body alone.
  bool firstAnswer = true;
  bool toldNoAddress = false;
  bool toldNoClient = false;
  for (;;) {
    // The callback may fire after this routine has been stopped, so both share ownership of the
    // slot; a local variable would be gone by then.
    auto reply = std::make_shared<std::optional<platform::HttpResponse>>();
    platform::HttpRequest request;
    request.url = PlayerStateHooks::ServerDateTimeUrl();
    if (request.url.empty() && !toldNoAddress) {
      Log::Warning(
          "server day: the reward server has no time address for this region; trying again every 3 s");
      toldNoAddress = true;
    }
    if (auto* http = platform::Context::Get<platform::HttpClient>()) {
      http->Send(std::move(request), [reply](const platform::HttpResponse& r) { *reply = r; });
    } else {
      if (!toldNoClient) Log::Error("server day: no HTTP client in the context; trying again every 3 s");
      toldNoClient = true;
      // A made-up network error sends the missing client down the same retry path as a failed
      // request.
      platform::HttpResponse none;
      none.networkError = true;
      *reply = none;
    }
    // A named awaiter: GCC 12 mishandles temporaries with captures inside co_await.
    platform::WaitUntil arrived{[reply] { return reply->has_value(); }};
    co_await arrived;
    const platform::HttpResponse& r = **reply;
    if (!r.networkError && !r.HttpError()) {
      if (firstAnswer && r.status != CODE_SUCCESS) {
        // An exit that left the flag set would block later requests until the component is
        // disabled.
        requestRunning_ = false;
        co_return;
      }
      std::string why;
      if (auto answer = ServerDateTime::FromJson(r.body, &why)) {
        if (auto serverTime = DateTime::FromUnixSeconds(answer->time)) {
          ApplyServerTime(*serverTime);
          requestRunning_ = false;
          co_return;
        }
        why = "\"time\" " + std::to_string(answer->time) + " is outside the calendar";
      }
      // A reply came: asking again would get the same body every 3 s for the whole run.
      Log::Warning("server day: unusable reply to the time request (" + why + "); the request ends");
      requestRunning_ = false;
      co_return;
    }
    firstAnswer = false;
    co_await platform::WaitForSecondsRealtime{kRetrySeconds};
  }
}

void PropertyManager::ApplyServerTime(const DateTime& serverTime) {
  // The day goes to the store first and todayTime is read back from it, so both hold the same
  // text.
  P::ServerTimeDay(DayText(serverTime));
  curTimeMilliseconds = serverTime.TimeOfDayText();
  todayTime = P::ServerTimeDay();
  accurateCurTime = serverTime;
  // Later answers in the run refresh the day and time but run no daily check.
  if (isGetServerTime) return;
  isGetServerTime = true;
  // Against the day of the last reset as stored now, so that a reset that ran at this start is not
  // run a second time for the same day.
  ResetDailyProperty(todayTime, StoredLastLoginDay());
}

void PropertyManager::ResetDailyProperty(const std::string& today, const std::string& lastLoginDay) {
  if (today != lastLoginDay) {
    // An unreadable day leaves the daily keys and lastLoginTime as they were; the user-type rules
    // below still run.
    if (auto day = DateTime::Parse(today)) {
      P::ResetDailyKeys(*day);  // one store transaction: a kill leaves the old day or the new one
      Log::Info("当前登陆天数== " + std::to_string(P::LoginDays()));
      lastLoginTime = today;
    } else {
      Log::Error("daily cycle: the day \"" + today + "\" cannot be read; no daily reset");
    }
  }
  const std::string typeA(UserTypeName(UserType::TypeA));
  const std::string typeB(UserTypeName(UserType::TypeB));
  // These rules come after the reset, which counts the day in LoginDays. TypeB wins and stays:
  // with LoginDays 3, PlanBTimes 2 and no type yet, this sets TypeA, the next rule sets TypeB, and
  // the reports are TypeA, TypeB, TypeB. On later checks this rule skips TypeB.
  if (P::LoginDays() >= 2 && P::CurUserType() != typeB) {
    P::CurUserType(typeA);
    SendUserType();
  }
  Log::Info("当前PlayerDataManager.PlanBTimes==" + std::to_string(P::PlanBTimes()));
  if (P::PlanBTimes() >= 2) {
    P::CurUserType(typeB);
    SendUserType();
  }
  SendUserType();
}

void PropertyManager::SendUserType() {
  PlayerStateHooks::SetUserProperties(nlohmann::json{{"UserType", P::CurUserType()}});
}

void PropertyManager::CheckConsecutiveLoginDay() {
  const auto today = DateTime::Parse(SyncGetServerTimeDay());
  if (!today) {
    Log::Info("consecutive login days: no server day yet");
    return;
  }
  const DateTime last = P::LastLoginTime();
  // Division drops the remainder: 172,799 s is 1 day and may extend the run, 172,800 s is 2 and
  // starts over. A last login later than today gives 0 or less and changes nothing.
  const int64_t days = today->SecondsSince(last) / 86400;
  if (days > 1) {
    P::ConsecutiveLoginDay(1);
    Log::Info("consecutive login days: a day was missed; back to 1");
  } else if (days < 1) {
    Log::Info("consecutive login days: same day; unchanged");
  } else if (today->Date() != last.Date()) {
    const int32_t now = P::ConsecutiveLoginDay();
    // Stops at the largest value, since signed overflow is undefined.
    const int32_t n = now == INT32_MAX ? now : now + 1;
    P::ConsecutiveLoginDay(n);
    PlayerStateHooks::SetUserProperties(nlohmann::json{{"continuous_login_days", n}});
    Log::Info("consecutive login days: " + std::to_string(n));
  } else {
    Log::Info("consecutive login days: one day apart on the same date; unchanged");
  }
}

// Two days being compared must be written in the same form, or the same day would look like a new
// one.
std::string PropertyManager::DayText(const DateTime& day) const {
  return isTestMin ? day.MinuteText() : day.DayText();
}

std::string PropertyManager::StoredLastLoginDay() const {
  return P::HasKey(P::PlayerDataPrefsKey::LastLoginTime) ? DayText(P::LastLoginTime()) : std::string();
}

}  // namespace Plonq
