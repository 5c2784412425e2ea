#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class CanvasGroup;
}

namespace Plonq {

// Base of the reward dialogs the screen hub opens: a panel with its group-opacity component.
class RewardDialog : public platform::Behaviour {
 public:
  // The panel's group-opacity component (the one on the dialog's own object unless set).
  platform::Ref<platform::CanvasGroup> cg;

  // `cg`, taken from the object on first use: a dialog that starts inactive has not woken yet.
  platform::CanvasGroup* Cg();
  bool IsActive() const;

 protected:
  // Closes with the screen hub's fade when the dialog is active; nothing otherwise.
  bool CloseWithFade(bool isChangseScale);
};

}  // namespace Plonq
