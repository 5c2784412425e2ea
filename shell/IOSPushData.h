#pragma once
#include <map>
#include <string>

#include "platform/engine/Component.h"
#include "shell/PushDataSetting.h"

namespace Plonq {

// Pending-reminder bookkeeping of the other phone platform. Nothing of this game calls it; when a
// scene holds one it counts pauses in the preference "Push" and keeps its maps.
class IOSPushData : public platform::Behaviour {
 public:
  static inline IOSPushData* mInstance = nullptr;
  static inline double lastTime = 0;

  std::string IOSData;
  int PushIndex = 0;
  std::string PushText;
  std::map<std::string, PushData> pushData;
  std::map<std::string, PushDataTime> pushDataTime;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void Push();
  void SetPushData(const std::string& key, const PushData& data);
  void SetPushData(const std::string& key, const PushDataTime& data);
  void RemovePushData(const std::string& key);
  bool dataBool(const std::string& key) const;
  void RemovePushDataTag(const std::string& tag);
  void ClearPushData() { pushData.clear(); }
  void SetIOSData(const std::string& data);
};

// The other platform's push component: nothing to do here.
class AndroidPush : public platform::Behaviour {
 public:
  void Start() override {}
  void Update() override {}
};

}  // namespace Plonq
