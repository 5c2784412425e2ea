#pragma once
#include "framework/sdk/AdsBaseBridge.h"

namespace Corlane::SdkBridge {

// Stands in when no ad SDK is set: every load and show succeeds at once and reports the states a real
// SDK would. Native ads are never ready.
class DefaultAdsBridge : public AdsBaseBridge {
 public:
  bool IsInitialized() const override { return true; }

 protected:
  void LoadRewardedVideo(const std::string& placement, const AdSettings* settings = nullptr) override;
  bool IsRewardedVideoReady(const std::string&) override { return true; }
  void ShowRewardedVideo(const std::string& placement, const AdSettings* settings = nullptr) override;
  void LoadInterstitial(const std::string& placement, const AdSettings* settings = nullptr) override;
  bool IsInterstitialReady(const std::string&) override { return true; }
  void ShowInterstitial(const std::string& placement, const AdSettings* settings = nullptr) override;
  void ShowBanner(const std::string& placement, const AdSettings* settings = nullptr) override;
  void RemoveBanner(const std::string& placement) override;
  void LoadNative(const std::string& placement, const AdSettings* settings = nullptr) override;
  bool IsNativeReady(const std::string&) override { return false; }
  void ShowNative(const std::string& placement, const AdSettings* settings = nullptr) override;
  void RemoveNative(const std::string& placement) override;

 private:
  void Report(BridgeAdType type, std::initializer_list<BridgeAdState> states, const std::string& placement);
};

}  // namespace Corlane::SdkBridge
