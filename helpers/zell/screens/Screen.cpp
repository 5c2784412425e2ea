/*
 * Shows and hides a screen, storing the action before the work starts so that OnShow or OnHide can
 * run it at the end. CustomShow and CustomHide returning false means the node is created or
 * destroyed here, at once.
 */
#include "helpers/zell/screens/Screen.h"

#include <utility>

#include "helpers/zell/NodeGuard.h"

namespace Zell::Screens {

void Screen::Show(Action action) {
  if (states.create) {
    // Runs the passed action directly; a showAction still waiting for its OnShow is left
    // untouched.
    detail::RunAction(action, "screen action");
    return;
  }
  showAction = std::move(action);
  if (!CustomShow()) {
    Create(true);
    OnShow();
  }
}

void Screen::Hide(Action action) {
  if (!states.create) {
    detail::RunAction(action, "screen action");
    return;
  }
  hideAction = std::move(action);
  if (!CustomHide()) {
    Destroy(true);
    OnHide();
  }
}

void Screen::Toggle(Action action) {
  if (states.create)
    Hide(std::move(action));
  else
    Show(std::move(action));
}

void Screen::OnShow() {
  if (!showAction) return;
  Action run = std::move(showAction);
  showAction = nullptr;
  detail::RunAction(run, "screen action");
}

void Screen::OnHide() {
  if (!hideAction) return;
  // Cleared before the run, so a Hide made from inside the action can store its own.
  Action run = std::move(hideAction);
  hideAction = nullptr;
  detail::RunAction(run, "screen action");
}

}  // namespace Zell::Screens
