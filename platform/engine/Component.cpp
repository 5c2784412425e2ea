/*
 * Turns changes of the enabled flag into lifecycle calls, and hands routines to the scene's
 * scheduler with the behaviour as their host.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/LayoutMarks.h"
#include "platform/engine/Scene.h"

namespace platform {

Transform& Component::transform() const { return go_->transform(); }

void Behaviour::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  GameObject& go = gameObject();
  LayoutMarks::Mark(go);
  // The flag is already stored here, so a change made before waking or on an inactive object is
  // recorded without running a hook now.
  if (!awoken_ || destroyRequested() || !go.activeInHierarchy()) return;
  // Checking onEnableCalled_ keeps the hooks paired, so neither runs twice in a row.
  if (on && !onEnableCalled_) go.scene().EnableBehaviour(this);
  if (!on && onEnableCalled_) go.scene().DisableBehaviour(this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !destroyRequested() && gameObject().activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (destroyRequested() || !gameObject().activeInHierarchy()) return {};  // an inactive host runs nothing
  return gameObject().scene().routines().Start(std::move(routine), Ref<Object>(this));
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
  if (handle) gameObject().scene().routines().Stop(handle);
  handle = {};
}

void Behaviour::StopAllRoutines() { gameObject().scene().routines().StopAllOf(this); }

}  // namespace platform
