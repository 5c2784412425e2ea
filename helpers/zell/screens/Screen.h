#pragma once
#include <functional>

#include "helpers/zell/Node.h"

namespace Zell::Screens {

// A node shown and hidden with an optional action to run once it is shown
// or hidden. Unlike a popup, asking a screen for the state it is already in
// runs the action at once.
class Screen : public Node {
 public:
  using Action = std::function<void()>;

  Action showAction;
  Action hideAction;

  void Show(Action action = nullptr);
  void Hide(Action action = nullptr);
  // Hide when created, else Show.
  void Toggle(Action action = nullptr);

  // Return true to take the showing over: create the node, animate it and
  // call OnShow() once it is shown.
  virtual bool CustomShow() { return false; }
  // Return true to take the hiding over: animate it, then call OnHide() and
  // the node's full Destroy.
  virtual bool CustomHide() { return false; }
  // Run the stored action once, then forget it.
  virtual void OnShow();
  virtual void OnHide();
};

}  // namespace Zell::Screens
