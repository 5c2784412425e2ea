/*
 * Sets the contract between game code and an ad SDK, with ads addressed by placement and type, and
 * state changes delivered to registered listeners from a queue that Tick empties.
 */
#pragma once
#include "framework/sdk/BridgeTypes.h"

namespace Corlane::SdkBridge {

class IAdsBridge {
 public:
  virtual ~IAdsBridge() = default;
  virtual bool IsInitialized() const = 0;
  virtual bool IsReady(const std::string& placement, BridgeAdType adType) = 0;
  virtual void LoadAd(const std::string& placement, BridgeAdType adType,
                      const AdSettings* settings = nullptr) = 0;
  virtual void ShowAd(const std::string& placement, BridgeAdType adType,
                      const AdSettings* settings = nullptr) = 0;
  virtual void CloseAd(const std::string& placement, BridgeAdType adType = BridgeAdType::Banner) = 0;
  virtual AdListenerTokenPtr RegisterAdState(const std::string& placement, BridgeAdType adType,
                                             AdMessageCallback onAdMessage) = 0;
  // Takes the token from RegisterAdState. The manager returns a null token while it has no bridge,
  // so null can arrive here later.
  virtual void UnRegisterAdState(const AdListenerTokenPtr& token) = 0;
  // Hands the queued messages to the listeners; pumped once a frame.
  virtual void Tick() = 0;
};

}  // namespace Corlane::SdkBridge
