#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class FrameAnimator;
class GameObject;
class Text;
}  // namespace platform

namespace Plonq {

// The board's scratch-card entry with the cards left today, a red dot and a hand while cards are left.
class ScratchersEnterBtn : public platform::Behaviour {
 public:
  platform::Ref<platform::Button> btnScratchersEnter;
  platform::Ref<platform::Text> txtScrapingRemaining;     // child "txtScrapingNum"
  platform::Ref<platform::GameObject> tipScrapingRedTip;  // child "redTip"
  platform::Ref<platform::FrameAnimator> handAnimator;
  platform::Ref<platform::GameObject> handScrapingCard;  // child "Hand"

  void OnBtnScrapingCard();
  void UpdateData();
  void ShowBtnAnim();

  void Awake() override;
  void Start() override;
};

}  // namespace Plonq
