/*
 * Passes audio, SDK and page calls on to the matching manager, which is looked up again on each
 * call so that no pointer is kept between calls. If the lookup gives null, Missing is called with
 * the manager and operation names, and the caller gets a neutral result: nothing, false, null or
 * an empty string. The remote config calls are coroutines and deliver their result through a task.
 */
#include "framework/core/Vanta.h"

namespace Corlane {

// Returning the void call ends the method, so Missing is reached only when there is no manager;
// the other audio calls work the same way.
void Vanta::PlayMusic(const std::string& path, bool loop) {
  if (auto* mgr = AudioMgr()) return mgr->PlayMusic(path, loop);
  Missing("AudioManager", "PlayMusic");
}
void Vanta::StopMusic() {
  if (auto* mgr = AudioMgr()) return mgr->StopMusic();
  Missing("AudioManager", "StopMusic");
}
void Vanta::PlayAmbience(const std::string& path) {
  if (auto* mgr = AudioMgr()) return mgr->PlayAmbience(path);
  Missing("AudioManager", "PlayAmbience");
}
void Vanta::PlaySound(const std::string& path) {
  if (auto* mgr = AudioMgr()) return mgr->PlaySound(path);
  Missing("AudioManager", "PlaySound");
}

// Leaves mgr declared for the lines after it. The value after the operation name must convert to
// the method's return type; void methods pass none.
#define PLONQ_SDK(op, ...)           \
  auto* mgr = SdkMgr();              \
  if (!mgr) {                        \
    Missing("SdkBridgeManager", op); \
    return __VA_ARGS__;              \
  }

// The settings pointer goes through as it is, null included; nothing here copies or frees what it
// points to.
void Vanta::LoadAd(const std::string& placement, SdkBridge::BridgeAdType adType,
                   const SdkBridge::AdSettings* settings) {
  PLONQ_SDK("LoadAd")
  mgr->LoadAd(placement, adType, settings);
}
// False means either that the ad is not ready or that there is no manager; the Missing report
// tells the two apart.
bool Vanta::IsAdReady(const std::string& placement, SdkBridge::BridgeAdType adType) {
  PLONQ_SDK("IsAdReady", false)
  return mgr->IsReady(placement, adType);
}
void Vanta::ShowAd(const std::string& placement, SdkBridge::BridgeAdType adType,
                   const SdkBridge::AdSettings* settings) {
  PLONQ_SDK("ShowAd")
  mgr->ShowAd(placement, adType, settings);
}
void Vanta::CloseAd(const std::string& placement, SdkBridge::BridgeAdType adType) {
  PLONQ_SDK("CloseAd")
  mgr->CloseAd(placement, adType);
}
// The returned token is what UnRegisterAdState takes later; it is null when there is no manager.
SdkBridge::AdListenerTokenPtr Vanta::RegisterAdState(const std::string& placement,
                                                     SdkBridge::BridgeAdType adType,
                                                     SdkBridge::AdMessageCallback onAdMessage) {
  PLONQ_SDK("RegisterAdState", nullptr)
  return mgr->RegisterAdState(placement, adType, std::move(onAdMessage));
}
// Has no manager check of its own, so a missing manager is reported under the name
// RegisterAdState.
SdkBridge::AdListenerTokenPtr Vanta::RegesterAdState(SdkBridge::AdMessageCallback onAdMessage) {
  return RegisterAdState("", SdkBridge::BridgeAdType::Unknown, std::move(onAdMessage));
}
void Vanta::UnRegisterAdState(const SdkBridge::AdListenerTokenPtr& listenner) {
  PLONQ_SDK("UnRegisterAdState")
  mgr->UnRegisterAdState(listenner);
}
void Vanta::LogEvent(const std::string& key, const SdkBridge::EventParams& obj,
                     SdkBridge::EventPlatform eventPlatform) {
  PLONQ_SDK("LogEvent")
  mgr->LogEvent(key, obj, eventPlatform);
}
std::string Vanta::GetCountryCode() {
  PLONQ_SDK("GetCountryCode", "")
  return mgr->GetCountryCode();
}
std::string Vanta::GetChannel() {
  PLONQ_SDK("GetChannel", "")
  return mgr->GetChannel();
}
std::string Vanta::GetSystemVersion() {
  PLONQ_SDK("GetSystemVersion", "")
  return mgr->GetSystemVersion();
}
std::string Vanta::GetAppVersionName() {
  PLONQ_SDK("GetAppVersionName", "")
  return mgr->GetAppVersionName();
}
std::string Vanta::GetDeviceId() {
  PLONQ_SDK("GetDeviceId", "")
  return mgr->GetDeviceId();
}
// An empty result can also mean that there is no manager, so it does not prove that the key is
// unset.
std::string Vanta::GetKeychainValueWithKey(const std::string& key) {
  PLONQ_SDK("GetKeychainValueWithKey", "")
  return mgr->GetKeychainValueWithKey(key);
}
void Vanta::SetKeychainValue(const std::string& key, const std::string& value) {
  PLONQ_SDK("SetKeychainValue")
  mgr->SetKeychainValue(key, value);
}
void Vanta::Rate() {
  PLONQ_SDK("Rate")
  mgr->Rate();
}
#undef PLONQ_SDK

// The check is written out because a coroutine may not contain the plain return that PLONQ_SDK
// expands to.
platform::Task<std::string> Vanta::GetRemoteConfigAsync(std::string key) {
  auto* mgr = SdkMgr();
  if (!mgr) {
    Missing("SdkBridgeManager", "GetRemoteConfigAsync");
    co_return std::string();
  }
  co_return co_await mgr->GetRemoteConfigAsync(std::move(key));
}

// The key is copied into the first call, not moved, because ReadIntConfig needs it after the
// await.
platform::Task<int32_t> Vanta::GetIntRemoteConfigAsync(std::string key, int32_t defaultValue) {
  std::string value = co_await GetRemoteConfigAsync(key);
  co_return SdkBridge::SdkBridgeManager::ReadIntConfig(key, value, defaultValue);
}

platform::Camera* Vanta::UICamera() {
  auto* mgr = PageMgr();
  if (!mgr) {
    Missing("PageManager", "UICamera");
    return nullptr;
  }
  return mgr->UICamera();
}

void Vanta::OpenPageAsyncForget(std::string pagePath, PageObjects objects) {
  auto* mgr = PageMgr();
  if (!mgr) {
    Missing("PageManager", "OpenPageAsyncForget");
    return;
  }
  mgr->OpenPageAsyncForget(std::move(pagePath), std::move(objects));
}

void Vanta::OpenChildPageAsyncForget(std::string pagePath, platform::Transform* pageParent,
                                     PageObjects objects) {
  auto* mgr = PageMgr();
  if (!mgr) {
    Missing("PageManager", "OpenChildPageAsyncForget");
    return;
  }
  // The manager's method is spelled OpeChildPageAsyncForget, and the call has to match that name.
  mgr->OpeChildPageAsyncForget(std::move(pagePath), pageParent, std::move(objects));
}

Page::PageBase* Vanta::FindPage(const std::string& name) {
  auto* mgr = PageMgr();
  if (!mgr) {
    Missing("PageManager", "FindPage");
    return nullptr;
  }
  return mgr->FindPage(name);
}

platform::Canvas* Vanta::GetCanvas(Page::E_PageLayer uiLayer) {
  auto* mgr = PageMgr();
  if (!mgr) {
    Missing("PageManager", "GetCanvas");
    return nullptr;
  }
  return mgr->GetCanvas(uiLayer);
}

}  // namespace Corlane
