/*
 * Answers the default bridge's support questions from the platform: application version, device id
 * and preference store. The store is looked up on each call, and its absence is logged, not fatal.
 */
#include "framework/sdk/SupportBridge.h"

#include "framework/utils/PDebug.h"
#include "platform/android/DeviceId.h"
#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/prefs/PrefsStore.h"

namespace Corlane::SdkBridge {

std::string DefaultSurpportBridge::GetAppVersionName() { return platform::Application::version(); }
std::string DefaultSurpportBridge::GetDeviceId() { return platform::DeviceId::Get(); }

std::string DefaultSurpportBridge::GetKeychainValueWithKey(const std::string& key) {
  auto* prefs = platform::Context::Get<platform::PrefsStore>();
  if (!prefs) {
    PDebug::LogError("DefaultSurpportBridge: no preference store");
    return "";
  }
  // An absent key yields the same empty string as a missing store, but without the error log.
  return prefs->GetString(key, "");
}

void DefaultSurpportBridge::SetKeychainValue(const std::string& key, const std::string& value) {
  auto* prefs = platform::Context::Get<platform::PrefsStore>();
  if (!prefs) {
    PDebug::LogError("DefaultSurpportBridge: no preference store");
    return;
  }
  prefs->SetString(key, value);
}

platform::Task<std::string> DefaultSurpportBridge::GetRemoteConfigAsync(std::string) {
  // Finishes without waiting; the empty text makes GetIntRemoteConfigAsync return its caller's
  // default.
  co_return std::string();
}

}  // namespace Corlane::SdkBridge
