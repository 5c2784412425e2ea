/*
 * Runs rewarded videos and interstitials over the ad network: one listener routes callbacks by ad
 * unit, failed loads are retried after growing delays, and outcomes reach the game through
 * delegates. The reward and the hide of a video may come in either order, so a hide without a
 * reward is held for a grace period before it counts as a failure. Fields such as rv_from and
 * hasAdReward describe one video at a time, which is why a new show first settles a held close.
 * While DebbugUI::ins is set, shows are skipped and succeed at once.
 */
#include "shell/M_AdController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "helpers/math/SafeSum.h"
#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/sdk/AdNetwork.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/DebbugUI.h"
#include "shell/M_SDK.h"
#include "shell/TipMgr.h"

namespace Plonq {
namespace {

using Quenbrook::Sdk::Gift::RewardGiftSDK;

using platform::Log;

void Toast(const std::string& text) {
  if (auto* tips = Zell::Platform::TipMgr::Ins())
    tips->Show(text);
  else
    Log::Warning("M_AdController: no toast manager for \"" + text + "\"");
}

void ToastAdError() {
  if (auto* tips = Zell::Platform::TipMgr::Ins())
    tips->ShowAdError();
  else
    Log::Warning("M_AdController: no toast manager for the ad error");
}

// Held as a Ref, so it reads as null once the component is destroyed and Instance() then builds a
// new controller.
platform::Ref<M_AdController>& InstanceRef() {
  static platform::Ref<M_AdController> instance;
  return instance;
}

}  // namespace

M_AdController* M_AdController::Instance() {
  auto& ref = InstanceRef();
  if (M_AdController* c = ref.get()) return c;
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) {
    Log::Error("M_AdController: no running engine to carry the controller");
    return nullptr;
  }
  platform::GameObject* go = engine->scene().CreateObject("M_AdController");
  ref = platform::Ref<M_AdController>(go->AddComponent<M_AdController>());
  return ref.get();
}

platform::AdNetwork* M_AdController::Ads() { return platform::Context::Get<platform::AdNetwork>(); }

// Doubles per failure up to a ceiling: attempt 1 waits 2 s, attempt 3 waits 8 s, and attempt 6 or
// later waits 64 s.
double M_AdController::RewardedRetryDelay(int n) { return std::pow(2.0, std::clamp(n, 0, 6)); }

// Grows by 5 s per failure: attempt 1 waits 15 s, and attempt 6 or later waits 40 s.
double M_AdController::InterstitialRetryDelay(int n) { return 10.0 + 5.0 * std::clamp(n, 0, 6); }

std::string M_AdController::ErrorCodeName(int code) {
  switch (code) {
    case 204:
      return "NoFill";
    case -23:
      return "DisplayFailed";
    default:
      return "Unknown(" + std::to_string(code) + ")";
  }
}

void M_AdController::Track(nlohmann::json properties) {
  M_SDK::TaEventLog(M_SDK::AdTrackEventName(), properties);
}

// --- set-up ---
void M_AdController::Init(std::function<void()> callback) {
  platform::AdNetwork* ads = Ads();
  if (!ads) {
    Log::Error("M_AdController: no ad network to bind");
  } else if (!listenerId_) {
    // Bound once: a second Init must not count every reward twice.
    platform::Ref<M_AdController> self(this);
    // The unit ids are copied into the handlers, so routing keeps using the values read when the
    // listener was bound.
    const std::string rv = M_SDK::rvAdUnitId();
    const std::string iv = M_SDK::ivAdUnitId();
    platform::AdNetwork::Listener l;
    // Each handler goes through the Ref, so an event that arrives after the controller is
    // destroyed does nothing.
    l.onLoaded = [self, rv, iv](const std::string& unit) {
      if (auto* c = self.get()) {
        if (unit == rv)
          c->OnRewardedAdLoadedEvent();
        else if (unit == iv)
          c->OnInterstitialLoadedEvent();
      }
    };
    l.onLoadFailed = [self, rv, iv](const std::string& unit, int code) {
      if (auto* c = self.get()) {
        if (unit == rv)
          c->OnRewardedAdFailedEvent(code);
        else if (unit == iv)
          c->OnInterstitialLoadFailedEvent(code);
      }
    };
    l.onDisplayed = [self, rv, iv](const std::string& unit) {
      if (auto* c = self.get()) {
        if (unit == rv)
          c->RewardedVideoAdOpenedEvent();
        else if (unit == iv)
          c->OnInterstitialDisplayedEvent();
      }
    };
    l.onDisplayFailed = [self, rv, iv](const std::string& unit, int code) {
      if (auto* c = self.get()) {
        if (unit == rv)
          c->RewardedVideoAdShowFailedEvent(code);
        else if (unit == iv)
          c->OnInterstitialAdFailedToDisplayEvent(code);
      }
    };
    l.onClicked = [self, rv, iv](const std::string& unit) {
      if (auto* c = self.get()) {
        if (unit == rv)
          c->RewardedVideoAdClickedEvent();
        else if (unit == iv)
          c->OnInterstitialClickedEvent();
      }
    };
    // Only the rewarded unit can pay; the amount is fixed at 1 and goes no further than the log.
    l.onRewardReceived = [self, rv](const std::string& unit, const std::string& placement) {
      if (auto* c = self.get())
        if (unit == rv) c->RewardedVideoAdRewardedEvent(placement, 1);
    };
    l.onHidden = [self, rv, iv](const std::string& unit) {
      if (auto* c = self.get()) {
        if (unit == rv)
          c->RewardedVideoAdClosedEvent();
        else if (unit == iv)
          c->OnInterstitialHiddenEvent();
      }
    };
    // A non-zero id marks the listener as bound. The network is remembered with it, because the id
    // means something only to the network that gave it out.
    listenerId_ = ads->AddListener(std::move(l));
    boundAds_ = ads;
  }
  // Runs even when no network was found, so it signals the end of set-up and not that ads are
  // available.
  if (callback) callback();
  Log::Error("M_AdController >>> Init >>>");
  lastAdTime = static_cast<float>(platform::Time::time());
  nothankAdInv = 0;
}

void M_AdController::OnDestroy() {
  // Only the network that was bound, and only while it is still the live one.
  if (listenerId_ && boundAds_ && Ads() == boundAds_) boundAds_->RemoveListener(listenerId_);
  // Back to zero, so a later Init can bind again.
  listenerId_ = 0;
  boundAds_ = nullptr;
}

// --- loads ---
void M_AdController::loadInterstitial() {
  if (auto* ads = Ads()) ads->LoadInterstitial(M_SDK::ivAdUnitId());
}

void M_AdController::loadRewardedAd() {
  if (auto* ads = Ads()) ads->LoadRewarded(M_SDK::rvAdUnitId());
}

void M_AdController::loadBanner() {
  Log::Info("M_AdController: creating the banner, hidden");
  auto* ads = Ads();
  if (!ads) return;
  ads->CreateBanner(M_SDK::bannerAdUnitId(), platform::AdNetwork::BannerPosition::BottomCenter);
  // Hidden straight after creation; ShowBanner reveals it later.
  ads->HideBanner(M_SDK::bannerAdUnitId());
}

// A success ends the run of failures, so the next failure starts again from the shortest delay.
void M_AdController::OnRewardedAdLoadedEvent() { Rv_LoadRetryAttempt = 0; }

void M_AdController::OnRewardedAdFailedEvent(int errorCode) {
  // Counted before the delay is worked out, so the first failure waits 2 s and not 1 s. Attempts
  // have no upper limit; only the delay between them is capped.
  ++Rv_LoadRetryAttempt;
  const double delay = RewardedRetryDelay(Rv_LoadRetryAttempt);
  Log::Info("M_AdController: rewarded load failed (" + ErrorCodeName(errorCode) + "), retry in " +
            std::to_string(static_cast<int>(delay)) + " s");
  platform::Ref<M_AdController> self(this);
  platform::Timer::Schedule(this, static_cast<float>(delay), [self] {
    if (auto* c = self.get()) c->loadRewardedAd();
  });
}

void M_AdController::OnInterstitialLoadedEvent() { Iv_LoadRetryAttempt = 0; }

void M_AdController::OnInterstitialLoadFailedEvent(int errorCode) {
  // As with rewarded loads the count goes up first, so the first wait is 15 s and not 10 s.
  ++Iv_LoadRetryAttempt;
  const double delay = InterstitialRetryDelay(Iv_LoadRetryAttempt);
  // The unit id is a build setting and stays out of the log.
  Log::Error("M_AdController: interstitial load failed, code " + std::to_string(errorCode) + " (" +
             ErrorCodeName(errorCode) + "), retry in " + std::to_string(static_cast<int>(delay)) + " s");
  platform::Ref<M_AdController> self(this);
  platform::Timer::Schedule(this, static_cast<float>(delay), [self] {
    if (auto* c = self.get()) c->loadInterstitial();
  });
}

// --- rewarded video ---
bool M_AdController::IsRewardedVideoReady() const {
  if (DebbugUI::ins) return true;
  auto* ads = Ads();
  return ads && ads->IsReady(M_SDK::rvAdUnitId());
}

void M_AdController::ShowRewardVideoAd(const std::string& from) {
  // A hide still waiting for a late reward ends before a new video begins.
  SettlePendingClose();
  rv_from = from;
  isAdAction = true;
  if (DebbugUI::ins) {
    // This shortcut raises the completion delegate but not the close delegate, so a handler that
    // waits for the close is not called here.
    OnRewardComplete(rv_from);
    Toast("Skip Show Rv");
    return;
  }
  auto* ads = Ads();
  const bool ready = ads && ads->IsReady(M_SDK::rvAdUnitId());
  Track({{"from", rv_from}, {"isReady", ready}, {"type", "rv"}, {"step", "call"}});
  if (ready) {
    Log::Info("M_AdController: showing a rewarded video, from=" + rv_from);
    showAd = true;
    // Must be cleared before the show: a reward left over from the previous video would make this
    // one's hide count as paid.
    hasAdReward = false;
    // Showing a rewarded video also restarts the free passes of ShowNothankIntAd, so its next two
    // calls run without an interstitial.
    nothankAdInv = 0;
    ads->Show(M_SDK::rvAdUnitId(), rv_from);
  } else {
    Log::Error("--激励没有填充--");
    OnRewardAdError(rv_from);
  }
}

// Reports a video that could not be shown; callers get the error delegate and the player a toast,
// but no close follows.
void M_AdController::OnRewardAdError(const std::string& from) {
  hasAdReward = false;
  onRewardVideoError.Invoke(from);
  ToastAdError();
}

void M_AdController::RewardedVideoAdRewardedEvent(const std::string& label, int amount) {
  // Set first, because SettlePendingClose reads it at the end of this method to decide whether the
  // held close carries an error.
  hasAdReward = true;
  PlayerDataManager::DailyAdCount(Zorvy::Helper::SafeSum::Add(PlayerDataManager::DailyAdCount(), 1));
  lastAdTime = static_cast<float>(platform::Time::time());
  PlayerDataManager::TixianAdCount(Zorvy::Helper::SafeSum::Add(PlayerDataManager::TixianAdCount(), 1));
  M_SDK::EventLog("RV", "ad click", "user");
  Log::Error("M_AdController: attribution event RV");
  Log::Info("M_AdController: reward received, label=" + label + ", amount=" + std::to_string(amount));
  // Handlers get the `from` of the request and not the placement label the network sent back.
  OnRewardComplete(rv_from);
  Track({{"from", rv_from}, {"type", "rv"}, {"step", "complete"}});
  // A reward that came after the hide: the held close goes out now, without an error.
  SettlePendingClose();
}

void M_AdController::OnRewardComplete(const std::string& from) {
  unPauseFromVideo = true;
  canShowInterstitial = false;
  // Each reward restarts the full cooldown; an older timer left running would allow interstitials
  // again too early.
  if (InterstitialCDTimer) InterstitialCDTimer->Cancel();
  platform::Ref<M_AdController> self(this);
  InterstitialCDTimer = platform::Timer::Register(
      InterstitialCDByReward,
      [self] {
        if (auto* c = self.get()) c->canShowInterstitial = true;
      },
      this);
  onRewardVideoComplete.Invoke(from);
  if (RewardGiftSDK* sdk = RewardGiftSDK::Ins()) sdk->RecordRewardAdSuccessTimes();
}

void M_AdController::RewardedVideoAdClosedEvent() {
  showAd = false;
  isSeeAdOver = true;
  Log::Info("M_AdController: rewarded video hidden, from=" + rv_from);
  OnRewardAdClose(rv_from);
  loadRewardedAd();
  Track({{"from", rv_from}, {"type", "rv"}, {"step", "closed"}});
}

void M_AdController::OnRewardAdClose(const std::string& from) {
  platform::Ref<M_AdController> self(this);
  // The flag outlives the hide by 3 s, so code that handles the application's return can still
  // tell that a video caused the pause.
  platform::Timer::Register(
      3.0f,
      [self] {
        if (auto* c = self.get()) c->unPauseFromVideo = false;
      },
      this);
  isSeeAdOver = true;
  // In the usual order, reward then hide, the close goes out at once.
  if (hasAdReward) {
    onRewardVideoClose.Invoke(from);
    return;
  }
  // No reward yet: give a late one the chance to pay before failing.
  SettlePendingClose();
  closePending_ = true;
  pendingCloseFrom_ = from;
  // Takes the handlers registered at this moment. One added during the grace period belongs to a
  // later request and must not receive this video's result.
  pendingErrorIds_ = onRewardVideoError.Ids();
  pendingCloseIds_ = onRewardVideoClose.Ids();
  // Counts real time, so the grace period also runs out while game time is stopped.
  pendingCloseTimer_ = platform::Timer::Register(
      kLateRewardGraceSeconds,
      [self] {
        if (auto* c = self.get()) c->SettlePendingClose();
      },
      this, /*useRealTime=*/true);
}

// Ends a held close exactly once, whichever comes first: the grace timer, a late reward, the next
// show or the next unpaid hide. When the timer wins, hasAdReward is false and the handlers get the
// error and then the close; when a late reward wins, they get only the close.
void M_AdController::SettlePendingClose() {
  if (!closePending_) return;
  closePending_ = false;
  if (pendingCloseTimer_) pendingCloseTimer_->Cancel();
  pendingCloseTimer_.reset();
  // Everything moves into locals, with the flag already cleared, before a handler runs. A handler
  // may start another video, which calls this method again and must find nothing pending.
  const std::string from = pendingCloseFrom_;
  const auto errorIds = std::move(pendingErrorIds_);
  const auto closeIds = std::move(pendingCloseIds_);
  pendingErrorIds_.clear();
  pendingCloseIds_.clear();
  if (!hasAdReward) onRewardVideoError.InvokeOnly(errorIds, from);  // no toast on this path
  onRewardVideoClose.InvokeOnly(closeIds, from);
}

void M_AdController::RewardedVideoAdShowFailedEvent(int errorCode) {
  showAd = false;
  Log::Error("M_AdController: rewarded video failed to show, code " + std::to_string(errorCode));
  // A failed display raises the error without a close, the same outcome as asking for a video that
  // is not ready.
  OnRewardAdError(rv_from);
  loadRewardedAd();
  Track({{"from", rv_from}, {"type", "rv"}, {"step", "showFail"}, {"errorCode", ErrorCodeName(errorCode)}});
}

void M_AdController::RewardedVideoAdOpenedEvent() {
  Track({{"from", rv_from}, {"type", "rv"}, {"step", "opened"}});
}

void M_AdController::RewardedVideoAdClickedEvent() {
  Track({{"from", rv_from}, {"type", "rv"}, {"step", "clicked"}});
}

// --- interstitial ---
bool M_AdController::IsInterstitialVideoReady() const {
  auto* ads = Ads();
  return ads && ads->IsReady(M_SDK::ivAdUnitId());
}

void M_AdController::ShowIv(const std::string& from) { ShowInterstitial(from, "0"); }

// `adUnitId` is only written to the log; the unit that is checked and shown comes from M_SDK.
void M_AdController::ShowInterstitial(const std::string& from, const std::string& adUnitId) {
  iv_from = from;
  Log::Error("显示插屏广告 >>> unitid=" + adUnitId + ", from=" + from);
  if (DebbugUI::ins) {
    // Takes the same path as a real hide, so close handlers run and the next load and the "closed"
    // event follow.
    OnInterstitialHiddenEvent();
    Toast("Skip Show Iv");
    return;
  }
  auto* ads = Ads();
  const bool ready = ads && ads->IsReady(M_SDK::ivAdUnitId());
  Track({{"from", iv_from}, {"isReady", ready}, {"type", "iv"}, {"step", "call"}});
  if (ready) {
    Log::Info("M_AdController: showing an interstitial, from=" + from);
    showAd = true;
    ads->Show(M_SDK::ivAdUnitId(), from);
  } else {
    // Callers that wait for the ad to end need this signal too; ShowNothankIntAd depends on it to
    // run its action when nothing is loaded.
    onInterstitialError.Invoke();
    Log::Error("--插屏没有填充--");
  }
}

void M_AdController::OnInterstitialHiddenEvent() {
  isSeeAdOver = true;
  M_SDK::EventLog("INT", "ad click", "user");
  Log::Error("M_AdController: attribution event INT");
  Log::Info("M_AdController: interstitial hidden, from=" + iv_from);
  // Cleared before the delegate is raised, so close handlers already see that no ad is on screen.
  showAd = false;
  onInterstitialClose.Invoke();
  loadInterstitial();
  Track({{"from", iv_from}, {"type", "iv"}, {"step", "closed"}});
}

void M_AdController::OnInterstitialDisplayedEvent() {
  Log::Info("M_AdController: interstitial displayed, from=" + iv_from);
  // Counted when the ad appears, so one that fails to display is not recorded.
  if (RewardGiftSDK* sdk = RewardGiftSDK::Ins()) sdk->RecordInterstitialAdShowSuccessTimes();
  Track({{"from", iv_from}, {"type", "iv"}, {"step", "showSuccess"}});
}

void M_AdController::OnInterstitialAdFailedToDisplayEvent(int errorCode) {
  showAd = false;
  Log::Error("M_AdController: interstitial failed to show, code " + std::to_string(errorCode));
  onInterstitialError.Invoke();
  // The ad that failed needs a replacement, so a new load starts here just as it does after a
  // hide.
  loadInterstitial();
  Track({{"from", iv_from}, {"type", "iv"}, {"step", "showFail"}, {"errorCode", ErrorCodeName(errorCode)}});
}

void M_AdController::OnInterstitialClickedEvent() {
  Track({{"from", iv_from}, {"type", "iv"}, {"step", "clicked"}});
}

void M_AdController::InterstitialAdOpenedEvent() {
  Log::Info("M_AdController: interstitial opened");
  Track({{"from", iv_from}, {"type", "iv"}, {"step", "opened"}});
}

// Lets two calls through and puts an interstitial in front of the action on the third. With the
// counter at 0, calls 1 and 2 run the action at once; call 3 sets the counter back to 0 and runs
// the action when the ad closes or fails.
void M_AdController::ShowNothankIntAd(std::function<void()> action) {
  ++nothankAdInv;
  if (nothankAdInv <= 2) {
    if (action) action();
    return;
  }
  nothankAdInv = 0;
  // One handler on both delegates; whichever runs first removes both, so the
  // action runs once and never again on later interstitials.
  struct OneShot {
    Delegate<>::Id close = 0, error = 0;
    std::function<void()> action;
  };
  auto shot = std::make_shared<OneShot>();
  shot->action = std::move(action);
  platform::Ref<M_AdController> self(this);
  // Holds the state weakly, so only the two registered handlers own it and it is freed when both
  // are gone.
  auto run = [self, weak = std::weak_ptr<OneShot>(shot)] {
    // This strong reference keeps the state alive through the removals below, which can drop the
    // handlers' own references.
    auto s = weak.lock();
    if (!s) return;
    if (auto* c = self.get()) {
      c->onInterstitialClose.Remove(s->close);
      c->onInterstitialError.Remove(s->error);
    }
    // Moved out before the call, so if the action itself causes another close or error event the
    // action cannot run a second time.
    auto act = std::move(s->action);
    s->action = nullptr;
    if (act) act();
  };
  // The delegates own the shared state through these two handlers.
  shot->close = onInterstitialClose.Add([run, shot] { run(); });
  shot->error = onInterstitialError.Add([run, shot] { run(); });
  // Comes after both handlers are added, because without a ready ad, or with the developer panel,
  // the delegate is raised inside this very call.
  ShowInterstitial("nothank", "");
}

// --- banner and offerwall ---
void M_AdController::ShowBanner() {
  // Reveals the banner that loadBanner created, so that call has to come first; without a network
  // nothing happens.
  if (auto* ads = Ads()) ads->ShowBanner(M_SDK::bannerAdUnitId());
}

void M_AdController::HideBanner() {
  if (auto* ads = Ads()) ads->HideBanner(M_SDK::bannerAdUnitId());
}

void M_AdController::ShowOfferwall(const std::string& from) {
  Log::Info("M_AdController: offerwall asked for from " + from + "; this build has none");
  rv_from = from;
  showAd = true;
}

// This and the two offerwall methods below only pass their arguments on to a delegate; the
// listener bound in Init does not call them.
void M_AdController::OnRewardAdShowed(const std::string& from) { onRewardVideoShowed.Invoke(from); }
void M_AdController::OnOfferwallError(const std::string& from) { onOfferwallError.Invoke(from); }
void M_AdController::OnOfferwallComplete(const std::string& from, int credits, int totalCredits) {
  onOfferwallComplete.Invoke(from, credits, totalCredits);
}

}  // namespace Plonq
