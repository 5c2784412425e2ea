/*
 * Keeps two keyed maps of reminders and, each time the application pauses, steps a stored counter
 * round from 1 to 4. The maps are plain bookkeeping: entries are added, looked up and removed by
 * key or tag.
 */
#include "shell/IOSPushData.h"

#include <cmath>

#include "framework/core/Vanta.h"
#include "platform/engine/Context.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PrefsStore.h"
#include "shell/M_SDK.h"

namespace Plonq {

using platform::Log;

void IOSPushData::Awake() {
  // The first component to wake keeps the shared pointer; OnDestroy clears it only for that owner,
  // so destroying a duplicate leaves it valid.
  if (!mInstance) mInstance = this;
  IOSData.clear();
}

void IOSPushData::OnDestroy() {
  if (mInstance == this) mInstance = nullptr;
}

void IOSPushData::OnApplicationPause(bool paused) {
  if (!paused) return;
  Push();
  lastTime = std::nearbyint(platform::Time::Now());  // halves to even under the default rounding
}

void IOSPushData::Push() {
  auto* store = platform::Context::Get<platform::PrefsStore>();
  if (!store) return;
  int next = store->GetInt("Push", 0) + 1;
  // A stored 4 becomes 5 and wraps to 1; a stored -3 becomes -2 and also restarts at 1.
  if (next > 4 || next < 1) next = 1;
  store->SetInt("Push", next);
  store->Save();
  PushIndex = next;
  PushText = "推送信息";
}

void IOSPushData::SetPushData(const std::string& key, const PushData& data) {
  // Data without the flag is logged but not kept. For a key already present the first entry stays,
  // so replacing it takes RemovePushData first.
  if (!data.appPusePush)
    Log::Info("push: today at " + std::to_string(data.time) + ":00");
  else if (!pushData.contains(key))
    pushData.emplace(key, data);
  M_SDK::TaEventLog("PushSend");
}

void IOSPushData::SetPushData(const std::string& key, const PushDataTime& data) {
  if (data.appPusePush && !pushDataTime.contains(key)) pushDataTime.emplace(key, data);
}

void IOSPushData::RemovePushData(const std::string& key) {
  pushData.erase(key);
  pushDataTime.erase(key);
}

bool IOSPushData::dataBool(const std::string& key) const {
  return pushData.contains(key) || pushDataTime.contains(key);
}

void IOSPushData::RemovePushDataTag(const std::string& tag) {
  std::erase_if(pushData, [&](const auto& e) { return e.second.tag == tag; });
  std::erase_if(pushDataTime, [&](const auto& e) { return e.second.tag == tag; });
}

void IOSPushData::SetIOSData(const std::string& data) {
  IOSData = data;
  Log::Info("push: IOSData " + data);
  platform::Ref<IOSPushData> self(this);
  Corlane::Vanta::Delay(this, 15.0f, [self] {
    if (self && !self->IOSData.empty()) Log::Info("push: IOSData still set");
  });
}

}  // namespace Plonq
