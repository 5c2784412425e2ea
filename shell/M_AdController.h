#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/timer/Timer.h"
#include "shell/Delegate.h"

namespace platform {
class AdNetwork;
}

namespace Plonq {

// The only road to advertising: loads, shows and reloads the rewarded video,
// the interstitial and the banner, retries failed loads with a growing delay,
// tells callers through delegates whether a video paid, counts paid videos in
// player state, reports views to the reward-card SDK and sends an analytics
// event at every ad step.
//
// A caller adds its handlers to onRewardVideoComplete and onRewardVideoError,
// calls ShowRewardVideoAd with its placement (an EVENTLOG member name) and
// removes both handlers in whichever of them runs:
//   auto* ads = M_AdController::Instance();
//   ok = ads->onRewardVideoComplete.Add([..](const std::string&) { Remove both; Grant(); });
//   err = ads->onRewardVideoError.Add([..](const std::string&) { Remove both; });
//   ads->ShowRewardVideoAd(ToString(EVENTLOG::AdDialogUI));
//
// A video hidden before the network reports its reward does not fail at
// once: the error (and the close) wait up to kLateRewardGraceSeconds of real
// time for a late reward, which then pays through onRewardVideoComplete like
// any other; only when none comes does onRewardVideoError run.
class M_AdController : public platform::Behaviour {
 public:
  using Placement = const std::string&;

  // The controller; the first call creates the object "M_AdController" that
  // carries it in the running engine's scene. Null (logged) without an engine.
  static M_AdController* Instance();

  // Set while an ad shows; nothing reads it.
  static inline bool showAd = false;

  // The interstitial hold-back after a paid video, in seconds.
  static constexpr float InterstitialCDByReward = 0;
  // How long a hide without reward waits for a late reward before failing.
  static constexpr float kLateRewardGraceSeconds = 1.0f;

  Delegate<Placement> onRewardVideoComplete;
  Delegate<Placement> onRewardVideoError;
  Delegate<Placement> onRewardVideoClose;
  Delegate<Placement> onRewardVideoShowed;
  Delegate<Placement> onOfferwallError;
  Delegate<Placement, int, int> onOfferwallComplete;
  Delegate<> onInterstitialClose;
  Delegate<> onInterstitialError;

  std::string rv_from;
  std::string iv_from;
  // False from a paid video until the hold-back timer fires.
  bool canShowInterstitial = true;
  platform::TimerHandle InterstitialCDTimer;
  int Iv_LoadRetryAttempt = 0;
  int Rv_LoadRetryAttempt = 0;
  // A rewarded video was asked for in this run.
  bool isAdAction = false;
  // A rewarded video or an interstitial has been hidden in this run.
  bool isSeeAdOver = false;
  // The current rewarded video has paid.
  bool hasAdReward = false;
  // Close-button interstitial calls since the last reset.
  int nothankAdInv = 0;
  float lastAdTime = 0;
  bool unPauseFromVideo = false;

  // Binds the ad SDK's callbacks (once) and runs `callback`.
  void Init(std::function<void()> callback);
  bool initialized() const { return listenerId_ != 0; }

  bool IsRewardedVideoReady() const;
  void ShowRewardVideoAd(const std::string& from);
  bool IsInterstitialVideoReady() const;
  void ShowIv(const std::string& from);
  // `adUnitId` only names the call in the log; the build's interstitial unit is shown.
  void ShowInterstitial(const std::string& from, const std::string& adUnitId);
  // Every third call shows the "nothank" interstitial and runs `action` when
  // it ends (or cannot show); the others run `action` at once.
  void ShowNothankIntAd(std::function<void()> action);
  void ShowBanner();
  void HideBanner();
  void ShowOfferwall(const std::string& from);
  void OnRewardAdShowed(const std::string& from);
  void OnOfferwallError(const std::string& from);
  void OnOfferwallComplete(const std::string& from, int credits, int totalCredits);

  void loadInterstitial();
  void loadRewardedAd();
  void loadBanner();

  // Load retry delays after the n-th failure in a row.
  static double RewardedRetryDelay(int n);
  static double InterstitialRetryDelay(int n);
  // The text sent for an ad network error code.
  static std::string ErrorCodeName(int code);

  // --- ad SDK callbacks ---
  void OnRewardedAdLoadedEvent();
  void OnRewardedAdFailedEvent(int errorCode);
  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdShowFailedEvent(int errorCode);
  void RewardedVideoAdClickedEvent();
  void RewardedVideoAdRewardedEvent(const std::string& label, int amount);
  void RewardedVideoAdClosedEvent();
  void OnInterstitialLoadedEvent();
  void OnInterstitialLoadFailedEvent(int errorCode);
  void OnInterstitialAdFailedToDisplayEvent(int errorCode);
  void OnInterstitialHiddenEvent();
  void OnInterstitialClickedEvent();
  void OnInterstitialDisplayedEvent();
  // Bound to nothing.
  void InterstitialAdOpenedEvent();

  void OnDestroy() override;

 private:
  void OnRewardAdError(const std::string& from);
  void OnRewardComplete(const std::string& from);
  void OnRewardAdClose(const std::string& from);
  // Ends a hide that was waiting for a late reward.
  void SettlePendingClose();
  void Track(nlohmann::json properties);
  static platform::AdNetwork* Ads();

  int listenerId_ = 0;
  platform::AdNetwork* boundAds_ = nullptr;
  bool closePending_ = false;
  std::string pendingCloseFrom_;
  // The callers that were listening at the hide: a held error reaches only
  // them, never a caller that subscribed for the next video meanwhile.
  std::vector<Delegate<Placement>::Id> pendingErrorIds_;
  std::vector<Delegate<Placement>::Id> pendingCloseIds_;
  platform::TimerHandle pendingCloseTimer_;
};

}  // namespace Plonq
