#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class CanvasGroup;
}

namespace Plonq {

// The lottery numbers panel, as far as the screen hub uses it.
class PowerBallUI : public platform::Behaviour {
 public:
  platform::Ref<platform::CanvasGroup> cg;

  // Closes with the screen hub's fade and scale when active; nothing otherwise.
  void Close();

  // `cg`, taken from the object on first use: a panel that starts inactive has not woken yet.
  platform::CanvasGroup* Cg();
};

}  // namespace Plonq
