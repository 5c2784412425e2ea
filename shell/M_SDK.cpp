/*
 * Brings up the SDK services when the component starts and carries the game's events to them.
 * Start records the day's login figures, then starts crash reporting, ads, social login and the
 * reward card in turn, and ends with the milestone events. Analytics events and user properties go
 * through the TaXxx methods, attribution events through the EventLog overloads; both look their
 * service up on each call and drop the event with a warning when there is none. Ad loading is held
 * back twice: first until the ad network reports that it is initialized, then until the loading
 * screen has gone.
 */
#include "shell/M_SDK.h"

#include <charconv>
#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/CrashReporting.h"
#include "platform/sdk/SocialLogin.h"
#include "player_state/PlayerStateHooks.h"
#include "reward_card/sdk/LogSdk.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/ATTrackingMgr.h"
#include "shell/LoadingUI.h"
#include "shell/M_AdController.h"
#include "shell/SdkKeys.h"
#include "shell/TaSetting.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {

using Quenbrook::Sdk::Gift::LogSdk;
using Quenbrook::Sdk::Gift::RewardGiftSDK;

using platform::Log;

constexpr const char* kRewardCardInitializedKey = "Zorvy_RewardCardInitialized";
constexpr const char* kIsNaturalKey = "Zorvy_IsNatural";
constexpr const char* kInfinity = "\xE2\x88\x9E";  // "∞"

// Returns null after logging, so callers only test the pointer; `what` completes the warning text.
platform::Analytics* AnalyticsOrLog(const char* what) {
  auto* a = platform::Context::Get<platform::Analytics>();
  if (!a) Log::Warning(std::string("M_SDK: no analytics service; ") + what + " not sent");
  return a;
}

// Events recorded before TaSetting starts (offline balls landing at start-up) carry the super
// properties too: the first event registers them if the scene has not yet.
platform::Analytics* AnalyticsForEvent() {
  platform::Analytics* a = AnalyticsOrLog("event");
  // Checked on each event, so whichever event comes first registers the super properties before it
  // is tracked itself.
  if (a && !TaSetting::SuperPropertiesSet(*a))
    TaSetting::SetSuperProperties(*a, SdkKeys::Get().analyticsBundleId);
  return a;
}

platform::Attribution* AttributionOrLog(const std::string& event) {
  auto* a = platform::Context::Get<platform::Attribution>();
  if (!a) Log::Warning("M_SDK: no attribution service; event " + event + " not sent");
  return a;
}

// Only objects are sent; anything else is logged and sent as an empty object.
const nlohmann::json& AsProperties(const nlohmann::json& j, const char* what) {
  // Static because the function returns a reference: a local object would be gone before the
  // caller read it.
  static const nlohmann::json empty = nlohmann::json::object();
  if (j.is_object()) return j;
  // Null counts as "no properties" and becomes an empty object without a warning; an array, a
  // string or a number is logged first.
  if (!j.is_null()) Log::Warning(std::string("M_SDK: ") + what + " are not an object; sent empty");
  return empty;
}

platform::PrefsStore* Prefs() { return platform::Context::Get<platform::PrefsStore>(); }

// Accepts a string only when the whole of it is a decimal number in the int64 range. "12" gives
// 12, while "", "12a", " 12" and "+12" all give nullopt, since from_chars skips no blanks and
// takes no plus sign.
std::optional<int64_t> ParseInt(std::string_view s) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

// --- settings ---
const std::string& M_SDK::attributionDevKey() { return SdkKeys::Get().attributionDevKey; }
const std::string& M_SDK::secondaryAdAppKey() { return SdkKeys::Get().secondaryAdAppKey; }
const std::string& M_SDK::crashSdkKey() { return SdkKeys::Get().crashSdkKey; }
const std::string& M_SDK::adSdkKey() { return SdkKeys::Get().adSdkKey; }
const std::string& M_SDK::ivAdUnitId() { return SdkKeys::Get().ivAdUnitId; }
const std::string& M_SDK::rvAdUnitId() { return SdkKeys::Get().rvAdUnitId; }
const std::string& M_SDK::bannerAdUnitId() { return SdkKeys::Get().bannerAdUnitId; }
const std::string& M_SDK::AdTrackEventName() { return SdkKeys::Get().adTrackEvent; }

// --- analytics ---
std::string M_SDK::PrefixedEventName(const std::string& eventName) {
  // Made again only when the version changes: every event asks for it.
  thread_local std::string madeFor, prefix = "v_";
  // The starting pair, an empty version and the prefix "v_", already agrees with what this block
  // would build. With version "1.2.3" the prefix becomes "v1_2_3_", so an event "Foo" is sent as
  // "v1_2_3_Foo". The cache is thread_local, so threads share no string and need no lock.
  if (const std::string& version = platform::Application::version(); version != madeFor) {
    madeFor = version;
    prefix = "v" + version + "_";
    for (char& c : prefix)
      if (c == '.') c = '_';
  }
  std::string name;
  name.reserve(prefix.size() + eventName.size());
  name += prefix;
  name += eventName;
  return name;
}

void M_SDK::TaEventLog(const std::string& eventName, const nlohmann::json& properties) {
  if (auto* a = AnalyticsForEvent())
    a->Track(PrefixedEventName(eventName), AsProperties(properties, "event properties"));
}

// Properties go out as given, without the object check of TaEventLog, so the caller must pass an
// object.
void M_SDK::TaEventLogOrdered(const std::string& eventName, const nlohmann::ordered_json& properties) {
  if (auto* a = AnalyticsForEvent()) a->TrackOrdered(PrefixedEventName(eventName), properties);
}

// Passes an explicit empty object, which goes through AsProperties unchanged.
void M_SDK::TaEventLog(const std::string& eventName) { TaEventLog(eventName, nlohmann::json::object()); }

void M_SDK::TaSetUserProperties(const nlohmann::json& content) {
  if (auto* a = AnalyticsOrLog("user properties")) a->UserSet(AsProperties(content, "user properties"));
}

void M_SDK::TaSetUserPropertiesOnce(const nlohmann::json& content) {
  if (auto* a = AnalyticsOrLog("user properties")) a->UserSetOnce(AsProperties(content, "user properties"));
}

void M_SDK::TaSetUserPropertiesAdd(const nlohmann::json& content) {
  if (auto* a = AnalyticsOrLog("user properties")) a->UserAdd(AsProperties(content, "user properties"));
}

// The other EventLog overloads end here, after turning an enum into its name and a single key and
// value into a one-entry map.
void M_SDK::EventLog(const std::string& eventlog, const StringMap& parameter) {
  if (auto* a = AttributionOrLog(eventlog)) a->LogEvent(eventlog, parameter);
}
void M_SDK::EventLog(const std::string& eventlog) { EventLog(eventlog, StringMap{}); }
void M_SDK::EventLog(EVENTLOG eventlog) { EventLog(ToString(eventlog), StringMap{}); }
void M_SDK::EventLog(EVENTLOG eventlog, const std::string& key, const std::string& value) {
  EventLog(ToString(eventlog), StringMap{{key, value}});
}
void M_SDK::EventLog(EVENTLOG eventlog, const StringMap& parameter) {
  EventLog(ToString(eventlog), parameter);
}
void M_SDK::EventLog(const std::string& eventlog, const std::string& key, const std::string& value) {
  EventLog(eventlog, StringMap{{key, value}});
}

// --- small operations ---
std::string M_SDK::GetTimeStamp(const DateTime& nowTime) {
  const DateTime epoch = DateTime::FromUnixSeconds(0).value_or(DateTime());
  return std::to_string(nowTime.SecondsSince(epoch) * 1000);
}

void M_SDK::RequestIDFA() {
  // The answer to the tracking request may arrive after this component has gone, so the callback
  // holds a Ref and tests it instead of capturing `this`.
  platform::Ref<M_SDK> self(this);
  Zell::Platform::ATTrackingMgr::RequestIDFA([self] {
    if (auto* sdk = self.get()) sdk->InitAd();
  });
}

void M_SDK::CheckIos14() {
  // Stores the flag before the ad start, without showing any request.
  PlayerDataManager::IsAttOpened(true);
  InitAd();
}

bool M_SDK::RewardCardInitialized() {
  auto* p = Prefs();
  // A missing store, a missing key and any number other than 1 all read as false.
  return p && p->GetInt(kRewardCardInitializedKey, 0) == 1;
}
void M_SDK::RewardCardInitialized(bool value) {
  if (auto* p = Prefs()) p->SetInt(kRewardCardInitializedKey, value ? 1 : 0);
}
bool M_SDK::IsNatural() {
  auto* p = Prefs();
  return p && p->GetInt(kIsNaturalKey, 0) == 1;
}
void M_SDK::IsNatural(bool value) {
  if (auto* p = Prefs()) p->SetInt(kIsNaturalKey, value ? 1 : 0);
}
// Tells "not stored yet" apart from "stored as false", which IsNatural() reports alike.
bool M_SDK::HasNatural() {
  auto* p = Prefs();
  return p && p->HasKey(kIsNaturalKey);
}

bool M_SDK::LoadingScreenGone() {
  UIManager* hub = UIManager::ins;
  // Without a UI manager or a loading screen there is nothing to wait for; returning false here
  // would keep the ad-loading routines waiting.
  if (!hub || !hub->loadingUI) return true;
  return !hub->loadingUI->gameObject().activeSelf();
}

// --- milestones ---
std::string M_SDK::FindMilestoneRange(const PlayerDataManager::ProcessTrackMap& map, int64_t value,
                                      bool* pending) {
  // The first matching range in map order wins. A range "lo~hi" includes lo and excludes hi: with
  // "10~20" and "20~50", the value 20 fails the first and matches the second, so adjoining ranges
  // don't overlap. `pending` receives the flag of the range found, or false when there is none.
  for (const auto& [range, flag] : map) {
    const size_t tilde = range.find('~');
    if (tilde == std::string::npos) {
      Log::Warning("M_SDK: milestone range without '~' skipped: " + range);
      continue;
    }
    const auto lo = ParseInt(std::string_view(range).substr(0, tilde));
    const std::string_view upper = std::string_view(range).substr(tilde + 1);
    if (!lo) {
      Log::Warning("M_SDK: milestone range with a bad lower bound skipped: " + range);
      continue;
    }
    // Tested before the upper bound is parsed, because the infinity sign is no number and would be
    // skipped below as a bad bound.
    if (value >= *lo && upper == kInfinity) {
      if (pending) *pending = flag;
      return range;
    }
    // A range above the value is left here, so a bad upper bound is only reported once the value
    // has reached the lower one.
    if (value < *lo) continue;
    const auto hi = ParseInt(upper);
    if (!hi) {
      Log::Warning("M_SDK: milestone range with a bad upper bound skipped: " + range);
      continue;
    }
    if (value >= *hi) continue;
    if (pending) *pending = flag;
    return range;
  }
  if (pending) *pending = false;
  return "";
}

void M_SDK::SendMoneyMilestone() {
  auto map = PlayerDataManager::ProcessTrack_CanDotMoney();
  bool pending = false;
  // Whole dollars, cut toward zero.
  const std::string range = FindMilestoneRange(map, PlayerDataManager::Money() / 1000, &pending);
  // Stops when no range holds the value or when this range was already reported, which keeps each
  // range to one event until its flag is set again.
  if (range.empty() || !pending) return;
  EventLog(EVENTLOG::ProcessTrack, "money", range);
  // `map` is a copy, so clearing the flag counts only once the whole map is stored on the next
  // line.
  map[range] = false;
  PlayerDataManager::ProcessTrack_CanDotMoney(map);
}

void M_SDK::SendCoinMilestone() {
  auto map = PlayerDataManager::ProcessTrack_CanDotCoin();
  bool pending = false;
  // Coins are compared as they are, whereas money is divided by 1000 first: 12345 stored money
  // units are looked up as 12.
  const std::string range = FindMilestoneRange(map, PlayerDataManager::Coin(), &pending);
  if (range.empty() || !pending) return;
  EventLog(EVENTLOG::ProcessTrack, "coin", range);
  map[range] = false;
  PlayerDataManager::ProcessTrack_CanDotCoin(map);
}

// --- lifecycle ---
void M_SDK::Awake() {
  ins = this;
  // The setting may silence the log; it never turns on a log its host (a benchmark, a test) turned off.
  if (!showLog) Log::SetEnabled(false);
  packageName = platform::Application::identifier();
  // Lets the player state send user properties through this class by way of a hook. The lambda
  // captures nothing, so it doesn't depend on this instance's lifetime; OnDestroy takes it out
  // again.
  PlayerStateHooks::Current().setUserProperties = [](const nlohmann::json& content) {
    TaSetUserProperties(content);
  };
}

void M_SDK::OnDestroy() {
  // Only the instance now in `ins` clears the pointer and the hook. If a later one has taken over
  // in Awake, destroying the older one leaves both in place.
  if (ins == this) {
    ins = nullptr;
    PlayerStateHooks::Current().setUserProperties = nullptr;
  }
}

void M_SDK::Start() {
  RecordFirstRunDates();
  openTime = GetTimeStamp(DateTime::Now());
  // The platform has a single pointer stream, so there is no multi-touch to switch off.
  openTime = GetTimeStamp(DateTime::Now());
  StartCrashReporting();
  InitAd();
  StartSocial();
  StartRewardCard();
  EventLog(EVENTLOG::NumberOfStarts);
  SendMoneyMilestone();
  SendCoinMilestone();
}

void M_SDK::RecordFirstRunDates() {
  if (PlayerDataManager::NewPlayer()) {
    Log::Error("M_SDK: new player, recording the first-run dates");
    const std::string today = PlayerStateHooks::ServerDateTime();
    if (auto day = DateTime::Parse(today)) {
      // The time of day is cut off, so the three stored times start from midnight of the server's
      // date, not from the moment of the first launch.
      const DateTime midnight = day->Date();
      PlayerDataManager::UnlockLastPowerballTime(midnight);
      PlayerDataManager::DlOneDollarTime(midnight);
      PlayerDataManager::Coin1wTime(midnight);
    } else {
      Log::Warning("M_SDK: today's date '" + today + "' does not parse; first-run dates not stored");
    }
    // Sends the server's text as received, so the creation time is reported even when it could not
    // be parsed above.
    TaSetUserPropertiesOnce({{"account_create_time", today}});
  }
  // Today's open counter makes "total_active_days" rise on a day's first start only.
  const int opens = PlayerDataManager::SameDayOpenTimes();
  // The counter has to be read before it is raised: the day's first start sees 0, adds one active
  // day and stores 1; the second sees 1 and adds nothing.
  if (opens == 0) TaSetUserPropertiesAdd({{"total_active_days", 1}});
  PlayerDataManager::SameDayOpenTimes(opens + 1);
  TaSetUserPropertiesOnce({{"last_login_time", DateTime::Now().ToString()}});
}

void M_SDK::StartCrashReporting() {
  auto* crash = platform::Context::Get<platform::CrashReporting>();
  if (!crash) {
    Log::Warning("M_SDK: no crash-reporting service");
    return;
  }
  const nlohmann::json options = {
      {"crashReporting", true}, {"ownLog", false}, {"logLevel", "verbose"}, {"messaging", true}};
  crash->Init(crashSdkKey(), platform::Application::version(), options);
}

void M_SDK::InitAd() {
  // Marks that the ad start was attempted, not that it succeeded: it is set before the network is
  // looked up and stays true when there is none.
  hasInitAd = true;
  auto* ads = platform::Context::Get<platform::AdNetwork>();
  if (!ads) {
    Log::Error("M_SDK: no ad network; ads stay off");
    return;
  }
  // Initialization reports back through a callback that may outlive this component, hence the Ref
  // and the null test inside it.
  platform::Ref<M_SDK> self(this);
  ads->SetSdkKey(adSdkKey());
  ads->Initialize([self] {
    if (auto* sdk = self.get()) sdk->OnAdSdkInitialized();
  });
}

void M_SDK::OnAdSdkInitialized() {
  TaEventLog(AdTrackEventName(), {{"sdk_init", "complete"}});
  // The controller binds its ad callbacks here, before either routine below can request a load, so
  // the load results find their handlers.
  if (auto* ctrl = M_AdController::Instance()) ctrl->Init(nullptr);
  // Two waits, each ending once the loading screen has gone.
  auto interstitialAndBanner = []() -> platform::Routine {
    // Both routines are lambdas without captures. A suspended coroutine reads captures from the
    // lambda object, and that object is gone once this function returns, so state needed after the
    // wait must be fetched again or passed as a parameter.
    co_await platform::WaitUntil{&M_SDK::LoadingScreenGone};
    Log::Error("M_SDK: loading screen gone, loading the interstitial and the banner");
    // Fetched after the wait, not carried across it, because the controller may have changed or
    // gone while the loading screen was up.
    if (auto* ctrl = M_AdController::Instance()) {
      ctrl->loadInterstitial();
      ctrl->loadBanner();
    }
  };
  auto rewarded = []() -> platform::Routine {
    co_await platform::WaitUntil{&M_SDK::LoadingScreenGone};
    Log::Info("M_SDK: loading screen gone, loading the rewarded video");
    if (auto* ctrl = M_AdController::Instance()) ctrl->loadRewardedAd();
  };
  StartRoutine(interstitialAndBanner());
  StartRoutine(rewarded());
}

void M_SDK::StartSocial() {
  Log::Error("M_SDK: starting the social SDK");
  auto* social = platform::Context::Get<platform::SocialLogin>();
  if (!social) {
    Log::Warning("M_SDK: no social login service");
  } else {
    // The stand-in initialises at once, so its completion is the next line.
    if (!social->initialized()) social->Init(SdkKeys::Get().socialAppId);
    social->ActivateApp();
  }
  Log::Error("M_SDK: social SDK started");
}

void M_SDK::StartRewardCard() {
  Log::Error("M_SDK: starting the reward-card SDK");
  RewardGiftSDK* sdk = RewardGiftSDK::Ins();
  if (!sdk) return;  // Ins() has logged
  sdk->Init(nullptr, "", "");
  sdk->DragMoneyUI(false);
  sdk->ShowMoneyUI(false);
  sdk->ShowLog(showSdkLog);
  // Hands the login over to this class: the reward card calls LoginAction, which answers through
  // FBLoginSuccess once a user is logged in.
  sdk->FBLoginBindAction(&M_SDK::LoginAction);
}

void M_SDK::LoginAction() {
  auto* social = platform::Context::Get<platform::SocialLogin>();
  if (!social) {
    LogSdk::LogError("no social login service");
    return;
  }
  // The result argument is ignored; the outcome is read from the service itself, looked up again
  // because the answer may come much later. Anything but a logged-in state is logged as a cancel,
  // and the reward card is then not told.
  social->LogIn({"public_profile", "email"}, [](const platform::SocialLogin::Result&) {
    auto* s = platform::Context::Get<platform::SocialLogin>();
    if (!s || !s->IsLoggedIn()) {
      LogSdk::LogError("User cancelled login");
      return;
    }
    const std::string userId = s->UserId();
    LogSdk::LogError(userId);
    if (RewardGiftSDK* sdk = RewardGiftSDK::Ins()) sdk->FBLoginSuccess(userId);
  });
}

void M_SDK::OnApplicationPause(bool paused) {
  // Only the return to the foreground matters: it activates the social SDK again, initializing it
  // first if needed, and sends one state event for each resume.
  if (paused) return;
  if (auto* social = platform::Context::Get<platform::SocialLogin>()) {
    if (!social->initialized()) social->Init(SdkKeys::Get().socialAppId);
    social->ActivateApp();
  }
  SendGoidEvent();
}

void M_SDK::SendGoidEvent() {
  // An ordered_json keeps the fields in the order written here, where a plain json object would
  // sort them by key; TaEventLogOrdered takes this type for that reason.
  nlohmann::ordered_json props = {
      {"GoldHolding_Quantity", PlayerDataManager::GoldWood()},
      {"MoreBalls_Level", PlayerDataManager::AdDialogeLevel()},
      {"MoreBallsClick_Quantity", PlayerDataManager::Show45BallAdTimes()},
      {"MainMenuClick_Quantity", PlayerDataManager::ClickMainNum()},
      {"RewardsPopUp_Quantity", PlayerDataManager::AdMoneyUIShowNum()},
      {"CarzyBallEnter_Quantity", PlayerDataManager::CarzyBallEnterAll()},
      {"CarzyBallEnter_Leave", PlayerDataManager::CarzyBallLeaveAll()},
  };
  TaEventLogOrdered("GoidEvent", props);
}

}  // namespace Plonq
