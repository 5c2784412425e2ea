#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reward_card/sdk/DailyData.h"

namespace Quenbrook::Sdk::Gift {

// Day text ("yyyy-MM-dd") to that day's record, in the order the days were added.
using DailyDataMap = std::vector<std::pair<std::string, DailyData>>;

// The reward-card SDK's saved state: one property per value, each read from and written to the
// preference store (Context's PrefsStore) on every access; nothing is kept in memory. Without a
// store reads give the defaults and writes are dropped. Text booleans are "True"/"False".
// A property is a pair of static overloads: `PlayTimes()` reads, `PlayTimes(v)` writes.
class DataManager {
 public:
  // The key table; fixed.
  static constexpr const char* kUID = "U_z_I_r_D_v";
  static constexpr const char* kGoldCoin0 = "&& CTS %";    // through cipher 0
  static constexpr const char* kGoldCoin1 = "&RHW%CZM W";  // through cipher 1
  static constexpr const char* kGoogleAdId = "gg_zorvy_adid";
  static constexpr const char* kIsDebugMode = "ceshi_zorvy_moshi";
  static constexpr const char* kEmail = "you_zorvy_x";
  static constexpr const char* kPeiPaiAo = "ti_zorvy_xianpp";
  static constexpr const char* kHasSubmit = "ti_zorvy_jiao";
  static constexpr const char* kHasSubmitConfig = "tij_zorvy_pz";
  static constexpr const char* kShowWarningUI = "xian_zorvy_shijg";
  static constexpr const char* kPlayTimes = "shi_zorvy_jian";
  static constexpr const char* kCardProbabilityTimesOfTotal = "c_zorvy_tt";
  static constexpr const char* kShowTimesOfDay = "st_zorvy_of";
  static constexpr const char* kCardShowTimesOfTotal = "cs_zorvy_t";
  static constexpr const char* kLimitIndex = "xz_zorvy_xb";
  static constexpr const char* kMainProbabilityIndex = "p_zorvy_i";
  static constexpr const char* kUserActiveDays = "ua_zorvy_d";
  static constexpr const char* kUserPlayDate = "upd_zorvy_upd";
  static constexpr const char* kAppVersion = "v_zorvy_v";
  static constexpr const char* kAllDailyData = "dad";
  static constexpr const char* kGetMainRewardTimesOfTotal = "gCR_c";
  static constexpr const char* kNatural = "ziranll";
  static constexpr const char* kRCSdkVersion = "rc_zorvy_v";
  static constexpr const char* kOpenMoneyAni = "rsdk_open_moneyAni";
  static constexpr const char* kFBUserId = "uifbd";
  static constexpr const char* kViceModelRewardPrefix = "vimodta";
  static constexpr const char* kViceModelProbabilityPrefix = "vimodtaproindex";
  static constexpr const char* kTimeNow = "TimeNow";
  static constexpr const char* kWinnersFbUserId = "fbuserid";
  static constexpr const char* kOldBalanceDollars = "mei_zorvy_qian";  // previous version, moved once
  static constexpr const char* kDefaultTimeNow = "2000-01-01";

  // Whether the SDK counts as initialised; not saved (only the configuration answer sets it).
  static inline bool InitComplete = false;

  static std::string UID();
  static void UID(std::string_view v);
  // The balance in cents: the smaller of its two enciphered copies.
  static int32_t GoldCoin();
  static void GoldCoin(int32_t cents);
  static std::string GoogleAdId();
  static void GoogleAdId(std::string_view v);
  static bool HasGoogleAdid();
  static bool IsDebugMode();
  static void IsDebugMode(bool v);
  static std::string Email();
  static void Email(std::string_view v);
  static std::string PeiPaiAo();
  static void PeiPaiAo(std::string_view v);
  static bool HasSubmit();
  static void HasSubmit(bool v);
  static bool HasSubmitConfig();
  static void HasSubmitConfig(bool v);
  static bool ShowWarningUI();
  static void ShowWarningUI(bool v);
  static int32_t PlayTimes();
  static void PlayTimes(int32_t v);
  static int32_t CardProbabilityTimesOfTotal();
  static void CardProbabilityTimesOfTotal(int32_t v);
  static int32_t ShowTimesOfDay();
  static void ShowTimesOfDay(int32_t v);
  static int32_t CardShowTimesOfTotal();
  static void CardShowTimesOfTotal(int32_t v);
  static int32_t LimitIndex();
  static void LimitIndex(int32_t v);
  static int32_t MainProbabilityIndex();
  static void MainProbabilityIndex(int32_t v);
  static int32_t UserActiveDays();
  static void UserActiveDays(int32_t v);
  static std::string UserPlayDate();
  static void UserPlayDate(std::string_view v);
  static std::string AppVersion();
  static void AppVersion(std::string_view v);
  static DailyDataMap AllDailyData();
  static void AllDailyData(const DailyDataMap& map);
  static int32_t GetMainRewardTimesOfTotal();
  static void GetMainRewardTimesOfTotal(int32_t v);
  // The organic verdict (true: organic install), saved by the shell's attribution start-up.
  static bool Natural();
  static void Natural(bool organic);
  static bool HasNaturalState();
  static bool HasNatural() { return HasNaturalState(); }
  static std::string RCSdkVersion();
  static void RCSdkVersion(std::string_view v);
  static bool OpenMoneyAni();
  static void OpenMoneyAni(bool v);
  static std::string FBUserId();
  static void FBUserId(std::string_view v);
  static bool FBIsLogin() { return !FBUserId().empty(); }
  // The SDK's current day, "yyyy-MM-dd": the key of today's record.
  static std::string TimeNow();
  static void TimeNow(std::string_view v);

  static int32_t GetViceModelRewardTimesOfTotal(int32_t viceModelId);
  static void SetViceModelRewardTimesOfTotal(int32_t viceModelId, int32_t value);
  static int32_t GetViceModelProbabilityIndex(int32_t viceModelId);
  static void SetViceModelProbabilityIndex(int32_t viceModelId, int32_t value);

  // A copy of the day's record; a day without one gets a zero record, saved first.
  static DailyData GetDailyDataByDateTime(std::string_view timeNow);
  static DailyData GetDailyDataByDateNow() { return GetDailyDataByDateTime(TimeNow()); }
  static void SaveDailyDataByDateTime(std::string_view timeNow, const DailyData& dd);
  // The last seven records in stored order (fewer when there are fewer), the last one first.
  static DailyDataMap Day7DailyData();

  // Moves the previous SDK version's balance (dollars) over, once: the balance becomes the larger
  // of the two in cents, the main reward count takes the cards shown, the day map empties and the
  // old key goes. Without the old key it only logs.
  static void TransferOldData();

  // The day map's text form and its tolerant reading (text that is no JSON object: empty map).
  static std::string DailyDataMapToJson(const DailyDataMap& map);
  static DailyDataMap DailyDataMapFromJson(std::string_view text);
  // A balance copy's deciphered text in cents: an int32, else dollars times 100 truncated; 0 when
  // it is neither.
  static int32_t CentsFromText(std::string_view text);
};

}  // namespace Quenbrook::Sdk::Gift
