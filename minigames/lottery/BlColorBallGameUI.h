#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class CanvasGroup;
}

namespace Plonq {

// The number-lottery screen, as far as the screen hub uses it: its panel shows and hides.
class BlColorBallGameUI : public platform::Behaviour {
 public:
  platform::Ref<platform::CanvasGroup> cg;

  // Stops blocking rays, goes to opacity 0 and fades in over 0.3 s after 0.5 s.
  void Show(bool autoRun);
  // Stops blocking rays and fades out over 0.3 s.
  void Hide();

  // `cg`, taken from the object on first use: a panel that starts inactive has not woken yet.
  platform::CanvasGroup* Cg();
};

}  // namespace Plonq
