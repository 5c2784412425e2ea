/*
 * Tracks pause and pointer state for a node. While enabled it is registered as a pointer router,
 * and Route stores what the getters later return.
 */
#include "helpers/zell/components/controllers/Controller.h"

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"

namespace Zell::Controllers {

int Controller::GetWidth() const { return platform::Renderer::kLogicalWidth; }
int Controller::GetHeight() const { return platform::Renderer::kLogicalHeight; }

void Controller::Pause() {
  if (pause) return;
  // The flag changes before the hook runs, so OnPause already sees the paused state; the guard
  // above makes repeated calls harmless to the hook.
  pause = true;
  OnPause();
}

void Controller::Resume() {
  if (!pause) return;
  pause = false;
  OnResume();
}

void Controller::SwitchPause() {
  if (pause)
    Resume();
  else
    Pause();
}

void Controller::OnEnable() {
  Node::OnEnable();
  if (platform::Engine* e = platform::Engine::Current()) {
    e->AddPointerRouter(this);
    routed_ = true;
  }
}

void Controller::OnDisable() {
  if (routed_)
    if (platform::Engine* e = platform::Engine::Current()) e->RemovePointerRouter(this);
  routed_ = false;
  // Once unregistered, the release no longer arrives through Route, so a held pointer would
  // otherwise stay held after re-enabling.
  held_ = false;
  Node::OnDisable();
}

bool Controller::Route(const platform::PointerEvent& e) {
  mouse_ = e.position;
  // The position follows every pointer, but only pointer 0 changes the held state.
  if (e.pointerId == 0) {
    if (e.type == platform::PointerEvent::Type::Down) held_ = true;
    if (e.type == platform::PointerEvent::Type::Up) held_ = false;
  }
  return false;
}

}  // namespace Zell::Controllers
