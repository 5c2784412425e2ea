#pragma once
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace Quenbrook::Sdk::Gift {

// The cash-out confirmation: the saved address and account, back or OK.
class SubmitConfigUI : public platform::Behaviour {
 public:
  static inline platform::Ref<SubmitConfigUI> instance;
  platform::Ref<platform::Text> txtEmail, txtPaypal;
  platform::Ref<platform::Button> btnBack, btnOk;

  void Show(std::function<void()> backCallback, std::function<void()> okCallback);
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Quenbrook::Sdk::Gift
