#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class GameObject;
}

namespace Plonq {

class EventTriggerListener;

// The board's touch area: a press drops a ball every 0.333 s while held and one more on release.
class EventTest : public platform::Behaviour {
 public:
  static constexpr float kRepeatSeconds = 0.333f;

  bool isUp = true;
  float timer = 0;
  // A held press dragged beside the field still drops inside it, this far from its edges.
  float dropInset = 0.24f;

  void OnClickDown(platform::GameObject* go);
  void OnClickUp(platform::GameObject* go);

  void Start() override;

 private:
  platform::Routine grow();
  // One repeat at a time: a new press stops the one before.
  platform::RoutineHandle growHandle_{};
};

}  // namespace Plonq
