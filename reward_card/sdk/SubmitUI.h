#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace platform

namespace Quenbrook::Sdk::Gift {

// The SDK's cash-out form: an e-mail address and a PayPal account, checked before they are saved.
class SubmitUI : public platform::Behaviour {
 public:
  using Action = std::function<void()>;
  static inline platform::Ref<SubmitUI> instance;

  platform::Ref<platform::InputField> txtEmail, txtPaypal;
  platform::Ref<platform::Button> btnSubmit, BtnBack;
  platform::Ref<platform::GameObject> Tip;
  platform::Ref<platform::Text> Tiptext;
  float tipSeconds = 2;

  void Show(Action BackCallback, Action SubmitCallback);
  void OnClick_SubmitBtn(const Action& callback);
  // The whole text is one address of the form's pattern.
  static bool IsEmail(std::string_view email);
  platform::Routine ShowTip(std::string msg);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Quenbrook::Sdk::Gift
