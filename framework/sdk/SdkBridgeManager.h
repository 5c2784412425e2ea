#pragma once
#include <memory>
#include <string>

#include "framework/core/ManagerBase.h"
#include "framework/sdk/EventBridge.h"
#include "framework/sdk/IAdsBridge.h"
#include "framework/sdk/SupportBridge.h"
#include "platform/reactive/Subscription.h"

namespace Corlane::SdkBridge {

// Stands between game code and the outside SDKs through three exchangeable bridges (ads, events,
// support facts), with defaults that need no SDK. The ads bridge is pumped once a frame.
class SdkBridgeManager : public ManagerBase<SdkBridgeManager> {
 public:
  ~SdkBridgeManager() override;
  void Initialize() override;

  // A null ads bridge is refused (the pump needs one every frame); the old bridge goes with its queue.
  void SetAdsBridge(std::unique_ptr<IAdsBridge> adsBridge);
  void SetEventBridge(std::unique_ptr<IEventBridge> eventBridge);
  void SetSupportBridge(std::unique_ptr<ISupportBridge> supportBridge);
  IAdsBridge* adsBridge() const { return _adsBridge.get(); }

  bool IsAdsInitialized() const { return _adsBridge && _adsBridge->IsInitialized(); }
  bool IsEventInitialized() const { return _eventBridge && _eventBridge->IsInitialized(); }
  bool IsSupportInitialized() const { return _supportBridge && _supportBridge->IsInitialized(); }

  void LoadAd(const std::string& placement, BridgeAdType adType, const AdSettings* settings = nullptr);
  bool IsReady(const std::string& placement, BridgeAdType adType);
  void ShowAd(const std::string& placement, BridgeAdType adType, const AdSettings* settings = nullptr);
  void CloseAd(const std::string& placement, BridgeAdType adType = BridgeAdType::Banner);
  AdListenerTokenPtr RegisterAdState(const std::string& placement, BridgeAdType adType,
                                     AdMessageCallback onAdMessage);
  void UnRegisterAdState(const AdListenerTokenPtr& listenner);

  void LogEvent(const std::string& key, const EventParams& obj = std::nullopt,
                EventPlatform eventPlatform = EventPlatform::All);

  std::string GetCountryCode();
  std::string GetChannel();
  std::string GetSystemVersion();
  std::string GetAppVersionName();
  std::string GetDeviceId();
  std::string GetKeychainValueWithKey(const std::string& key);
  void SetKeychainValue(const std::string& key, const std::string& value);
  void Rate();
  platform::Task<std::string> GetRemoteConfigAsync(std::string key);
  platform::Task<int32_t> GetIntRemoteConfigAsync(std::string key, int32_t defaultValue = 0);

  // A 32-bit decimal integer with optional blanks around it and an optional sign; else the default.
  static int32_t ParseInt(const std::string& text, int32_t defaultValue);
  // The log line and the parse of a remote value.
  static int32_t ReadIntConfig(const std::string& key, const std::string& value, int32_t defaultValue);

  void Tick(int64_t frame);

 private:
  SdkBridgeManager();
  template <class>
  friend struct Corlane::ManagerConstructor;

  std::unique_ptr<IAdsBridge> _adsBridge;
  std::unique_ptr<IEventBridge> _eventBridge;
  std::unique_ptr<ISupportBridge> _supportBridge;
  platform::Subscription frames_;
};

}  // namespace Corlane::SdkBridge
