#include "framework/timers/TimerManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Corlane::Timers {

TimerManager::TimerManager() = default;
TimerManager::~TimerManager() {
  // The timers go with the manager, so a later start-up in the same scene does not find two hosts.
  if (platform::GameObject* host = hostObject_.get()) host->scene().Destroy(host);
}

void TimerManager::Initialize() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) {
    platform::Log::Error(
        "timers: no engine is running, so there is no Vanta.TimerManager object; named timers are off");
    return;
  }
  // The scene is never replaced, so the object lives for the whole run.
  hostObject_ = engine->scene().CreateObject(kHostName);
}

Timer* TimerManager::GetTimer(const std::string& timerName) { return GetOrCreateTimer(timerName); }

Timer* TimerManager::GetOrCreateTimer(const std::string& timerName) {
  auto it = _timers.find(timerName);
  if (it != _timers.end()) {
    if (Timer* t = it->second.get()) return t;
    _timers.erase(it);
  }
  platform::GameObject* host = hostObject_.get();
  if (!host) {
    platform::Log::Error("timers: the Vanta.TimerManager object is gone; timer \"" + timerName +
                         "\" is unavailable");
    return nullptr;
  }
  Timer* timer = host->AddComponent<Timer>(timerName);
  _timers[timerName] = platform::Ref<Timer>(timer);
  return timer;
}

void TimerManager::RemoveTime(const std::string& name) { _timers.erase(name); }

}  // namespace Corlane::Timers
