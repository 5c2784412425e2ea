#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "player_state/DateTime.h"

namespace Plonq {

// Owner of the server day and the daily cycle (one object in the scene, for the whole run).
// At start it takes the saved server day and asks the reward server for the time once the rewards
// gate is open; the daily check runs with the saved day and again at the first answer of the run.
// On the first start of a new day the check counts the day in LoginDays, writes the day keys'
// starting values and records the day in LastLoginTime; every check re-evaluates CurUserType and
// reports it as the analytics user property "UserType". The day only changes at a start or at the
// first answer of a run: passing midnight while the game runs resets nothing.
//
// The request for the time: waits for the gate (tested each frame), GETs the "/time" address, and
// on a network or HTTP error asks again every 3 s without limit and without a log of the network
// errors. A first reply with a status other than 200 ends it, and so does a reply without a usable
// "time" (logged; nothing is written). At most one request runs at a time: callers that ask while
// one runs share its answer.
//
// Under the developer panel's local-time switch the device's date is used, the check runs at once,
// and no request is ever sent.
class PropertyManager : public platform::Behaviour {
 public:
  static constexpr int CODE_SUCCESS = 200;
  static constexpr double kRetrySeconds = 3;

  // The scene's instance; null before it wakes and after it is destroyed.
  static PropertyManager* ins;

  // Scene setting: write days to the minute ("yyyy-MM-dd HH:mm"), so that every minute is a new day.
  bool isTestMin = false;

  // The day the cycle works with; empty until one is known.
  std::string todayTime;
  // Time of day of the last server answer, "HH:mm:ss" (the device's under the local-time switch).
  std::string curTimeMilliseconds;
  // The day of the last daily reset, as read at this start; follows a reset made later in the run.
  std::string lastLoginTime;
  // True once the first server answer of this run was applied (at once under the local-time switch).
  bool isGetServerTime = false;
  // The server's date and time at the last answer, in local time; unset until then.
  DateTime accurateCurTime;

  // Under the local-time switch: the device's date. Otherwise starts a server-time request unless
  // one is running and returns the saved server day (empty until a first answer was ever saved).
  static std::string SyncGetServerTimeDay();

  // The daily check: when `today` differs from `lastLoginDay` (an empty one always differs), one
  // daily reset; then, either way, the user-type rules and the "UserType" report.
  void ResetDailyProperty(const std::string& today, const std::string& lastLoginDay);

  // Counts ConsecutiveLoginDay from the server day and LastLoginTime and reports
  // "continuous_login_days". Nothing in the game calls it, so ConsecutiveLoginDay stays 1.
  void CheckConsecutiveLoginDay();

  bool serverTimeRequestRunning() const { return requestRunning_; }

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StartServerTimeRequest();
  platform::Routine WaitForToday();
  platform::Routine RequestServerTime();
  void ApplyServerTime(const DateTime& serverTime);
  // A day as the cycle writes it: "yyyy-MM-dd", or to the minute under isTestMin.
  std::string DayText(const DateTime& day) const;
  // The day of the last reset in the store; empty when no reset ever ran.
  std::string StoredLastLoginDay() const;
  void SendUserType();

  bool requestRunning_ = false;
};

}  // namespace Plonq
