#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace Plonq {

// A stand-alone test object: when its scene starts it sets the scratch cards up with its own two
// transforms, as the cash switch does, and shows the entry.
class ScratchersDemo : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> transBtnEnter;
  platform::Ref<platform::GameObject> uiRoot;

  void Start() override;
};

}  // namespace Plonq
