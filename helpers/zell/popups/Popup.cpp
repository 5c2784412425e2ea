/*
 * Shows and hides a popup, with states.create deciding whether a call has anything to do. A call
 * for the state already held is dropped along with its action. Otherwise the action is stored
 * first, so that a custom animation can finish later through OnShow or OnHide.
 */
#include "helpers/zell/popups/Popup.h"

#include <utility>

#include "helpers/zell/NodeGuard.h"

namespace Zell::Popups {

void Popup::Show(Action action) {
  if (states.create) return;
  showAction = std::move(action);
  if (!CustomShow()) {
    Create(true);
    OnShow();
  }
}

void Popup::Hide(Action action) {
  if (!states.create) return;
  hideAction = std::move(action);
  if (!CustomHide()) {
    Destroy(true);
    OnHide();
  }
}

void Popup::Toggle(Action action) {
  if (states.create)
    Hide(std::move(action));
  else
    Show(std::move(action));
}

void Popup::OnShow() {
  if (!showAction) return;
  // Taken out and cleared before it runs, so an action that calls Show again can store a new one
  // without losing it.
  Action run = std::move(showAction);
  showAction = nullptr;
  detail::RunAction(run, "popup action");
}

void Popup::OnHide() {
  if (!hideAction) return;
  Action run = std::move(hideAction);
  hideAction = nullptr;
  detail::RunAction(run, "popup action");
}

}  // namespace Zell::Popups
