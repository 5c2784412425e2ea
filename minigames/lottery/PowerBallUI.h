#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
}  // namespace platform

namespace Plonq {

// The lottery numbers panel, opened from the More page: the player's six winning numbers with the
// matched ones marked, and a Redeem button that answers with a tip (it pays nothing).
class PowerBallUI : public platform::Behaviour {
 public:
  platform::Ref<platform::CanvasGroup> cg;
  platform::Ref<platform::Button> btnClose;
  platform::Ref<platform::Button> btnRemeed;
  platform::Ref<platform::GameObject> tips;
  // Six entries in winning-number order, each with a text child "Value" and a mark "Have" (holding a text).
  std::vector<platform::Ref<platform::GameObject>> progressList;

  // Closes with the screen hub's fade and scale when active; nothing otherwise.
  void Close();
  // The once-only analytics user properties of a player with every number matched.
  void PowerBallRedeemBuryPoint();
  void OnRedeemClick();
  // Writes the numbers and marks; runs each time the panel becomes active.
  void Fill();

  // `cg`, taken from the object on first use: a panel that starts inactive has not woken yet.
  platform::CanvasGroup* Cg();

  void Start() override;
  void OnEnable() override;

 private:
  bool bound_ = false;
};

}  // namespace Plonq
