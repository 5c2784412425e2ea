#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class CanvasGroup;
}  // namespace platform

namespace Plonq {

// The board's main screen, as far as the screen hub uses it: its panel and its Redeem button.
class MainGameUI : public platform::Behaviour {
 public:
  platform::Ref<platform::CanvasGroup> cg;
  // Kept hidden by the screen hub until the rewards gate opens.
  platform::Ref<platform::Button> btnRedeem;

  // Blocks rays and shows at once.
  void Show();
  // Lets rays through and fades out in 0.3 s.
  void Hide();

  void Awake() override;
};

}  // namespace Plonq
