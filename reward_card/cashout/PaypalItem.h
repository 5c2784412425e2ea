#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class GameObject;
class Image;
}  // namespace platform

namespace Plonq {

// One pay-method tile of the redeem page.
class PaypalItem : public platform::Behaviour {
 public:
  int32_t Type = 0;   // pay-method id
  int32_t index = 0;  // position in PayTypeEn
  platform::Ref<platform::Image> Icon_img;
  platform::Ref<platform::GameObject> Tip_tr;     // selection marker
  platform::Ref<platform::GameObject> Image_img;  // badge: a row was redeemed with this method
  platform::Ref<platform::Button> this_btn;

  void SetInfo(int32_t type, int32_t idx);
  // Some row of the ladder was redeemed with this method.
  bool IsShow() const;
  void UpdateImage(bool isShow);
  // Selects the method, redraws the page and scrolls the tiles to the tile's line.
  void ThisBtnOnClick();

  void Awake() override;
};

}  // namespace Plonq
