/*
 * Removes its object after a delay. Start launches a routine that waits and then runs DestroyStep,
 * which ends the transform's tweens, places the optional effect at the object's position and
 * destroys the object last.
 */
#include "helpers/behaviours/M_AutoDestroy.h"

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/tween/Tweens.h"

namespace Plonq {

void M_AutoDestroy::Start() {
  m_Transform = &transform();
  // A delay of zero still goes through the routine; only a negative one starts no timer.
  if (destroyTime >= 0) StartRoutine(DestroyAfter(destroyTime));
}

platform::Routine M_AutoDestroy::DestroyAfter(float seconds) {
  co_await platform::WaitForSeconds{seconds};
  DestroyStep();
}

void M_AutoDestroy::DestroyStep() {
  platform::Scene& scene = gameObject().scene();
  if (m_Transform) platform::Tweens::Kill(*m_Transform, false);
  if (!destroyFx.empty()) {
    if (platform::GameObject* fx = scene.Instantiate(destroyFx)) {
      fx->transform().setPosition(transform().position());
      // The copy keeps its own timer, but never leaves a further copy.
      auto* again = fx->AddComponent<M_AutoDestroy>();
      again->destroyTime = 1;
      lastFx = fx;
    } else {
      platform::Log::Warning("M_AutoDestroy: no template named " + destroyFx);
    }
  }
  scene.Destroy(&gameObject());
}

}  // namespace Plonq
