#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "player_state/DateTime.h"
#include "player_state/PlayerDataManager.h"
#include "shell/EVENTLOG.h"

namespace Plonq {

// Brings the outside SDKs up in a fixed order when the scene starts, and is
// the one front through which the game sends analytics: events and user
// properties of the event-analytics SDK, events of the attribution SDK. It
// also sends the start-up milestones and a counter summary on every resume.
//
// The analytics wrappers are static, so they work (and send) whether or not
// the scene object exists; `M_SDK::ins->TaEventLog(...)` reads the same.
class M_SDK : public platform::Behaviour {
 public:
  using StringMap = std::map<std::string, std::string>;

  static inline M_SDK* ins = nullptr;

  // Scene value: switches the whole console log.
  bool showLog = true;
  // Scene value: the reward-card SDK's log, kept apart because it carries the device id and the
  // reward server's deciphered replies; off by default.
  bool showSdkLog = false;
  // Set once the ad SDK's start has been asked for.
  bool hasInitAd = false;
  // The start time in milliseconds since the Unix epoch, as decimal text.
  std::string openTime;

  // The application identifier, stored when the object wakes.
  static inline std::string packageName;

  // Keys and ad unit ids of this build (the settings asset), never logged.
  static const std::string& attributionDevKey();
  static const std::string& secondaryAdAppKey();
  static const std::string& crashSdkKey();
  static const std::string& adSdkKey();
  static const std::string& ivAdUnitId();
  static const std::string& rvAdUnitId();
  static const std::string& bannerAdUnitId();
  // Wire name of the ad-tracking analytics event (the EVENTLOG::AdTrack role).
  static const std::string& AdTrackEventName();

  // --- analytics events: sent as "v" + version with '.' as '_' + "_" + name ---
  static std::string PrefixedEventName(const std::string& eventName);
  static void TaEventLog(const std::string& eventName, const nlohmann::json& properties);
  static void TaEventLog(const std::string& eventName);
  // The same with the properties sent in the order given.
  static void TaEventLogOrdered(const std::string& eventName, const nlohmann::ordered_json& properties);
  // --- analytics user properties ---
  static void TaSetUserProperties(const nlohmann::json& content);
  static void TaSetUserPropertiesOnce(const nlohmann::json& content);
  static void TaSetUserPropertiesAdd(const nlohmann::json& content);
  // --- attribution events, under the name given or the member's name ---
  static void EventLog(const std::string& eventlog);
  static void EventLog(EVENTLOG eventlog);
  static void EventLog(EVENTLOG eventlog, const std::string& key, const std::string& value);
  static void EventLog(EVENTLOG eventlog, const StringMap& parameter);
  static void EventLog(const std::string& eventlog, const std::string& key, const std::string& value);
  static void EventLog(const std::string& eventlog, const StringMap& parameter);

  // Starts the ad mediation SDK; its initialised handler binds the ad
  // controller and, once the loading screen is gone, loads the first ads.
  void InitAd();
  // Milliseconds from 1970-01-01 00:00 UTC (as local time) to `nowTime`.
  static std::string GetTimeStamp(const DateTime& nowTime);
  // Asks for the tracking permission and starts the ads when it is answered.
  void RequestIDFA();
  // Records the permission as granted and starts the ads.
  void CheckIos14();

  // Plain flags of the preference store (0 or 1).
  static bool RewardCardInitialized();
  static void RewardCardInitialized(bool value);
  static bool IsNatural();
  static void IsNatural(bool value);
  static bool HasNatural();

  // The one-shot balance milestones: at most one money and one coin event,
  // for the range that holds the balance, the first time it is seen there.
  static void SendMoneyMilestone();
  static void SendCoinMilestone();
  // The range of `map` that holds `value` ("" when none does); `pending`
  // tells whether it is still to be reported.
  static std::string FindMilestoneRange(const PlayerDataManager::ProcessTrackMap& map, int64_t value,
                                        bool* pending = nullptr);

  // True once the loading screen is out of the way (or there is none).
  static bool LoadingScreenGone();

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void RecordFirstRunDates();
  void StartCrashReporting();
  void StartSocial();
  void StartRewardCard();
  void OnAdSdkInitialized();
  static void SendGoidEvent();
  static void LoginAction();
};

}  // namespace Plonq
