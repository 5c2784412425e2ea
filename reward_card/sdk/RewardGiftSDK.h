#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "player_state/DateTime.h"
#include "reward_card/sdk/Country.h"

namespace Quenbrook::Sdk::Gift {

// The reward-card service (one object in the scene). So far: the rewards gate, the server-time
// address and the time conversion. Registration with the reward server, which is what opens the
// gate for a player without money, comes with the reward-card issue; until then the gate opens
// only while the player holds money.
class RewardGiftSDK : public platform::Behaviour {
 public:
  static constexpr const char* GET_SERVER_DATETIME_API = "/time";

  // The reward server's root addresses, without a trailing slash; settings of the build.
  static inline std::string ROOT_URL_CN;
  static inline std::string ROOT_URL_FO;

  // The scene's service; logs an error and answers null when the scene has none.
  static RewardGiftSDK* Ins();

  // Scene setting: the region, which picks the root address.
  Country country = Country::Foreign;

  // The rewards gate: false (open) while the player's money is above 0 or once the reward server
  // accepted the device in this run; true (closed) otherwise. Not saved; cheap enough per frame.
  bool IsRewardClosed() const;

  // The root of the service's region (Foreign without a service) followed by "/time"; empty when
  // that root is not set.
  static std::string GetServerDateTimeUrl();
  // Unix seconds as the device's local date-time, with the zone's offset at that instant; nullopt
  // only outside the years 1 to 9999, which no 32-bit time reaches.
  static std::optional<Plonq::DateTime> ConvertStringToDateTime(int64_t timeStamp);

  // --- start-up and the game's reports (the shell's calls) ---
  // Minimal until the reward-card issue: the calls are kept and counted, the
  // registration chain and the SDK's own widgets come with that issue.
  using Action = std::function<void()>;
  void Init(Action InitSuccessCallBack, const std::string& UID, const std::string& PackageName);
  bool initCalled() const { return initCalled_; }
  // The SDK's own money widget (none yet).
  void ShowMoneyUI(bool show) { moneyUIShown_ = show; }
  void DragMoneyUI(bool drag) { moneyUIDraggable_ = drag; }
  bool moneyUIShown() const { return moneyUIShown_; }
  bool moneyUIDraggable() const { return moneyUIDraggable_; }
  // The switch of the SDK's logger.
  void ShowLog(bool show);
  // The action run when the player uses the SDK's social-login control.
  void FBLoginBindAction(Action action) { fbLoginAction_ = std::move(action); }
  const Action& fbLoginAction() const { return fbLoginAction_; }
  void FBLoginSuccess(const std::string& userId);
  const std::string& fbUserId() const { return fbUserId_; }
  // One paid rewarded video / one displayed interstitial; the count so far.
  int RecordRewardAdSuccessTimes() { return ++rewardAdSuccessTimes_; }
  int RecordInterstitialAdShowSuccessTimes() { return ++interstitialShowSuccessTimes_; }
  int rewardAdSuccessTimes() const { return rewardAdSuccessTimes_; }
  int interstitialShowSuccessTimes() const { return interstitialShowSuccessTimes_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  bool initCalled_ = false;
  Action initSuccessCallBack_;
  bool moneyUIShown_ = false;
  bool moneyUIDraggable_ = false;
  Action fbLoginAction_;
  std::string fbUserId_;
  int rewardAdSuccessTimes_ = 0;
  int interstitialShowSuccessTimes_ = 0;
  static RewardGiftSDK* ins;
  // Set by the user sync's code-200 answer (reward-card issue).
  bool userSyncAccepted_ = false;
};

}  // namespace Quenbrook::Sdk::Gift
