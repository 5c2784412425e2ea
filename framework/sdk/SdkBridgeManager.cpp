/*
 * Forwards calls from game code to three owned bridges for ads, events and support facts.
 * Initialize fills the empty slots with defaults and subscribes to frame updates, which pump the
 * ads bridge through Tick. A call that finds its slot empty logs an error and returns a neutral
 * result instead of failing. Remote integers take a longer path: the text is awaited, then parsed
 * strictly, with the caller's default standing in for anything unreadable.
 */
#include "framework/sdk/SdkBridgeManager.h"

#include <cctype>
#include <charconv>

#include "framework/sdk/DefaultAdsBridge.h"
#include "framework/utils/PDebug.h"
#include "platform/engine/Log.h"
#include "platform/reactive/Observable.h"

namespace Corlane::SdkBridge {

SdkBridgeManager::SdkBridgeManager() = default;
// The frame callback holds a plain pointer to this manager, so the subscription ends before the
// bridges are destroyed.
SdkBridgeManager::~SdkBridgeManager() { frames_.Dispose(); }

void SdkBridgeManager::Initialize() {
  // Only empty slots are filled, so a bridge set before Initialize is kept.
  if (!_adsBridge) _adsBridge = std::make_unique<DefaultAdsBridge>();
  if (!_supportBridge) _supportBridge = std::make_unique<DefaultSurpportBridge>();
  if (!_eventBridge) _eventBridge = std::make_unique<DefaultEventBridge>();
  frames_ = platform::Observable::EveryUpdate().Subscribe([this](int64_t frame) { Tick(frame); });
}

void SdkBridgeManager::Tick(int64_t) {
  if (_adsBridge) _adsBridge->Tick();
}

void SdkBridgeManager::SetAdsBridge(std::unique_ptr<IAdsBridge> adsBridge) {
  if (!adsBridge) {
    PDebug::LogError("SdkBridgeManager.SetAdsBridge: an ads bridge is needed; keeping the current one");
    return;
  }
  // The previous bridge is destroyed here, so pointers obtained from adsBridge() become invalid.
  // The manager moves no listeners across; they must be registered again on the new bridge.
  _adsBridge = std::move(adsBridge);
}
void SdkBridgeManager::SetEventBridge(std::unique_ptr<IEventBridge> eventBridge) {
  // Null is accepted, unlike for ads: it empties the slot, and each later LogEvent logs an error
  // and drops its event.
  _eventBridge = std::move(eventBridge);
}
void SdkBridgeManager::SetSupportBridge(std::unique_ptr<ISupportBridge> supportBridge) {
  _supportBridge = std::move(supportBridge);
}

// Returns early from the calling method when the bridge is null. The trailing argument is the
// value returned: "IsReady" passes false and so gets "return false", while void methods leave it
// out and get a bare "return".
#define PLONQ_NEEDS(bridge, what, ...)                                                \
  if (!bridge) {                                                                      \
    PDebug::LogError(std::string("SdkBridgeManager.") + what + ": no bridge is set"); \
    return __VA_ARGS__;                                                               \
  }

void SdkBridgeManager::LoadAd(const std::string& placement, BridgeAdType adType, const AdSettings* settings) {
  PLONQ_NEEDS(_adsBridge, "LoadAd")
  _adsBridge->LoadAd(placement, adType, settings);
}
bool SdkBridgeManager::IsReady(const std::string& placement, BridgeAdType adType) {
  PLONQ_NEEDS(_adsBridge, "IsReady", false)
  return _adsBridge->IsReady(placement, adType);
}
void SdkBridgeManager::ShowAd(const std::string& placement, BridgeAdType adType, const AdSettings* settings) {
  PLONQ_NEEDS(_adsBridge, "ShowAd")
  _adsBridge->ShowAd(placement, adType, settings);
}
void SdkBridgeManager::CloseAd(const std::string& placement, BridgeAdType adType) {
  PLONQ_NEEDS(_adsBridge, "CloseAd")
  _adsBridge->CloseAd(placement, adType);
}
AdListenerTokenPtr SdkBridgeManager::RegisterAdState(const std::string& placement, BridgeAdType adType,
                                                     AdMessageCallback onAdMessage) {
  PLONQ_NEEDS(_adsBridge, "RegisterAdState", nullptr)
  return _adsBridge->RegisterAdState(placement, adType, std::move(onAdMessage));
}
void SdkBridgeManager::UnRegisterAdState(const AdListenerTokenPtr& listenner) {
  PLONQ_NEEDS(_adsBridge, "UnRegisterAdState")
  _adsBridge->UnRegisterAdState(listenner);
}
void SdkBridgeManager::LogEvent(const std::string& key, const EventParams& obj, EventPlatform eventPlatform) {
  PLONQ_NEEDS(_eventBridge, "LogEvent")
  _eventBridge->LogEvent(key, obj, eventPlatform);
}
std::string SdkBridgeManager::GetCountryCode() {
  PLONQ_NEEDS(_supportBridge, "GetCountryCode", "")
  return _supportBridge->GetCountryCode();
}
std::string SdkBridgeManager::GetChannel() {
  PLONQ_NEEDS(_supportBridge, "GetChannel", "")
  return _supportBridge->GetChannel();
}
std::string SdkBridgeManager::GetSystemVersion() {
  PLONQ_NEEDS(_supportBridge, "GetSystemVersion", "")
  return _supportBridge->GetSystemVersion();
}
std::string SdkBridgeManager::GetAppVersionName() {
  PLONQ_NEEDS(_supportBridge, "GetAppVersionName", "")
  return _supportBridge->GetAppVersionName();
}
std::string SdkBridgeManager::GetDeviceId() {
  PLONQ_NEEDS(_supportBridge, "GetDeviceId", "")
  return _supportBridge->GetDeviceId();
}
std::string SdkBridgeManager::GetKeychainValueWithKey(const std::string& key) {
  PLONQ_NEEDS(_supportBridge, "GetKeychainValueWithKey", "")
  return _supportBridge->GetKeychainValueWithKey(key);
}
void SdkBridgeManager::SetKeychainValue(const std::string& key, const std::string& value) {
  PLONQ_NEEDS(_supportBridge, "SetKeychainValue")
  _supportBridge->SetKeychainValue(key, value);
}
void SdkBridgeManager::Rate() {
  PLONQ_NEEDS(_supportBridge, "Rate")
  _supportBridge->Rate();
}
#undef PLONQ_NEEDS

platform::Task<std::string> SdkBridgeManager::GetRemoteConfigAsync(std::string key) {
  // Written out by hand because a coroutine must leave with co_return, which the macro does not
  // use.
  if (!_supportBridge) {
    PDebug::LogError("SdkBridgeManager.GetRemoteConfigAsync: no bridge is set");
    co_return std::string();
  }
  // The key is a by-value parameter, so it lives in the coroutine frame and can be moved on
  // without depending on the caller's string.
  co_return co_await _supportBridge->GetRemoteConfigAsync(std::move(key));
}

platform::Task<int32_t> SdkBridgeManager::GetIntRemoteConfigAsync(std::string key, int32_t defaultValue) {
  // The key is copied, not moved, because ReadIntConfig still needs it for the log line after the
  // wait.
  std::string value = co_await GetRemoteConfigAsync(key);
  co_return ReadIntConfig(key, value, defaultValue);
}

// Narrows the text to [begin, end) without its outer blanks, then requires the whole rest to be
// one number. For " +42 " the range is 1 to 4, the plus is skipped and 42 is returned.
int32_t SdkBridgeManager::ParseInt(const std::string& text, int32_t defaultValue) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  // Empty or blank text ends here, including the empty string that GetRemoteConfigAsync gives when
  // no bridge is set.
  if (begin == end) return defaultValue;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  // from_chars reads a minus but rejects a plus, so one plus is skipped by hand. A second sign
  // must be refused here, or "+-5" would be read as -5.
  if (*first == '+') {
    ++first;
    if (first == last || *first == '-' || *first == '+') return defaultValue;
  }
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value, 10);
  // The error code catches text without digits and values out of range, such as "2147483648". The
  // pointer check catches trailing characters: "12a" stops at the "a" and gives the default.
  if (ec != std::errc() || ptr != last) return defaultValue;
  return value;
}

int32_t SdkBridgeManager::ReadIntConfig(const std::string& key, const std::string& value,
                                        int32_t defaultValue) {
  const int32_t number = ParseInt(value, defaultValue);
  // Logs the text as received, not the number returned, so a fall back to the default shows only
  // through the unreadable text.
  platform::Log::Info("Get remote config key = " + key + ", value = " + value);
  return number;
}

}  // namespace Corlane::SdkBridge
