#include "helpers/behaviours/EventTrigger.h"

#include "platform/engine/Scene.h"

namespace Plonq {

void EventTrigger::Fire(EventTriggerType id, platform::PointerEventData& e) {
  // A callback may add entries (or destroy us): walk a copy.
  const std::vector<Entry> entries = triggers;
  platform::Ref<platform::Object> self(this);
  for (const Entry& entry : entries) {
    if (!self) return;
    if (entry.eventID == id && entry.callback)
      platform::Scene::SafeCall(this, "EventTrigger", [&] { entry.callback(e); });
  }
}

}  // namespace Plonq
