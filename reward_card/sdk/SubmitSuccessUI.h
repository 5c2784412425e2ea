/*
 * Keeps a live page reachable through a shared instance and takes its close action anew with each
 * Show.
 */
#pragma once
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace Quenbrook::Sdk::Gift {

// The cash-out's done page with the support contact.
class SubmitSuccessUI : public platform::Behaviour {
 public:
  // Ends in a space because Show appends the service e-mail directly to it.
  static constexpr const char* kContactText = "If you meet any problems, feel free to contact us via: ";
  static inline platform::Ref<SubmitSuccessUI> instance;
  platform::Ref<platform::Text> txtEmail;
  platform::Ref<platform::Button> btnSubmit, BtnBack;

  void Show(std::function<void()> CloseCallback);
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Quenbrook::Sdk::Gift
