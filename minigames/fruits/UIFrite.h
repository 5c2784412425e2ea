#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class RectTransform;
class Text;
}  // namespace platform

namespace Plonq {

class FirstItem;

// The fruits page: one row per fruit with the count owned, the owned-of-all text and the button that
// passes the player on to the redeem page.
class UIFrite : public platform::Behaviour {
 public:
  platform::Ref<platform::Button> Cash_btn;
  platform::Ref<platform::Button> Close_btn;
  platform::Ref<platform::Text> tip_txtpro;
  std::vector<platform::Ref<FirstItem>> FirstItems;
  platform::Ref<platform::RectTransform> Content;

  void Show();
  void Close();
  void OnCloseClick();
  void OnCashClick();

  void Awake() override;
};

}  // namespace Plonq
