/*
 * Turns ad SDK events into an ordered stream of messages for listeners. Events enter through
 * EnqueueAdState, which may hold back a rewarded video's close, and wait in the queue until Tick
 * delivers them, so queued events reach listeners on the thread that calls Tick. Registrations and
 * removals wait in side lists, which Tick applies before and after delivery. The lock is
 * re-entrant because a reload or a listener inside Tick can report a state or register again.
 */
#include "framework/sdk/AdsBaseBridge.h"

#include <algorithm>

#include "framework/utils/CollectionExtensions.h"
#include "framework/utils/PDebug.h"
#include "platform/engine/Time.h"
#include "platform/tasks/Tasks.h"

namespace Corlane::SdkBridge {

const char* StateName(BridgeAdState state) {
  switch (state) {
    case BridgeAdState::Ready:
      return "Ready";
    case BridgeAdState::WillShow:
      return "WillShow";
    case BridgeAdState::Shown:
      return "Shown";
    case BridgeAdState::Opened:
      return "Opened";
    case BridgeAdState::Clicked:
      return "Clicked";
    case BridgeAdState::Closed:
      return "Closed";
    case BridgeAdState::Error:
      return "Error";
    case BridgeAdState::Playended:
      return "Playended";
    case BridgeAdState::Rewarded:
      return "Rewarded";
    case BridgeAdState::Unknown:
      return "Unknown";
  }
  return "Unknown";
}

AdsBaseBridge::~AdsBaseBridge() = default;

// A banner needs no load, so initialisation alone makes it ready; Offerwall and Unknown never are.
bool AdsBaseBridge::IsReady(const std::string& placement, BridgeAdType adType) {
  if (!IsInitialized()) return false;
  switch (adType) {
    case BridgeAdType::Banner:
      return true;
    case BridgeAdType::Interstitial:
      return IsInterstitialReady(placement);
    case BridgeAdType::RewardedVideo:
      return IsRewardedVideoReady(placement);
    case BridgeAdType::Native:
      return IsNativeReady(placement);
    default:
      return false;
  }
}

// An ad that is already ready is not loaded again, so for an initialised banner this does nothing.
void AdsBaseBridge::LoadAd(const std::string& placement, BridgeAdType adType, const AdSettings* settings) {
  if (IsReady(placement, adType)) return;
  switch (adType) {
    case BridgeAdType::Interstitial:
      LoadInterstitial(placement, settings);
      break;
    case BridgeAdType::RewardedVideo:
      LoadRewardedVideo(placement, settings);
      break;
    case BridgeAdType::Native:
      LoadNative(placement, settings);
      break;
    default:
      break;
  }
}

// The placement is taken by value because the coroutine can outlive the caller's string.
platform::Task<void> AdsBaseBridge::LoadAd(std::string placement, BridgeAdType adType, double delaySeconds) {
  // life_ dies with the bridge, so after the wait this check comes before any member is touched.
  std::weak_ptr<int> alive = life_;
  // Adding 0.5 rounds to the nearest millisecond: 0.0016 s gives 1.6 + 0.5 = 2.1, cut to 2.
  co_await platform::Tasks::Delay(static_cast<int64_t>(delaySeconds * 1000.0 + 0.5),
                                  platform::DelayType::GameTime);
  if (alive.expired()) co_return;
  LoadAd(placement, adType, nullptr);
}

void AdsBaseBridge::ShowAd(const std::string& placement, BridgeAdType adType, const AdSettings* settings) {
  const bool ready = IsReady(placement, adType);
  PDebug::Log("placement ready = {0}", ready ? "True" : "False");
  if (!ready) return;
  // Queued before the show call, since a bridge may report its own states from inside that call
  // and WillShow must precede them.
  EnqueueAdState(AdsStateMessage(adType, BridgeAdState::WillShow, placement, 0, ""));
  switch (adType) {
    case BridgeAdType::Banner:
      ShowBanner(placement, settings);
      break;
    case BridgeAdType::Interstitial:
      ShowInterstitial(placement, settings);
      break;
    case BridgeAdType::RewardedVideo:
      ShowRewardedVideo(placement, settings);
      break;
    case BridgeAdType::Native:
      ShowNative(placement, settings);
      break;
    default:
      break;
  }
}

// Interstitials and rewarded videos are ignored here; their close arrives only as a reported
// state.
void AdsBaseBridge::CloseAd(const std::string& placement, BridgeAdType adType) {
  if (!IsInitialized()) return;
  if (adType == BridgeAdType::Banner) RemoveBanner(placement);
  if (adType == BridgeAdType::Native) RemoveNative(placement);
}

AdListenerTokenPtr AdsBaseBridge::RegisterAdState(const std::string& placement, BridgeAdType adType,
                                                  AdMessageCallback onAdMessage) {
  auto token = std::make_shared<AdListenerToken>(AdListenerToken{adType, placement, std::move(onAdMessage)});
  // A late listener learns at once of an ad that is already ready. This message carries an empty
  // placement and is sent before the lock is taken.
  if (token->onAdMessage && IsReady(placement, adType)) {
    try {
      token->onAdMessage(AdsStateMessage(adType, BridgeAdState::Ready, "", 0, ""));
    } catch (...) {
      PDebug::LogError(CollectionExtensions::ExceptionText(std::current_exception()));
    }
  }
  std::lock_guard lock(lock_);
  _additionTokens.push_back(token);
  return token;
}

void AdsBaseBridge::UnRegisterAdState(const AdListenerTokenPtr& token) {
  std::lock_guard lock(lock_);
  // Applied at the end of Tick, so the token still hears the messages delivered until then.
  _removalTokens.push_back(token);
}

void AdsBaseBridge::EnqueueAdState(AdsStateMessage message) {
  std::lock_guard lock(lock_);
  auto msg = std::make_shared<const AdsStateMessage>(std::move(message));
  if (msg->adType != BridgeAdType::RewardedVideo ||
      (msg->adState != BridgeAdState::Closed && msg->adState != BridgeAdState::Rewarded)) {
    Queue(std::move(msg));
    return;
  }
  if (msg->adState == BridgeAdState::Closed) {
    // The reward came first, so the close may go at once; clearing the flag makes the next video's
    // close wait for its own reward.
    if (_isRewarded) {
      _isRewarded = false;
      Queue(std::move(msg));
      return;
    }
    // Only one close is held: a second one pushes out the first, which then counts as unpaid.
    if (_closeState) {
      closeReleasedUnpaid_ = true;
      Queue(std::move(_closeState));
    }
    _closeState = std::move(msg);
    // A close at game time 20 is held until 23. A reward at 21.5 queues Rewarded, then Closed;
    // without one, the first Tick at 23 or later releases the close.
    closeHeldUntil_ = platform::Time::time() + kRewardWaitSeconds;
    return;
  }
  // Rewarded.
  if (_closeState) {
    Queue(std::move(msg));
    Queue(std::move(_closeState));
    _closeState.reset();
    return;
  }
  if (closeReleasedUnpaid_) {
    // The reward of a video whose close already went out: paid, and the next close is held again.
    closeReleasedUnpaid_ = false;
    Queue(std::move(msg));
    return;
  }
  // No close is waiting, so the reward is remembered and the close that follows passes straight
  // through.
  _isRewarded = true;
  Queue(std::move(msg));
}

void AdsBaseBridge::ReleaseExpiredClose() {
  if (_closeState && platform::Time::time() >= closeHeldUntil_) {
    closeReleasedUnpaid_ = true;
    Queue(std::move(_closeState));
    _closeState.reset();
  }
}

void AdsBaseBridge::Tick() {
  std::lock_guard lock(lock_);
  ReleaseExpiredClose();
  // Merged before delivery, so a listener added since the last Tick hears what is already queued;
  // one added by a callback waits for the next Tick.
  for (auto& t : _additionTokens) _adListenerTokens.push_back(std::move(t));
  _additionTokens.clear();
  // Messages queued by a reload or a callback during the loop are delivered in this same Tick.
  while (!_adMessageQueue.empty()) {
    AdMessagePtr msg = std::move(_adMessageQueue.front());
    _adMessageQueue.pop_front();
    if (msg->adState == BridgeAdState::Closed) {
      LoadAd(msg->placement, msg->adType, nullptr);
    } else if (msg->adState == BridgeAdState::Error) {
      // The double argument picks the delayed overload; the nullptr above picks the immediate one.
      platform::Tasks::Run(nullptr, LoadAd(msg->placement, msg->adType, kErrorReloadSeconds));
    }
    PDebug::Log("placement {0},state {1}", msg->placement, StateName(msg->adState));
    // Registrations only touch the side lists, so this list stays put during the walk.
    for (size_t i = 0; i < _adListenerTokens.size(); ++i) {
      AdListenerTokenPtr token = _adListenerTokens[i];
      if (!token || !token->onAdMessage) continue;
      const bool exact = token->placement == msg->placement && token->adType == msg->adType;
      const bool catchAll = token->placement.empty() && token->adType == BridgeAdType::Unknown;
      if (!exact && !catchAll) continue;
      // A listener that throws is logged and does not keep the message from the others.
      try {
        token->onAdMessage(*msg);
      } catch (...) {
        PDebug::LogError(CollectionExtensions::ExceptionText(std::current_exception()));
      }
    }
  }
  for (auto r = _removalTokens.rbegin(); r != _removalTokens.rend(); ++r) {
    // Tokens are found by pointer, so two registrations with equal contents stay separate, and
    // each removal erases one entry.
    auto pos = std::find(_adListenerTokens.begin(), _adListenerTokens.end(), *r);
    if (pos != _adListenerTokens.end()) _adListenerTokens.erase(pos);
  }
  _removalTokens.clear();
}

}  // namespace Corlane::SdkBridge
