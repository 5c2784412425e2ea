#pragma once
#include <map>
#include <string>

#include "framework/core/ManagerBase.h"
#include "framework/timers/Timer.h"
#include "platform/engine/GameObject.h"

namespace Corlane::Timers {

// The named timers. Each name is one Timer component on the persistent scene object
// "Vanta.TimerManager", made on first use of the name.
class TimerManager : public ManagerBase<TimerManager> {
 public:
  static constexpr const char* DefaultTimerName = "default";
  static constexpr const char* kHostName = "Vanta.TimerManager";

  ~TimerManager() override;

  // Creates the host object in the running engine's scene.
  void Initialize() override;

  // The timer of that name, made when missing; null (and a log) when there is no host object.
  Timer* GetTimer(const std::string& timerName = DefaultTimerName);
  // Forgets the name only: its component stays and keeps stepping, and the next use of the name makes
  // a new one.
  void RemoveTime(const std::string& name);

  platform::GameObject* hostObject() const { return hostObject_.get(); }

 private:
  TimerManager();
  template <class>
  friend struct Corlane::ManagerConstructor;

  Timer* GetOrCreateTimer(const std::string& timerName);

  std::map<std::string, platform::Ref<Timer>> _timers;
  platform::Ref<platform::GameObject> hostObject_;
};

}  // namespace Corlane::Timers
