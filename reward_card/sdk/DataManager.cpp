/*
 * Keeps the SDK's state in the preference store, with small typed helpers below the public
 * properties so that each access goes straight to the store. The balance takes a longer path: it
 * is written twice, each copy through its own cipher, and read back as the smaller of the two. Day
 * records live under one key as a single JSON object, so changing one day means reading the whole
 * map, editing it and writing it back. TransferOldData builds on these properties to bring in an
 * older balance.
 */
#include "reward_card/sdk/DataManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "helpers/crypto/DrevikCryptography.h"
#include "platform/engine/Context.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "reward_card/sdk/LogSdk.h"

namespace Quenbrook::Sdk::Gift {
namespace {

platform::PrefsStore* Store() { return platform::Context::Get<platform::PrefsStore>(); }

std::string GetText(const char* key, std::string_view fallback = {}) {
  auto* s = Store();
  return s ? s->GetString(key, fallback) : std::string(fallback);
}
void SetText(const char* key, std::string_view v) {
  if (auto* s = Store()) s->SetString(key, v);
}
// The fallback serves only a missing store or key. Once something is saved, any text other than
// exactly "True" reads as false.
bool GetBool(const char* key, bool fallback = false) {
  auto* s = Store();
  if (!s || !s->HasKey(key)) return fallback;
  return s->GetString(key) == "True";
}
void SetBool(const char* key, bool v) { SetText(key, v ? "True" : "False"); }
int32_t GetInt(const std::string& key) {
  auto* s = Store();
  return s ? s->GetInt(key, 0) : 0;
}
void SetInt(const std::string& key, int32_t v) {
  if (auto* s = Store()) s->SetInt(key, v);
}
bool Has(const char* key) {
  auto* s = Store();
  return s && s->HasKey(key);
}

// One copy of the balance through its cipher; 0 when it cannot be read.
int32_t ReadCoinCopy(const char* key, int cipherId) {
  // A missing store, key or cipher and a failed decode all give 0, the same as a real zero
  // balance; only the failed decode is logged.
  auto* s = Store();
  if (!s || !s->HasKey(key)) return 0;
  Plonq::ICryptography* cipher = Plonq::DrevikCryptography::Take(cipherId);
  if (!cipher) return 0;
  auto plain = cipher->Decode(s->GetString(key));
  if (!plain) {
    platform::Log::Warning(std::string("DataManager: a balance copy does not decipher; it reads as 0"));
    return 0;
  }
  return DataManager::CentsFromText(*plain);
}

// The cipher id must be the one ReadCoinCopy uses for the same key. When encoding fails, the
// previous text stays in the store.
void WriteCoinCopy(const char* key, int cipherId, int32_t cents) {
  Plonq::ICryptography* cipher = Plonq::DrevikCryptography::Take(cipherId);
  if (!cipher) return;
  auto coded = cipher->Encode(std::to_string(cents));
  if (!coded) {
    platform::Log::Error("DataManager: the balance could not be enciphered; the copy is unchanged");
    return;
  }
  SetText(key, *coded);
}

}  // namespace

// A whole number is taken as cents and anything else as dollars, so "1250" and "12.50" both give
// 1250. The forms are tried from strictest to loosest: integer, plain decimal, then general
// floating point.
int32_t DataManager::CentsFromText(std::string_view text) {
  int32_t whole = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
  // The integer must use up the whole text; otherwise "12.5" would stop at the point and pass as
  // 12 cents.
  if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return whole;
  constexpr double kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  // Dollars as plain decimal text ("12.5") are read digit by digit, so 0.29 stays 29 cents.
  std::string_view rest = text;
  const bool negative = !rest.empty() && rest.front() == '-';
  if (negative || (!rest.empty() && rest.front() == '+')) rest.remove_prefix(1);
  const std::size_t dot = rest.find('.');
  const std::string_view intPart = rest.substr(0, dot);
  const std::string_view fracPart = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  // An empty part also passes this test, which is why the condition below asks separately for at
  // least one non-empty side.
  auto digits = [](std::string_view d) {
    return d.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // ".5" gives 50 and "5." gives 500, while "." alone falls through. Twelve integer digits times
  // 100 still fit a double exactly; longer text goes to the general reader.
  if (dot != std::string_view::npos && (!intPart.empty() || !fracPart.empty()) && digits(intPart) &&
      digits(fracPart) && intPart.size() <= 12) {
    double cents = 0;
    for (char c : intPart) cents = cents * 10 + (c - '0');
    cents *= 100;
    // Digits after the second are dropped, not rounded, and the sign is applied last: "-12.345"
    // becomes 1200 + 30 + 4, then -1234.
    if (fracPart.size() > 0) cents += (fracPart[0] - '0') * 10;
    if (fracPart.size() > 1) cents += fracPart[1] - '0';
    return static_cast<int32_t>(std::clamp(negative ? -cents : cents, kMin, kMax));
  }
  // Other number forms ("1e3"), through the floating-point reader.
  const std::string copy(text);
  const char* begin = copy.c_str();
  char* stop = nullptr;
  const double dollars = std::strtod(begin, &stop);
  // Trailing characters, infinities and NaN all give 0. "1e3" is 1000 dollars and so gives 100000.
  if (copy.empty() || stop != begin + copy.size() || !std::isfinite(dollars)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(dollars * 100.0), kMin, kMax));
}

std::string DataManager::UID() { return GetText(kUID); }
void DataManager::UID(std::string_view v) { SetText(kUID, v); }

// Copies of 700 and 900 read as 700. A missing or undecipherable copy counts as 0, so it pulls a
// positive balance down to 0.
int32_t DataManager::GoldCoin() { return std::min(ReadCoinCopy(kGoldCoin0, 0), ReadCoinCopy(kGoldCoin1, 1)); }
// Both copies have to be written: since the smaller one is read, raising only one would not raise
// the balance.
void DataManager::GoldCoin(int32_t cents) {
  WriteCoinCopy(kGoldCoin0, 0, cents);
  WriteCoinCopy(kGoldCoin1, 1, cents);
}

std::string DataManager::GoogleAdId() { return GetText(kGoogleAdId); }
void DataManager::GoogleAdId(std::string_view v) { SetText(kGoogleAdId, v); }
bool DataManager::HasGoogleAdid() { return Has(kGoogleAdId); }
bool DataManager::IsDebugMode() { return GetBool(kIsDebugMode); }
void DataManager::IsDebugMode(bool v) { SetBool(kIsDebugMode, v); }
std::string DataManager::Email() { return GetText(kEmail); }
void DataManager::Email(std::string_view v) { SetText(kEmail, v); }
std::string DataManager::PeiPaiAo() { return GetText(kPeiPaiAo); }
void DataManager::PeiPaiAo(std::string_view v) { SetText(kPeiPaiAo, v); }
bool DataManager::HasSubmit() { return GetBool(kHasSubmit); }
void DataManager::HasSubmit(bool v) { SetBool(kHasSubmit, v); }
bool DataManager::HasSubmitConfig() { return GetBool(kHasSubmitConfig); }
void DataManager::HasSubmitConfig(bool v) { SetBool(kHasSubmitConfig, v); }
bool DataManager::ShowWarningUI() { return GetBool(kShowWarningUI); }
void DataManager::ShowWarningUI(bool v) { SetBool(kShowWarningUI, v); }
int32_t DataManager::PlayTimes() { return GetInt(kPlayTimes); }
void DataManager::PlayTimes(int32_t v) { SetInt(kPlayTimes, v); }
int32_t DataManager::CardProbabilityTimesOfTotal() { return GetInt(kCardProbabilityTimesOfTotal); }
void DataManager::CardProbabilityTimesOfTotal(int32_t v) { SetInt(kCardProbabilityTimesOfTotal, v); }
int32_t DataManager::ShowTimesOfDay() { return GetInt(kShowTimesOfDay); }
void DataManager::ShowTimesOfDay(int32_t v) { SetInt(kShowTimesOfDay, v); }
int32_t DataManager::CardShowTimesOfTotal() { return GetInt(kCardShowTimesOfTotal); }
void DataManager::CardShowTimesOfTotal(int32_t v) { SetInt(kCardShowTimesOfTotal, v); }
int32_t DataManager::LimitIndex() { return GetInt(kLimitIndex); }
void DataManager::LimitIndex(int32_t v) { SetInt(kLimitIndex, v); }
int32_t DataManager::MainProbabilityIndex() { return GetInt(kMainProbabilityIndex); }
void DataManager::MainProbabilityIndex(int32_t v) { SetInt(kMainProbabilityIndex, v); }
int32_t DataManager::UserActiveDays() { return GetInt(kUserActiveDays); }
void DataManager::UserActiveDays(int32_t v) { SetInt(kUserActiveDays, v); }
std::string DataManager::UserPlayDate() { return GetText(kUserPlayDate); }
void DataManager::UserPlayDate(std::string_view v) { SetText(kUserPlayDate, v); }
std::string DataManager::AppVersion() { return GetText(kAppVersion); }
void DataManager::AppVersion(std::string_view v) { SetText(kAppVersion, v); }
int32_t DataManager::GetMainRewardTimesOfTotal() { return GetInt(kGetMainRewardTimesOfTotal); }
void DataManager::GetMainRewardTimesOfTotal(int32_t v) { SetInt(kGetMainRewardTimesOfTotal, v); }
bool DataManager::Natural() { return GetBool(kNatural); }
void DataManager::Natural(bool organic) { SetBool(kNatural, organic); }
// Tells "never saved" apart from a saved false, which Natural() alone cannot do.
bool DataManager::HasNaturalState() { return Has(kNatural); }
std::string DataManager::RCSdkVersion() { return GetText(kRCSdkVersion); }
void DataManager::RCSdkVersion(std::string_view v) { SetText(kRCSdkVersion, v); }
// Unlike the other flags, this one is on until it is saved as false.
bool DataManager::OpenMoneyAni() { return GetBool(kOpenMoneyAni, true); }
void DataManager::OpenMoneyAni(bool v) { SetBool(kOpenMoneyAni, v); }
std::string DataManager::FBUserId() { return GetText(kFBUserId); }
void DataManager::FBUserId(std::string_view v) { SetText(kFBUserId, v); }
std::string DataManager::TimeNow() { return GetText(kTimeNow, kDefaultTimeNow); }
void DataManager::TimeNow(std::string_view v) { SetText(kTimeNow, v); }

// The id is appended to the prefix, giving each id its own key: id 3 uses "vimodta3" here and
// "vimodtaproindex3" for the probability index.
int32_t DataManager::GetViceModelRewardTimesOfTotal(int32_t id) {
  return GetInt(kViceModelRewardPrefix + std::to_string(id));
}
void DataManager::SetViceModelRewardTimesOfTotal(int32_t id, int32_t value) {
  SetInt(kViceModelRewardPrefix + std::to_string(id), value);
}
int32_t DataManager::GetViceModelProbabilityIndex(int32_t id) {
  return GetInt(kViceModelProbabilityPrefix + std::to_string(id));
}
void DataManager::SetViceModelProbabilityIndex(int32_t id, int32_t value) {
  SetInt(kViceModelProbabilityPrefix + std::to_string(id), value);
}

std::string DataManager::DailyDataMapToJson(const DailyDataMap& map) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& [day, record] : map) j[day] = record;
  // Invalid UTF-8 in a day's key would make dump throw by default; the replace handler substitutes
  // a replacement character instead.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

DailyDataMap DataManager::DailyDataMapFromJson(std::string_view text) {
  DailyDataMap map;
  // The ordered JSON type keeps the days as they were stored. The plain type would sort them by
  // key, and Day7DailyData depends on stored order.
  auto j = platform::JsonText::Parse<nlohmann::ordered_json>(text, "DataManager: saved day records");
  if (j.is_discarded() || !j.is_object()) {
    platform::Log::Warning("DataManager: the saved day records do not read; they count as none");
    return map;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    DailyData d;
    // from_json takes the plain JSON type, hence the conversion. A day whose value is no object is
    // kept with a zero record.
    from_json(nlohmann::json(it.value()), d);
    map.emplace_back(it.key(), d);
  }
  return map;
}

DailyDataMap DataManager::AllDailyData() {
  // The first read saves an empty map so that the key exists afterwards. Without a store that
  // write is dropped and the "{}" fallback below still gives an empty map.
  if (!Has(kAllDailyData)) AllDailyData(DailyDataMap{});
  return DailyDataMapFromJson(GetText(kAllDailyData, "{}"));
}

void DataManager::AllDailyData(const DailyDataMap& map) { SetText(kAllDailyData, DailyDataMapToJson(map)); }

// To change a counter, fetch the record here, alter the copy and hand it to
// SaveDailyDataByDateTime; altering the copy alone saves nothing.
DailyData DataManager::GetDailyDataByDateTime(std::string_view timeNow) {
  DailyDataMap map = AllDailyData();
  for (const auto& [day, record] : map)
    if (day == timeNow) return record;
  map.emplace_back(std::string(timeNow), DailyData{});
  AllDailyData(map);
  return DailyData{};
}

void DataManager::SaveDailyDataByDateTime(std::string_view timeNow, const DailyData& dd) {
  DailyDataMap map = AllDailyData();
  auto it = std::find_if(map.begin(), map.end(), [&](const auto& e) { return e.first == timeNow; });
  // A known day is replaced where it stands, so updating an old day does not make it the latest. A
  // new day goes to the end.
  if (it != map.end()) {
    it->second = dd;
  } else {
    map.emplace_back(std::string(timeNow), dd);
  }
  AllDailyData(map);
}

DailyDataMap DataManager::Day7DailyData() {
  const DailyDataMap map = AllDailyData();
  DailyDataMap last;
  // With ten records this yields the tenth down to the fourth; the older ones stay in the store.
  for (auto it = map.rbegin(); it != map.rend() && last.size() < 7; ++it) last.push_back(*it);
  return last;
}

void DataManager::TransferOldData() {
  auto* s = Store();
  // The old key itself marks that a move is still due, so no separate flag is needed.
  if (!s || !s->HasKey(kOldBalanceDollars)) {
    LogSdk::Log("DataManager: no balance of the previous version to move over");
    return;
  }
  const float oldDollars = s->GetFloat(kOldBalanceDollars, 0.0f);
  const int32_t current = GoldCoin();
  LogSdk::Log("DataManager: previous balance " + std::to_string(oldDollars) + " dollars, current " +
              std::to_string(current) + " cents");
  // In float, as the previous version computed it, so 0.29 dollars stay 29 cents.
  const float larger = std::max(oldDollars, static_cast<float>(current) / 100.0f) * 100.0f;
  // Converting a float outside the int32_t range is undefined, so such a value, an infinity or a
  // NaN keeps the current balance.
  const int32_t moved = std::isfinite(larger) && larger < 2147483520.0f && larger > -2147483520.0f
                            ? static_cast<int32_t>(larger)
                            : current;
  GoldCoin(moved);
  LogSdk::Log("DataManager: balance after the move " + std::to_string(moved) + " cents");
  // The shown cards are added to the count already there: 5 rewards and 7 cards give 12.
  GetMainRewardTimesOfTotal(GetMainRewardTimesOfTotal() + CardShowTimesOfTotal());
  LogSdk::Log("DataManager: main rewards in total " + std::to_string(GetMainRewardTimesOfTotal()));
  AllDailyData(DailyDataMap{});
  // Without this, the next call would add the shown cards again and empty the day map a second
  // time.
  s->DeleteKey(kOldBalanceDollars);
}

}  // namespace Quenbrook::Sdk::Gift
