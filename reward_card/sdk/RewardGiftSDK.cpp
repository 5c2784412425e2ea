/*
 * Runs the client side of the reward service: it decides whether rewards are open, talks to the
 * reward server and counts play time and ads per day. Init settles the device id and package name,
 * waits for a network, then starts the switch request and the registration. Registration fetches
 * the server's day, then sends the usage report, whose 200 answer opens the gate and sends the
 * organic mark. GetRewardData is a separate entry that loads the full configuration and sets
 * InitComplete. Start derives CommonKey, so it must run before a body is enciphered or deciphered.
 * Counters persist in DataManager; the gate's state sits in rewardData->code.
 */
#include "reward_card/sdk/RewardGiftSDK.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/android/DeviceId.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/files/Files.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpFetch.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "player_state/ServerDateTime.h"
#include "reward_card/sdk/CommonUtil.h"
#include "reward_card/sdk/DataManager.h"
#include "reward_card/sdk/DrawPostData.h"
#include "reward_card/sdk/GiftCardDialog.h"
#include "reward_card/sdk/GiftCardUI.h"
#include "reward_card/sdk/GiftMoneyUI.h"
#include "reward_card/sdk/LogSdk.h"
#include "reward_card/sdk/MUIEventManager.h"
#include "reward_card/sdk/MoneyFormat.h"
#include "reward_card/sdk/PostData.h"
#include "reward_card/sdk/RankingListUI.h"
#include "reward_card/sdk/RetPostData.h"
#include "reward_card/sdk/RewardSdkSettings.h"
#include "shell/I18NManager.h"

namespace Quenbrook::Sdk::Gift {
namespace {

using Event::enMUIEventID;
using Event::MUIEventManager;
using Event::MUIEventParams;
using platform::HttpMethod;
using platform::HttpRequest;
using platform::HttpResponse;

// SaveLocalFile and ReadLocalFile must agree on this name. The content is whatever bytes the
// caller hands over; nothing here treats it as a picture.
constexpr const char* kLocalFile = "logo.png";

std::string StatusText(const HttpResponse& r) {
  return r.networkError ? "network error (" + r.error + ")" : "status " + std::to_string(r.status);
}

// A failure to reach the server or a status of 400 and more.
bool Failed(const HttpResponse& r) { return r.networkError || r.status >= 400; }

// The text of a switch-reply entry: strings as they are, other values as JSON text.
std::string EntryText(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// Accepts only text that is a whole number from end to end: "200" gives 200, while "", " 200",
// "+200", "200x" and a value too big for long long give nothing.
std::optional<long long> ParseInteger(std::string_view text) {
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

std::optional<bool> ParseBool(std::string_view text) {
  std::string lower;
  // The cast matters: tolower is undefined for a negative char, which bytes above 127 can be.
  // Folding the case lets "True" and "true" both pass.
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

void ShowGiftTip(const std::string& text, int seconds) { GiftCardDialog::ShowTips(text, seconds); }

}  // namespace

// Points at the live instance without owning it: Awake sets it and OnDestroy clears it.
RewardGiftSDK* RewardGiftSDK::ins = nullptr;

// Logs an error and returns null when no instance is alive, so callers check the result.
RewardGiftSDK* RewardGiftSDK::Ins() {
  if (!ins) platform::Log::Error("RewardGiftSDK: there is no reward object in the scene; add one");
  return ins;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void RewardGiftSDK::Awake() {
  // A copy that comes with a later scene gives way to the first.
  if (DataManager::InitComplete) {
    gameObject().scene().Destroy(&gameObject());
    return;
  }
  // Play time counts from here until the first pause or quit.
  StartPlaySeconds = CurrentTimeSeconds();
  ins = this;
  // Dropped so that the next winners list request goes to the server instead of answering from an
  // old list.
  rankingListData.reset();
  auto& hooks = Plonq::PlayerStateHooks::Current();
  // The hooks look at ins when they are called, not now. Without an instance the rewards count as
  // closed.
  hooks.isRewardClosed = [] { return !ins || ins->IsRewardClosed(); };
  hooks.serverDateTimeUrl = [] { return GetServerDateTimeUrl(); };
}

void RewardGiftSDK::Start() {
  // Looks again because start-up may have completed between this object's Awake and its Start. The
  // object that ins points to stays.
  if (DataManager::InitComplete && ins != this) {
    gameObject().scene().Destroy(&gameObject());
    return;
  }
  DataManager::RCSdkVersion(rewardVersion);
  TransferOldData();
  InitNative();
}

void RewardGiftSDK::OnDestroy() {
  // A surplus copy that is being destroyed must not clear the pointer and hooks of the instance in
  // use.
  if (ins != this) return;
  ins = nullptr;
  auto& hooks = Plonq::PlayerStateHooks::Current();
  hooks.isRewardClosed = nullptr;
  hooks.serverDateTimeUrl = nullptr;
}

void RewardGiftSDK::TransferOldData() { DataManager::TransferOldData(); }

void RewardGiftSDK::InitNative() {
  // A key set on this object wins over the one in the settings.
  const std::string& key = ReleaseKey.empty() ? RewardSdkSettings::Get().releaseKey : ReleaseKey;
  if (key.empty()) platform::Log::Warning("RewardGiftSDK: no release key; the reward server cannot be read");
  const std::string text = platform::Application::identifier() + key;
  // The cipher key depends on the application's identifier as well as the release key. A change to
  // either makes the server's replies undecipherable until the server uses the same pair.
  CommonKey = Common::CommonUtil::Md5Sum(text);
}

// ---------------------------------------------------------------------------------------------
// The gate and the small operations

bool RewardGiftSDK::IsRewardClosed() const {
  if (Plonq::PlayerDataManager::Money() > 0) return false;
  return !(rewardData && rewardData->code == CODE_SUCCESS);
}

void RewardGiftSDK::ShowLog(bool IsShowLog) { LogSdk::IsLogOn(IsShowLog); }

void RewardGiftSDK::FBLoginSuccess(const std::string& fb_userId) {
  // Saved before the screens are refreshed, so that one reading the id finds the new one. Either
  // screen may be absent at this moment.
  DataManager::FBUserId(fb_userId);
  ShowGiftTip("FaceBook Login Success", 2);
  if (GiftCardDialog* dialog = GiftCardDialog::ins.get()) {
    if (dialog->rankingListUI) dialog->rankingListUI->RefreshFBLoginState();
  }
  if (GiftCardUI* card = GiftCardUI::instance.get()) card->RefreshFBLoginState();
}

// The choice is kept as well as passed on, since the widget may not exist at the time of the call.
void RewardGiftSDK::ShowMoneyUI(bool show) {
  moneyUIShown_ = show;
  if (GiftMoneyUI* widget = GiftMoneyUI::instance.get()) widget->ShowMoneyUI(show);
}

void RewardGiftSDK::DragMoneyUI(bool drag) {
  moneyUIDraggable_ = drag;
  if (GiftMoneyUI* widget = GiftMoneyUI::instance.get()) widget->DragMoneyUI(drag);
}

std::string RewardGiftSDK::fbUserId() const { return DataManager::FBUserId(); }

// Counts a finished rewarded ad under the SDK's day, which is the stored server day, not the
// device date. With 2 videos among 5 ads, the record becomes 3 and 6 and the method returns 3.
int RewardGiftSDK::RecordRewardAdSuccessTimes() {
  ++rewardAdCalls_;
  DailyData today = DataManager::GetDailyDataByDateNow();
  today.video_count += 1;
  today.ad_count += 1;
  DataManager::SaveDailyDataByDateTime(DataManager::TimeNow(), today);
  return today.video_count;
}

// Works as the rewarded counter does, on the interstitial count. Both raise ad_count, which
// therefore covers the two kinds together.
int RewardGiftSDK::RecordInterstitialAdShowSuccessTimes() {
  ++interstitialCalls_;
  DailyData today = DataManager::GetDailyDataByDateNow();
  today.interstitial_count += 1;
  today.ad_count += 1;
  DataManager::SaveDailyDataByDateTime(DataManager::TimeNow(), today);
  return today.interstitial_count;
}

// Runs its changes once per SDK day, so repeated calls on the same day do nothing. A new day adds
// one active day and sets the day's show count back to 0. It compares for difference, not for
// later, so a day set back counts as new too.
void RewardGiftSDK::CheckUserActiveDays() {
  const std::string today = DataManager::TimeNow();
  if (DataManager::UserPlayDate() == today) return;
  DataManager::UserPlayDate(today);
  DataManager::UserActiveDays(DataManager::UserActiveDays() + 1);
  DataManager::ShowTimesOfDay(0);
}

std::string RewardGiftSDK::FormatMoney(int32_t coin) {
  // coin / 100 in the device's number format, exact on the cent.
  return MoneyFormat::Cents(coin);
}

std::string RewardGiftSDK::GetServiceEmail() const { return rewardData ? rewardData->email : std::string(); }

// Does nothing before a configuration has arrived. Closing this way has no effect on a player with
// money, as IsRewardClosed looks at the balance first.
void RewardGiftSDK::SetOpen(bool isOpen) {
  if (rewardData) rewardData->code = isOpen ? CODE_SUCCESS : CODE_BLOCK;
}

bool RewardGiftSDK::SaveLocalFile(std::string_view data) {
  const std::filesystem::path path =
      std::filesystem::path(platform::Application::persistentDataPath()) / kLocalFile;
  LogSdk::Log("RewardGiftSDK: local file " + path.string());
  if (platform::Files::Exists(path)) platform::Files::Remove(path);
  return platform::Files::AtomicWrite(path, data);
}

// A missing file gives nothing rather than an empty string, so the caller can tell it from a file
// without content.
std::optional<std::string> RewardGiftSDK::ReadLocalFile() const {
  const std::filesystem::path path =
      std::filesystem::path(platform::Application::persistentDataPath()) / kLocalFile;
  LogSdk::Log("RewardGiftSDK: local file " + path.string());
  if (!platform::Files::Exists(path)) return std::nullopt;
  return platform::Files::ReadFile(path);
}

// ---------------------------------------------------------------------------------------------
// Play minutes

void RewardGiftSDK::OnApplicationPause(bool paused) {
  // Tells OnApplicationQuit whether a stretch of play is still uncounted.
  playClockRunning_ = !paused;
  if (paused) {
    AddPlayTime();
  } else {
    // Restarting the clock on return leaves the time in the background out of the count.
    StartPlaySeconds = CurrentTimeSeconds();
  }
}

void RewardGiftSDK::OnApplicationQuit() {
  // The desktop game quits without pausing first; a pause before the quit has counted already.
  if (playClockRunning_) AddPlayTime();
  playClockRunning_ = false;
}

// Adds the minutes since StartPlaySeconds to the lifetime total and to the day's record, carrying
// odd seconds over to the next call. With 50 seconds carried and 130 elapsed: m is 2, s is 10, the
// carry reaches 60, so 3 minutes are added and 0 carried. It does not move StartPlaySeconds, so
// callers must call it only once per stretch.
void RewardGiftSDK::AddPlayTime() {
  const int64_t now = CurrentTimeSeconds();
  const int64_t d = now - StartPlaySeconds;
  const int64_t m = d / 60;
  const int64_t s = d % 60;
  // Division truncates toward zero, so a clock set back by 90 seconds gives m = -1 and s = -30,
  // and one set back by 30 gives 0 and -30; hence both are tested.
  if (m < 0 || s < 0) {
    platform::Log::Warning("RewardGiftSDK: the clock went back from " + std::to_string(StartPlaySeconds) +
                           " to " + std::to_string(now) + "; no minutes added");
  }
  // Negative seconds are left out, which keeps the seconds carried from earlier stretches. The
  // total is then raised to 0, so a clock set back never lowers the saved minutes.
  if (s > 0) RemainSeconds += static_cast<int32_t>(s);
  int64_t total = m + RemainSeconds / 60;
  if (total < 0) total = 0;
  RemainSeconds %= 60;
  // Capped before the cast, because a large jump of the clock could exceed 32 bits.
  const int32_t minutes = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
  DataManager::PlayTimes(DataManager::PlayTimes() + minutes);
  DailyData today = DataManager::GetDailyDataByDateNow();
  today.duration += minutes;
  DataManager::SaveDailyDataByDateTime(DataManager::TimeNow(), today);
}

// ---------------------------------------------------------------------------------------------
// Addresses and time

std::string RewardGiftSDK::Root() {
  const Country region = ins ? ins->country : Country::Foreign;
  const std::string& fixed = region == Country::China ? ROOT_URL_CN : ROOT_URL_FO;
  if (!fixed.empty()) return fixed;
  const RewardSdkSettings& s = RewardSdkSettings::Get();
  return region == Country::China ? s.rootCn : s.rootFo;
}

namespace {
// Keeps an empty root empty instead of returning a bare path, so that Fetch can recognise a
// missing server address.
std::string Address(const std::string& root, const char* path) {
  return root.empty() ? std::string() : root + path;
}
}  // namespace

std::string RewardGiftSDK::GetNaturalSwitchStatusUrl() {
  return Address(Root(), GET_NaturalSwitchStatus_API);
}
std::string RewardGiftSDK::PostSetNaturalUrl() { return Address(Root(), POST_SetNatural_API); }
std::string RewardGiftSDK::GetServerDateTimeUrl() { return Address(Root(), GET_SERVER_DATETIME_API); }
std::string RewardGiftSDK::PostUrl() { return Address(Root(), POST_API); }
std::string RewardGiftSDK::GetRewardDataUrl() { return Address(Root(), GET_REWARD_DATA_API); }
std::string RewardGiftSDK::GetRankingListDataUrl() { return Address(Root(), GET_RANKINGLIST_DATA_API); }
std::string RewardGiftSDK::DrawUrl() { return Address(Root(), DRAW_API); }

// Jan1st1970Ms is used in ticks, 10000 to the millisecond. It is added and taken off again, so
// what remains is the time in whole milliseconds: for Now() = 1.2345 the ticks past the origin are
// 12340000 and the result is 1234.
int64_t RewardGiftSDK::CurrentTimeMillis() {
  // Ticks of now, less the 1970 origin, in milliseconds.
  const int64_t ticks =
      Jan1st1970Ms + static_cast<int64_t>(std::floor(platform::Time::Now() * 1000.0)) * 10000;
  return (ticks - Jan1st1970Ms) / 10000;
}

int64_t RewardGiftSDK::CurrentTimeSeconds() { return CurrentTimeMillis() / 1000; }

// Gives nothing for a time it cannot turn into a date; GetServerDateTime treats that as a failed
// request.
std::optional<Plonq::DateTime> RewardGiftSDK::ConvertStringToDateTime(int64_t timeStamp) {
  return Plonq::DateTime::FromUnixSeconds(timeStamp);
}

// ---------------------------------------------------------------------------------------------
// The body cipher

std::string RewardGiftSDK::EncryptPackage(std::string_view data) const {
  if (data.empty()) {
    LogSdk::LogError("RewardGiftSDK: nothing to encipher");
    return {};
  }
  auto bytes = Common::CommonUtil::AESEncrypt(data, CommonKey);
  if (!bytes) {
    platform::Log::Error("RewardGiftSDK: enciphering failed; an empty body is sent");
    return {};
  }
  return platform::Crypto::Base64Encode(*bytes);
}

// Undoes EncryptPackage: Base64 first, then the cipher. Each failure gives an empty string, which
// the callers treat as a reply that does not read.
std::string RewardGiftSDK::DecryptString(std::string_view value) const {
  if (value.empty()) {
    LogSdk::LogError("RewardGiftSDK: nothing to decipher");
    return {};
  }
  auto raw = platform::Crypto::Base64Decode(value);
  if (!raw) {
    platform::Log::Warning("RewardGiftSDK: a reply is not Base64 text");
    return {};
  }
  auto plain = Common::CommonUtil::AESDecrypt(*raw, CommonKey);
  if (!plain) {
    platform::Log::Warning("RewardGiftSDK: a reply does not decipher");
    return {};
  }
  std::string text = Common::CommonUtil::Byte2String(*plain);
  // Trim white space at both ends; the zero fill goes with it, as the JSON reader skips it anyway.
  auto isSpace = [](char c) { return c == '\0' || std::isspace(static_cast<unsigned char>(c)); };
  while (!text.empty() && isSpace(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && isSpace(text[start])) ++start;
  return text.substr(start);
}

// ---------------------------------------------------------------------------------------------
// Requests

HttpRequest RewardGiftSDK::MakeRequest(HttpMethod method, std::string url) const {
  HttpRequest r;
  r.method = method;
  r.url = std::move(url);
  r.onlyGivenHeaders = true;  // the reward server reads exactly the headers listed per request
  return r;
}

// X-Requested-With, Content-Type, DeviceId, Version, IsNatural: the usage report's and the organic
// mark's headers, in this order.
void RewardGiftSDK::AddReportHeaders(HttpRequest& request, const std::string& requestedWith) const {
  request.headers.emplace_back("X-Requested-With", requestedWith);
  request.headers.emplace_back("Content-Type", "application/json");
  // The id is sent as it stands at this moment, even when it is empty, so HandleGoogleAdId has to
  // run before a report.
  request.headers.emplace_back("DeviceId", DataManager::GoogleAdId());
  request.headers.emplace_back("Version", platform::Application::version());
  const bool natural = DataManager::Natural();
  LogSdk::Log(std::string("RewardGiftSDK: IsNatural ") + (natural ? "True" : "False"));
  request.headers.emplace_back("IsNatural", natural ? "True" : "False");
}

// The request comes by value and the reply through a shared pointer, so both stay alive while the
// routine is suspended. The caller reads the reply after awaiting this.
platform::Routine RewardGiftSDK::Fetch(HttpRequest request, std::shared_ptr<HttpResponse> out) {
  if (request.url.empty()) {
    // A missing address is reported as a network error, so callers handle it together with a
    // failed connection.
    out->networkError = true;
    out->error = "no reward server address";
    co_return;
  }
  co_await platform::HttpFetch(std::move(request), out);
}

// Listeners receive the value in bool_param1; it is not stored here.
void RewardGiftSDK::RaiseRewardStatus(bool value) {
  MUIEventParams par;
  par.bool_param1 = value;
  MUIEventManager::Instance().DispatchUIEvent(enMUIEventID::Reward_Status_Change, par);
}

// Learns whether start-up must wait for the organic verdict. SyncInitRewardCard may be waiting at
// the same time and looks at NaturalSwitchStatus every second, so an "off" here ends its wait. A
// failed or unreadable reply leaves the switch unchanged.
platform::Routine RewardGiftSDK::SyncGetNaturalSwitchStatus() {
  const std::string url = GetNaturalSwitchStatusUrl();
  LogSdk::Log("RewardGiftSDK: switch request " + url + " for " + platform::Application::identifier() + " " +
              platform::Application::version());
  HttpRequest request = MakeRequest(HttpMethod::Get, url);
  request.headers.emplace_back("X-Requested-With", platform::Application::identifier());
  request.headers.emplace_back("Version", platform::Application::version());
  auto reply = std::make_shared<HttpResponse>();
  co_await Fetch(std::move(request), reply);
  if (Failed(*reply)) {
    LogSdk::LogError("RewardGiftSDK: switch request failed: " + StatusText(*reply));
    co_return;
  }
  const std::string text = DecryptString(reply->body);
  LogSdk::Log("RewardGiftSDK: switch reply " + text);
  auto map = platform::JsonText::Parse(text, "RewardGiftSDK: switch reply");
  if (map.is_discarded() || !map.is_object()) {
    platform::Log::Warning("RewardGiftSDK: the switch reply does not read; the switch stays as it is");
    co_return;
  }
  if (!map.contains("code")) {
    LogSdk::Log("RewardGiftSDK: switch reply without code");
  } else {
    // The code may come as 200 or "200", since EntryText gives the same text for both. A code that
    // is no integer drops the whole reply, country included, while any other integer only skips
    // the switch.
    auto code = ParseInteger(EntryText(map["code"]));
    if (!code) {
      platform::Log::Warning("RewardGiftSDK: the switch reply's code is no integer");
      co_return;
    }
    if (*code != CODE_SUCCESS) {
      LogSdk::Log("RewardGiftSDK: switch reply code " + std::to_string(*code));
    } else if (!map.contains("natural")) {
      LogSdk::Log("RewardGiftSDK: switch reply without natural");
    } else {
      auto natural = ParseBool(EntryText(map["natural"]));
      if (!natural) {
        platform::Log::Warning("RewardGiftSDK: the switch reply's natural is no boolean");
        co_return;
      }
      if (*natural) {
        LogSdk::Log("RewardGiftSDK: natural traffic switch on");
      } else {
        LogSdk::Log("RewardGiftSDK: natural traffic switch off");
        // The reply can only turn the switch off; an "on" leaves the value it had.
        NaturalSwitchStatus = false;
      }
    }
  }
  // Taken whether or not the reply has a code, and also when that code is not the success code.
  if (map.contains("country")) {
    CountryID = EntryText(map["country"]);
    Plonq::I18NManager::SetCountry(CountryID);
  }
}

// Fetches the day under which the SDK files its records. The callback, if given, runs once on each
// path: true only after the day is saved, false for a failed request or an unreadable reply. This
// reply is plain JSON and does not go through DecryptString.
platform::Routine RewardGiftSDK::GetServerDateTime(BoolCallback callback) {
  LogSdk::Log("RewardGiftSDK: server time request");
  auto reply = std::make_shared<HttpResponse>();
  co_await Fetch(MakeRequest(HttpMethod::Get, GetServerDateTimeUrl()), reply);
  if (Failed(*reply)) {
    LogSdk::LogError("RewardGiftSDK: server time failed: " + StatusText(*reply));
    if (callback) callback(false);
    co_return;
  }
  std::string why;
  auto answer = Plonq::ServerDateTime::FromJson(reply->body, &why);
  auto local = answer ? ConvertStringToDateTime(answer->time) : std::nullopt;
  if (!local) {
    platform::Log::Warning("RewardGiftSDK: the server time reply does not read (" +
                           (answer ? std::string("time out of range") : why) + ")");
    if (callback) callback(false);
    co_return;
  }
  serverDateTime = local->DayText();
  // From here on the daily records are read and saved under the server's day, so it must be stored
  // before the callback lets the usage report start.
  DataManager::TimeNow(serverDateTime);
  LogSdk::Log("RewardGiftSDK: server day " + serverDateTime);
  if (callback) callback(true);
}

void RewardGiftSDK::SyncLocalData(BoolCallback callback) {
  StartRoutine(SyncData2Server(std::move(callback)));
}

// Sends the usage totals and acts on the status of the answer. The ad counts are summed over the
// recorded days: two days with 3 and 4 ads give ad_count 7 and day_count 2. Money, shows and
// minutes come from the running totals instead, and today's record is sent along by itself.
platform::Routine RewardGiftSDK::SyncData2Server(BoolCallback /*callback*/) {
  const DailyDataMap days = DataManager::AllDailyData();
  PostData data;
  for (const auto& [day, record] : days) {
    data.ad_count += record.ad_count;
    data.interstitial_count += record.interstitial_count;
    data.video_count += record.video_count;
  }
  data.money = DataManager::GoldCoin();
  data.reward_count = DataManager::CardShowTimesOfTotal();
  data.duration = DataManager::PlayTimes();
  data.day_count = static_cast<int32_t>(days.size());
  data.day = DataManager::GetDailyDataByDateNow();
  const std::string url = PostUrl();
  LogSdk::Log("RewardGiftSDK: usage report " + url + " at " + std::to_string(CurrentTimeSeconds()));
  const std::string json = PostData::ToJson(data);
  LogSdk::Log("RewardGiftSDK: usage report " + json);
  const std::string body = EncryptPackage(json);
  LogSdk::Log("RewardGiftSDK: usage report enciphered " + body);

  HttpRequest request = MakeRequest(HttpMethod::Post, url);
  // This is the name settled in Init, which can differ from the application's identifier that the
  // organic mark sends.
  AddReportHeaders(request, PackageName);
  request.body = body;
  auto reply = std::make_shared<HttpResponse>();
  co_await Fetch(std::move(request), reply);

  // A failed connection counts as 0, so it matches none of the codes below and ends in the general
  // failure branch.
  const long status = reply->networkError ? 0 : reply->status;
  // The status is acted on first; only a 200 needs the body.
  if (status == CODE_WARNING) {
    LogSdk::Log("RewardGiftSDK: usage report answered 403: warning");
    // A warning is recorded and announced, but rewardData stays as it was.
    DataManager::ShowWarningUI(true);
    RaiseRewardStatus(true);
    co_return;
  }
  if (status == CODE_BLOCK) {
    LogSdk::Log("RewardGiftSDK: usage report answered 401");
    co_return;
  }
  if (status != CODE_SUCCESS) {
    LogSdk::LogError("RewardGiftSDK: the server did not answer normally (" + StatusText(*reply) +
                     "); local data is off");
    co_return;
  }
  std::optional<RetPostData> ret;
  // A 200 without a body is accepted. A body that is present must decipher and parse, or the
  // routine ends before rewardData is touched.
  if (!reply->body.empty()) {
    const std::string text = DecryptString(reply->body);
    ret = text.empty() ? std::nullopt : RetPostData::FromJson(text);
    if (!ret) {
      platform::Log::Warning(
          "RewardGiftSDK: the usage report's 200 reply does not read; the gate stays closed");
      co_return;
    }
  }
  LogSdk::Log("RewardGiftSDK: usage report 200, invite " + (ret ? ret->invite : std::string()));
  CheckUserActiveDays();
  // Replaces rewardData with a record holding only the success code, which is all IsRewardClosed
  // needs. The e-mail and other settings come with the full configuration from HandleRewardData.
  GiftCard bare;
  bare.code = CODE_SUCCESS;
  rewardData = std::move(bare);
  // Runs as a routine of its own; the report is complete without waiting for it.
  StartRoutine(SyncPostNatural(nullptr));
}

// The mark travels entirely in the headers, and the body stays empty.
platform::Routine RewardGiftSDK::SyncPostNatural(BoolCallback callback) {
  const std::string url = PostSetNaturalUrl();
  LogSdk::Log("RewardGiftSDK: organic mark " + url + (DataManager::Natural() ? " True" : " False"));
  HttpRequest request = MakeRequest(HttpMethod::Post, url);
  AddReportHeaders(request, platform::Application::identifier());
  auto reply = std::make_shared<HttpResponse>();
  co_await Fetch(std::move(request), reply);
  if (!reply->networkError && reply->status == CODE_SUCCESS) {
    LogSdk::Log("RewardGiftSDK: organic mark sent");
  } else {
    LogSdk::Log("RewardGiftSDK: organic mark: " + StatusText(*reply));
  }
  // True means only that the request has ended; a failed one reports it as well.
  if (callback) callback(true);
}

// Returns whether the body could be read, not whether rewards are open: a readable reply that
// carries a block code still gives true. On false, the earlier rewardData is kept.
bool RewardGiftSDK::HandleRewardData(std::string_view body) {
  const std::string text = DecryptString(body);
  LogSdk::Log("RewardGiftSDK: configuration " + text);
  auto card = text.empty() ? std::nullopt : GiftCard::FromJson(text);
  if (!card) {
    platform::Log::Warning("RewardGiftSDK: the configuration does not read");
    return false;
  }
  rewardData = std::move(*card);
  // HandleGoogleAdId stores the id even when none was found. A device with such an empty id is
  // blocked whatever code the server sent.
  if (DataManager::HasGoogleAdid() && DataManager::GoogleAdId().empty()) rewardData->code = CODE_BLOCK;
  return true;
}

// Given a body, it handles that at once and raises the status, without a request and without
// touching InitComplete. Otherwise it asks the server and finishes in the done callback.
void RewardGiftSDK::GetRewardData(std::optional<std::string> data) {
  if (data) {
    HandleRewardData(*data);
    RaiseRewardStatus(!IsRewardClosed());
    return;
  }
  IntCallback done = [this](int result) {
    // A good answer is not enough; the gate must be open too. InitComplete then makes later Init
    // calls return early and later copies of this object remove themselves.
    DataManager::InitComplete = result == 0 && !IsRewardClosed();
    RaiseRewardStatus(DataManager::InitComplete);
    const int64_t now = CurrentTimeMillis();
    // Only a positive span is recorded. With Init at 1000 ms and the answer at 1250 ms, 250 is
    // added; after an earlier 350 the total is 600 over 2 answers, an average of 300. The count
    // has just been raised, so the division never meets 0.
    if (now > InitStartTime) {
      DailyData today = DataManager::GetDailyDataByDateNow();
      today.client_response_duration += now - InitStartTime;
      today.client_request_times += 1;
      DataManager::SaveDailyDataByDateTime(DataManager::TimeNow(), today);
      LogSdk::Log("RewardGiftSDK: configuration answers today " + std::to_string(today.client_request_times) +
                  ", total " + std::to_string(today.client_response_duration) + " ms, average " +
                  std::to_string(today.client_response_duration / today.client_request_times) + " ms");
    } else {
      LogSdk::Log("RewardGiftSDK: the clock ran backwards since Init; no response time recorded");
    }
    // Also runs after a failed answer, in spite of its name. It comes last, so the caller can read
    // the outcome from InitComplete.
    if (InitSuccessCallBack) InitSuccessCallBack();
  };
  StartRoutine(GetRewardDataFromServer(std::move(done)));
}

platform::Routine RewardGiftSDK::GetRewardDataFromServer(IntCallback callback) {
  LogSdk::Log("RewardGiftSDK: configuration request");
  HttpRequest request = MakeRequest(HttpMethod::Get, GetRewardDataUrl());
  request.headers.emplace_back("X-Requested-With", PackageName);
  request.headers.emplace_back("Version", platform::Application::version());
  auto reply = std::make_shared<HttpResponse>();
  co_await Fetch(std::move(request), reply);
  LogSdk::Log("RewardGiftSDK: configuration " + StatusText(*reply));
  // A reply that does not read counts as a failed request.
  if (Failed(*reply) || (reply->status == CODE_SUCCESS && !HandleRewardData(reply->body))) {
    GetDataErrorCode = -1;
    if (callback) callback(-1);
    co_return;
  }
  if (reply->status != CODE_SUCCESS) co_return;
  // Reached only after rewardData has been stored, so a callback that gets 0 can use the
  // configuration.
  GetDataErrorCode = 0;
  if (callback) callback(0);
}

void RewardGiftSDK::SyncGetRankingListData(IntCallback callback) {
  StartRoutine(SyncGetRankingListData2Server(std::move(callback)));
}

platform::Routine RewardGiftSDK::SyncGetRankingListData2Server(IntCallback callback) {
  // One successful fetch serves all later calls on this list; they answer 0 at once without a
  // request.
  if (rankingListData) {
    if (callback) callback(0);
    co_return;
  }
  HttpRequest request = MakeRequest(HttpMethod::Get, GetRankingListDataUrl());
  request.headers.emplace_back("X-Requested-With", PackageName);
  request.headers.emplace_back("Version", platform::Application::version());
  auto reply = std::make_shared<HttpResponse>();
  co_await Fetch(std::move(request), reply);
  LogSdk::Log("RewardGiftSDK: winners list " + StatusText(*reply));
  if (Failed(*reply)) {
    if (callback) callback(-1);
    co_return;
  }
  if (reply->status != CODE_SUCCESS) co_return;
  const std::string text = DecryptString(reply->body);
  LogSdk::Log("RewardGiftSDK: winners list " + text);
  // Empty text means the reply did not decipher, and it fails in the same way as one that does not
  // parse.
  auto list = text.empty() ? std::nullopt : RankingListData::FromJson(text);
  if (!list) {
    platform::Log::Warning("RewardGiftSDK: the winners list does not read");
    if (callback) callback(-1);
    co_return;
  }
  // Stored before the callback, which can then read the list.
  rankingListData = std::move(list);
  if (callback) callback(0);
}

// Repeats the cash-out with the e-mail and account saved earlier. While one is on its way,
// tiXianZhong makes a further call return silently, and its callback never runs.
void RewardGiftSDK::SendTiXianRequest(Action callback) {
  if (tiXianZhong) return;
  tiXianZhong = true;
  StartRoutine(TiXianToServer(std::move(callback), nullptr));
}

void RewardGiftSDK::SendTiXianRequest(const std::string& email, const std::string& peiPaiAo,
                                      Action completeCallback, Action errorCallback) {
  if (tiXianZhong) return;
  tiXianZhong = true;
  // Replaces the package name given to Init; later requests that send PackageName carry the
  // application's identifier.
  PackageName = platform::Application::identifier();
  // Both values must be saved before the routine starts, because TiXianToServer reads them from
  // DataManager and takes neither as an argument.
  DataManager::Email(email);
  DataManager::PeiPaiAo(peiPaiAo);
  StartRoutine(TiXianToServer(std::move(completeCallback), std::move(errorCallback)));
}

// Sends the saved e-mail and account enciphered, then runs one of the two callbacks. Only a 200
// counts as sent; anything else, a missing server address included, shows the tip and takes the
// error path.
platform::Routine RewardGiftSDK::TiXianToServer(Action completeCallback, Action errorCallback) {
  DrawPostData data;
  data.email = DataManager::Email();
  data.pay_account = DataManager::PeiPaiAo();
  // The body holds the e-mail and the account: it is never logged, not even enciphered.
  const std::string body = EncryptPackage(DrawPostData::ToJson(data));
  const std::string url = DrawUrl();
  LogSdk::Log("RewardGiftSDK: cash-out " + url);
  HttpRequest request = MakeRequest(HttpMethod::Post, url);
  request.headers.emplace_back("X-Requested-With", PackageName);
  request.headers.emplace_back("Content-Type", "application/json");
  request.headers.emplace_back("DeviceId", DataManager::GoogleAdId());
  request.body = body;
  auto reply = std::make_shared<HttpResponse>();
  co_await Fetch(std::move(request), reply);
  LogSdk::Log("RewardGiftSDK: cash-out " + StatusText(*reply));
  if (!reply->networkError && reply->status == CODE_SUCCESS) {
    LogSdk::Log("RewardGiftSDK: cash-out sent");
    // Called while tiXianZhong is still set, so a new cash-out started from inside this callback
    // is ignored.
    if (completeCallback) completeCallback();
    tiXianZhong = false;
    co_return;
  }
  LogSdk::Log("RewardGiftSDK: cash-out failed");
  ShowGiftTip("Please try again.", 2);
  // Cleared before the error callback, so that callback can start another attempt straight away.
  tiXianZhong = false;
  if (errorCallback) errorCallback();
}

// ---------------------------------------------------------------------------------------------
// Start-up

void RewardGiftSDK::Init(Action initSuccessCallBack, const std::string& UID, const std::string& packageName) {
  initCalled_ = true;
  // InitComplete becomes true only after a configuration that opens the gate, so Init can be
  // repeated after a failed start.
  if (DataManager::InitComplete) {
    LogSdk::LogError("RewardGiftSDK: already initialised; Init must not be called twice");
    return;
  }
  DataManager::InitComplete = false;
  InitSuccessCallBack = std::move(initSuccessCallBack);
  // The starting point for the response time that GetRewardData records.
  InitStartTime = CurrentTimeMillis();

  // Must come before the requests, which send the stored device id in their headers.
  HandleGoogleAdId(UID);
  PackageName = packageName.empty() ? platform::Application::identifier() : packageName;
  LogSdk::Log("RewardGiftSDK: package " + PackageName);

  if (platform::Application::internetReachable()) {
    StartRegistration();
  } else {
    StartRoutine(StartPostThis());
  }
}

// Looks for the device id in order: the one passed in, the saved one, then the platform's, which
// is saved for the next start. An id passed in is used but does not replace the saved one.
void RewardGiftSDK::HandleGoogleAdId(const std::string& UID) {
  std::string id = UID;
  if (id.empty()) {
    if (DataManager::UID().empty()) {
      LogSdk::Log("RewardGiftSDK: no saved device id; asking the platform");
      const std::string made = platform::DeviceId::Get();
      if (made.empty()) {
        LogSdk::LogError("RewardGiftSDK: the platform gave no device id");
      } else {
        LogSdk::Log("RewardGiftSDK: device id " + made);
        DataManager::UID(made);
      }
    } else {
      LogSdk::Log("RewardGiftSDK: saved device id " + DataManager::UID());
    }
    id = DataManager::UID();
  }
  // Stored even when empty, so that HandleRewardData can block a configuration that arrives later.
  // One already loaded is blocked right here.
  DataManager::GoogleAdId(id);
  if (id.empty() && rewardData) {
    rewardData->code = CODE_BLOCK;
    RaiseRewardStatus(false);
  }
}

// The two routines run side by side on purpose: the switch reply can end the wait inside the
// second one.
void RewardGiftSDK::StartRegistration() {
  StartRoutine(SyncGetNaturalSwitchStatus());
  StartRoutine(SyncInitRewardCard());
}

// Looks for a connection every 3 seconds and starts the registration once, after the loop.
platform::Routine RewardGiftSDK::StartPostThis() {
  while (!platform::Application::internetReachable()) {
    co_await platform::WaitForSecondsRealtime{3};
    // Checked again right after the wait, so no waiting line is logged once the connection is
    // there.
    if (platform::Application::internetReachable()) break;
    LogSdk::Log("RewardGiftSDK: waiting for a network connection");
  }
  StartRegistration();
}

// Waits for the organic verdict, then fetches the server's day, then sends the usage report. The
// wait happens only on the first run; RewardCardInitialized lets later runs go straight to the
// server time.
platform::Routine RewardGiftSDK::SyncInitRewardCard() {
  if (!RewardCardInitialized) {
    RewardCardInitialized = true;
    for (;;) {
      // Tested on every pass, because SyncGetNaturalSwitchStatus may turn the switch off while
      // this loop is waiting.
      if (!NaturalSwitchStatus) {
        LogSdk::Log("RewardGiftSDK: natural switch off; not waiting for the verdict");
        break;
      }
      if (DataManager::HasNaturalState()) break;
      LogSdk::Log("RewardGiftSDK: no organic verdict yet");
      co_await platform::WaitForSecondsRealtime{1};
    }
  }
  // Shared with the callback, so the flag stays valid for as long as either side holds it. It
  // starts as false, so only a definite success lets the report go out.
  auto ok = std::make_shared<bool>(false);
  BoolCallback answered = [ok](bool result) { *ok = result; };
  co_await GetServerDateTime(answered);
  // Without the server's day no report is sent, as today's record is looked up by that day.
  if (!*ok) co_return;
  SyncLocalData(nullptr);
}

}  // namespace Quenbrook::Sdk::Gift
