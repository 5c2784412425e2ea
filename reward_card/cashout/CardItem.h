#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "reward_card/cashout/CardType.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace Plonq {

// A gift-card item of the redeem page: the card's progress toward its target.
class CardItem : public platform::Behaviour {
 public:
  CardType Type = CardType::None;
  platform::Ref<platform::Button> Cash_btn;
  platform::Ref<platform::Text> Num_txt;

  void SetInfo();
  void CashBtnOnClick();

  void Start() override;
};

}  // namespace Plonq
