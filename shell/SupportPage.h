#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class CanvasGroup;
}

namespace Plonq {

// Base of the pages the screen hub loads on demand: a panel with its group-opacity component that
// closes with the hub's fade.
class SupportPage : public platform::Behaviour {
 public:
  // The panel's group-opacity component (the one on the page's own object unless set).
  platform::Ref<platform::CanvasGroup> cg;

  // `cg`, taken from the object on first use: a page that starts inactive has not woken yet.
  platform::CanvasGroup* Cg();
  // Closes the page with the fade and the scale; nothing for an inactive page.
  virtual void Close();
};

}  // namespace Plonq
