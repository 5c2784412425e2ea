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

  void Awake() override;
};

}  // namespace Plonq
