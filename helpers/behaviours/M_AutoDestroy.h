#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace Plonq {

// Destroys its object `destroyTime` seconds of game time after the scene
// starts it (never when negative), leaving a copy of `destroyFx` behind that
// goes one second later.
class M_AutoDestroy : public platform::Behaviour {
 public:
  platform::Transform* m_Transform = nullptr;
  float destroyTime = 0;
  // A scene template's name; empty for none.
  std::string destroyFx;

  void Awake() override { SkipFrameCalls(); }
  void Start() override;

  // Made copies of `destroyFx` (the last one), for whoever wants to follow it.
  platform::Ref<platform::GameObject> lastFx;

 private:
  platform::Routine DestroyAfter(float seconds);
  void DestroyStep();
};

}  // namespace Plonq
