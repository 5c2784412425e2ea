#pragma once
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/sdk/IAdsBridge.h"
#include "platform/tasks/Task.h"

namespace Corlane::SdkBridge {

// The neutral front for an ad SDK. A concrete bridge supplies the per-kind operations and reports
// every SDK event through EnqueueAdState; the base queues the messages, puts a rewarded video's reward
// before its close (a close waits up to 3 s of game time for it), reloads an ad after it closes (at
// once) or fails (after 10 s), and hands the messages to the matching listeners in Tick, under one
// re-entrant lock. An SDK that reports on another thread only needs EnqueueAdState, which takes it.
class AdsBaseBridge : public IAdsBridge {
 public:
  static constexpr double kRewardWaitSeconds = 3;
  static constexpr double kErrorReloadSeconds = 10;

  ~AdsBaseBridge() override;

  bool IsReady(const std::string& placement, BridgeAdType adType) override;
  void LoadAd(const std::string& placement, BridgeAdType adType,
              const AdSettings* settings = nullptr) override;
  // Waits that long on game time, then loads (nothing when the bridge has gone by then).
  platform::Task<void> LoadAd(std::string placement, BridgeAdType adType, double delaySeconds);
  void ShowAd(const std::string& placement, BridgeAdType adType,
              const AdSettings* settings = nullptr) override;
  void CloseAd(const std::string& placement, BridgeAdType adType = BridgeAdType::Banner) override;
  AdListenerTokenPtr RegisterAdState(const std::string& placement, BridgeAdType adType,
                                     AdMessageCallback onAdMessage) override;
  void UnRegisterAdState(const AdListenerTokenPtr& token) override;
  void Tick() override;

  // For checks and tools.
  size_t queuedCount() const { return _adMessageQueue.size(); }
  bool holdingClose() const { return static_cast<bool>(_closeState); }

 protected:
  virtual void LoadRewardedVideo(const std::string& placement, const AdSettings* settings = nullptr) = 0;
  virtual bool IsRewardedVideoReady(const std::string& placement) = 0;
  virtual void ShowRewardedVideo(const std::string& placement, const AdSettings* settings = nullptr) = 0;
  virtual void LoadInterstitial(const std::string& placement, const AdSettings* settings = nullptr) = 0;
  virtual bool IsInterstitialReady(const std::string& placement) = 0;
  virtual void ShowInterstitial(const std::string& placement, const AdSettings* settings = nullptr) = 0;
  virtual void ShowBanner(const std::string& placement, const AdSettings* settings = nullptr) = 0;
  virtual void RemoveBanner(const std::string& placement) = 0;
  virtual void LoadNative(const std::string& placement, const AdSettings* settings = nullptr) = 0;
  virtual bool IsNativeReady(const std::string& placement) = 0;
  virtual void ShowNative(const std::string& placement, const AdSettings* settings = nullptr) = 0;
  virtual void RemoveNative(const std::string& placement) = 0;

  // The one way a concrete bridge reports a state.
  void EnqueueAdState(AdsStateMessage message);

 private:
  void Queue(AdMessagePtr message) { _adMessageQueue.push_back(std::move(message)); }
  void ReleaseExpiredClose();

  std::recursive_mutex lock_;
  std::deque<AdMessagePtr> _adMessageQueue;
  std::vector<AdListenerTokenPtr> _adListenerTokens;
  std::vector<AdListenerTokenPtr> _additionTokens;
  std::vector<AdListenerTokenPtr> _removalTokens;
  AdMessagePtr _closeState;
  double closeHeldUntil_ = 0;  // game time
  bool _isRewarded = false;
  // A close went out without its reward; the reward that still comes pays and does not mark the next video.
  bool closeReleasedUnpaid_ = false;
  // Delayed loads check it, so they never touch a bridge that was replaced meanwhile.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Corlane::SdkBridge
