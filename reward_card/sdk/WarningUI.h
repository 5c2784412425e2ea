#pragma once
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
}

namespace Quenbrook::Sdk::Gift {

// The gift dialog's panel for a device the reward server warned about: both buttons close.
class WarningUI : public platform::Behaviour {
 public:
  static inline platform::Ref<WarningUI> instance;
  platform::Ref<platform::Button> btnSubmit, BtnBack;

  void Show(std::function<void()> CloseCallback);
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Quenbrook::Sdk::Gift
