/*
 * Defines what the manager asks of a support SDK, namely device and app facts, a key store, rating
 * and remote configuration, together with a default that works without one.
 */
#pragma once
#include <string>

#include "platform/tasks/Task.h"

namespace Corlane::SdkBridge {

class ISupportBridge {
 public:
  // The manager owns the bridge through a pointer to this interface, so deleting it needs a
  // virtual destructor.
  virtual ~ISupportBridge() = default;
  virtual bool IsInitialized() const = 0;
  virtual std::string GetCountryCode() = 0;
  virtual std::string GetChannel() = 0;
  virtual std::string GetSystemVersion() = 0;
  virtual std::string GetAppVersionName() = 0;
  virtual std::string GetDeviceId() = 0;
  virtual std::string GetKeychainValueWithKey(const std::string& key) = 0;
  virtual void Rate() = 0;
  virtual void SetKeychainValue(const std::string& key, const std::string& value) = 0;
  // The key is passed by value so that a coroutine implementation keeps its own copy across
  // suspensions.
  virtual platform::Task<std::string> GetRemoteConfigAsync(std::string key) = 0;
};

// Answers without any SDK: fixed country and channel, the platform's facts, the preference store as
// the key store and no remote configuration.
class DefaultSurpportBridge : public ISupportBridge {
 public:
  static constexpr const char* kEngineVersion = "plonq-platform 1.0";

  // There is nothing to start up, so the manager's IsSupportInitialized is true once this bridge
  // is in place.
  bool IsInitialized() const override { return true; }
  std::string GetCountryCode() override { return "US"; }
  std::string GetChannel() override { return "organic"; }
  std::string GetSystemVersion() override { return kEngineVersion; }
  std::string GetAppVersionName() override;
  std::string GetDeviceId() override;
  std::string GetKeychainValueWithKey(const std::string& key) override;
  // Does nothing and logs nothing, so a caller cannot tell that no rating prompt appeared.
  void Rate() override {}
  void SetKeychainValue(const std::string& key, const std::string& value) override;
  platform::Task<std::string> GetRemoteConfigAsync(std::string key) override;
};

}  // namespace Corlane::SdkBridge
