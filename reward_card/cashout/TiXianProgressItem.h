#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Plonq {

// What the redeem page's progress items share: their pictures and texts and the button that tells the
// player where the progress comes from.
class TiXianProgressItem : public platform::Behaviour {
 public:
  platform::Ref<platform::Image> paypal_img;
  platform::Ref<platform::Text> money_txt;
  platform::Ref<platform::Button> Redem_btn;
  platform::Ref<platform::Image> slider_img;
  platform::Ref<platform::Text> money_txtpro;
  platform::Ref<platform::GameObject> tixianone_tr;  // not used

  virtual void SetImage() = 0;
  void BtnOnClick();

  void Awake() override;
};

// Coins toward $200.
class GoidTiXianItem : public TiXianProgressItem {
 public:
  void SetImage() override;
};

// Money bars toward $500.
class MoneyVolumeItem : public TiXianProgressItem {
 public:
  void SetImage() override;
};

}  // namespace Plonq
