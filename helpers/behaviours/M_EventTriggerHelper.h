#pragma once
#include <functional>

#include "helpers/behaviours/EventTrigger.h"
#include "platform/engine/GameObject.h"

namespace Plonq {

class M_EventTriggerHelper {
 public:
  // Appends an entry for `eventID` to the object's trigger (added when it has
  // none); nothing is replaced, so the same call twice runs the action twice.
  static void AddTriggersListener(platform::GameObject* obj, EventTriggerType eventID,
                                  std::function<void(platform::PointerEventData&)> action);
};

}  // namespace Plonq
