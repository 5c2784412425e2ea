#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "player_state/DateTime.h"
#include "reward_card/sdk/Country.h"
#include "reward_card/sdk/GiftCard.h"
#include "reward_card/sdk/RankingListData.h"

namespace Quenbrook::Sdk::Gift {

// The reward-card service: one object in the scene for the whole run. At start it registers the
// device with the reward server (switch request and init chain side by side: verdict wait, server
// time, usage report) and answers the question every cash feature asks, IsRewardClosed(). It also
// counts ads and minutes of play into the SDK's day records. All work runs on the main thread;
// every request is a frame-stepped routine of this object, dropped if the object goes.
class RewardGiftSDK : public platform::Behaviour {
 public:
  using Action = std::function<void()>;
  using BoolCallback = std::function<void(bool)>;
  using IntCallback = std::function<void(int)>;

  static constexpr const char* GET_NaturalSwitchStatus_API = "/v2/natural";
  static constexpr const char* POST_SetNatural_API = "/v2/natural";
  static constexpr const char* GET_SERVER_DATETIME_API = "/time";
  static constexpr const char* POST_API = "/v2/user";
  static constexpr const char* GET_REWARD_DATA_API = "/v2/config";
  static constexpr const char* GET_RANKINGLIST_DATA_API = "/v2/winning";
  static constexpr const char* DRAW_API = "/v2/cash";
  static constexpr long CODE_SUCCESS = 200;
  static constexpr long CODE_BLOCK = 401;
  static constexpr long CODE_WARNING = 403;
  static constexpr const char* rewardVersion = "7.1.2";

  // Root addresses that win over the settings' roots when set (tests, tools); without a trailing
  // slash. Empty: the root of RewardSdkSettings (assets/settings/reward_sdk.json or the app flag).
  static inline std::string ROOT_URL_CN;
  static inline std::string ROOT_URL_FO;

  // The scene's service; logs an error and answers null when the scene has none.
  static RewardGiftSDK* Ins();
  // The same without the log, for callers that ask every frame whether the service exists yet.
  static RewardGiftSDK* Current() { return ins; }

  // The country code last named by the reward server.
  static inline std::string CountryID = "US";

  // Scene settings: the region (picks the root) and the release key (empty: the settings' key).
  Country country = Country::Foreign;
  std::string ReleaseKey;

  // --- the rewards gate ---
  // Open (false) while the player's money is above 0, or while a configuration with code 200 is
  // held (the usage report's 200 makes one). Not saved; cheap enough to ask every frame.
  bool IsRewardClosed() const;

  // --- start-up (M_SDK at scene start; the test panel) ---
  // Device id (the saved one, else the platform's, when `UID` is empty), package name (the
  // application id when empty), then the switch request and the init chain, or the start-up poll
  // every 3 s while the network is unreachable. A call after the SDK counts as initialised logs.
  void Init(Action InitSuccessCallBack, const std::string& UID, const std::string& PackageName);
  void ShowLog(bool IsShowLog);
  // Forwarded to the SDK's money widget when there is one.
  void ShowMoneyUI(bool show);
  void DragMoneyUI(bool drag);
  void FBLoginBindAction(Action action) { FBLoginEvent = std::move(action); }
  void FBLoginSuccess(const std::string& fb_userId);

  // --- counters into today's record ---
  // Today's video_count and ad_count +1, saved; the new video_count.
  int RecordRewardAdSuccessTimes();
  // Today's interstitial_count and ad_count +1, saved; the new interstitial_count.
  int RecordInterstitialAdShowSuccessTimes();
  // A new SDK day since the last counted one: counts an active day and resets ShowTimesOfDay.
  static void CheckUserActiveDays();

  // --- small operations ---
  static std::string FormatMoney(int32_t coin);  // cents as "1,234.50"
  static float ConvertDollar(int32_t value) { return static_cast<float>(value) / 100.0f; }
  std::string GetServiceEmail() const;
  void SetOpen(bool isOpen);
  // "logo.png" in the persistent data folder: an old file is replaced; false when writing fails.
  bool SaveLocalFile(std::string_view data);
  std::optional<std::string> ReadLocalFile() const;

  // --- addresses: the region's root followed by the path; empty when no root is set ---
  static std::string GetNaturalSwitchStatusUrl();
  static std::string PostSetNaturalUrl();
  static std::string GetServerDateTimeUrl();
  static std::string PostUrl();
  static std::string GetRewardDataUrl();
  static std::string GetRankingListDataUrl();
  static std::string DrawUrl();

  // --- time ---
  // The tick count (100 ns since 0001-01-01) of 1970-01-01 00:00 UTC, the origin of the times below.
  static constexpr int64_t Jan1st1970Ms = 621355968000000000LL;
  static int64_t CurrentTimeMillis();
  static int64_t CurrentTimeSeconds();
  // Unix seconds as the device's local date-time, with the zone's offset at that instant; nullopt
  // only outside the years 1 to 9999.
  static std::optional<Plonq::DateTime> ConvertStringToDateTime(int64_t timeStamp);

  // --- card rules (RewardGiftSDKCardRules.cpp) ---
  // A service with a configuration whose code is 200; false (logged) otherwise.
  static bool CheckRewardDataSuccess();
  // Whether a card may be shown now; `viceModelId` 0 or less is the main card. Draws from the
  // platform's random source; a run of misses at one probability is made up once the main band
  // index reaches 10.
  bool IsShowRewardCard(int32_t viceModelId);
  bool IsReachedLimit();
  bool GetViceModelIsLimitCap(int32_t viceModeId) const;
  // The main card's reward on offer: chosen at the first ask after a grant, kept until the grant.
  int32_t GetMainRewardValue();
  int32_t GetViceModelRewardValue(int32_t viceModeId) const;
  int32_t GetViceModelProbability(int32_t viceModeId) const;
  std::vector<int32_t> GetViceModelRewardValueList(int32_t viceModeId) const;
  std::vector<int32_t> GetViceModelProbabilityList(int32_t viceModeId) const;
  static bool CheckExist(int32_t viceModeId);
  // Grants the card into the SDK balance within the region's cap; the cents granted.
  int32_t GetReward();
  int32_t GetViceModelReward(int32_t viceModelId);
  // The region's balance cap applied to a wide sum.
  int32_t CapBalance(int64_t balance) const;

  // --- the body cipher under CommonKey; empty text (logged) on any failure ---
  std::string EncryptPackage(std::string_view data) const;
  std::string DecryptString(std::string_view value) const;
  // MD5 of the application id followed by the release key, lower-case hex.
  void InitNative();
  // Saves the device id sent in the "DeviceId" header: `UID`, else the saved or platform id. An
  // empty one blocks a held configuration (code 401) and says so on the SDK's bus.
  void HandleGoogleAdId(const std::string& UID);
  static void TransferOldData();

  // --- request routines ---
  platform::Routine SyncGetNaturalSwitchStatus();
  // Keeps the "/time" answer as the SDK's day; callback(false) on any failure.
  platform::Routine GetServerDateTime(BoolCallback callback);
  const std::string& GetServerDateTime() const { return serverDateTime; }
  void SyncLocalData(BoolCallback callback);
  platform::Routine SyncData2Server(BoolCallback callback);
  platform::Routine SyncPostNatural(BoolCallback callback);
  // With `data` (an enciphered configuration) reads it at once; without, asks "/v2/config".
  void GetRewardData(std::optional<std::string> data);
  platform::Routine GetRewardDataFromServer(IntCallback callback);
  // Deciphers and reads a configuration into rewardData; false (logged) when it does not read.
  bool HandleRewardData(std::string_view body);
  void SyncGetRankingListData(IntCallback callback);
  platform::Routine SyncGetRankingListData2Server(IntCallback callback);
  const std::optional<RankingListData>& GetRankingListData() const { return rankingListData; }
  // One cash-out at a time: a call while one runs does nothing.
  void SendTiXianRequest(Action callback);
  void SendTiXianRequest(const std::string& email, const std::string& peiPaiAo, Action completeCallback,
                         Action errorCallback);
  platform::Routine TiXianToServer(Action completeCallback, Action errorCallback);
  // The init chain: verdict wait (once per run), server time, usage report.
  platform::Routine SyncInitRewardCard();
  // While the network is unreachable: look again every 3 s.
  platform::Routine StartPostThis();

  // --- state (not saved) ---
  std::string PackageName;
  std::string CommonKey;
  std::optional<GiftCard> rewardData;
  std::optional<RankingListData> rankingListData;
  std::string serverDateTime;
  int GetDataErrorCode = -2;
  bool tiXianZhong = false;
  bool NaturalSwitchStatus = true;
  bool RewardCardInitialized = false;
  int64_t InitStartTime = 0;
  Action InitSuccessCallBack;
  int64_t StartPlaySeconds = 0;
  int32_t RemainSeconds = 0;
  Action FBLoginEvent;
  // Card rules: the run of misses at one probability, and the main reward on offer (0: none).
  int32_t missTimes = 0;
  int32_t missProbability = 0;
  int32_t rewardCoin = 0;

  // Read by the shell's tests.
  bool initCalled() const { return initCalled_; }
  bool moneyUIShown() const { return moneyUIShown_; }
  bool moneyUIDraggable() const { return moneyUIDraggable_; }
  const Action& fbLoginAction() const { return FBLoginEvent; }
  std::string fbUserId() const;
  // Calls of the two ad counters in this run.
  int rewardAdSuccessTimes() const { return rewardAdCalls_; }
  int interstitialShowSuccessTimes() const { return interstitialCalls_; }

  // The play clock: minutes since the last wake or resume go to PlayTimes and today's duration at
  // a pause or at the quit, the leftover seconds are carried within the run.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Sends one request and waits for its end; no client or no address ends as a network error.
  platform::Routine Fetch(platform::HttpRequest request, std::shared_ptr<platform::HttpResponse> out);
  platform::HttpRequest MakeRequest(platform::HttpMethod method, std::string url) const;
  void AddReportHeaders(platform::HttpRequest& request, const std::string& requestedWith) const;
  void StartRegistration();
  void RaiseRewardStatus(bool value);
  void AddPlayTime();
  static std::string Root();

  static RewardGiftSDK* ins;
  bool initCalled_ = false;
  bool moneyUIShown_ = false;
  bool moneyUIDraggable_ = false;
  int rewardAdCalls_ = 0;
  int interstitialCalls_ = 0;
  bool playClockRunning_ = true;
};

}  // namespace Quenbrook::Sdk::Gift
