#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/timer/Timer.h"
#include "reward_card/sdk/MUIEvent.h"

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

namespace Quenbrook::Sdk::Gift {

// The SDK's floating money widget: the SDK balance in dollars, or a warning button once the reward
// server warned about the device; a tap opens the gift dialog's detail view. The SDK's status event
// shows and hides it; the host shrinks it to nothing with ShowMoneyUI(false).
class GiftMoneyUI : public platform::Behaviour {
 public:
  static constexpr int32_t kBalanceCap = 10000;  // cents, in both regions
  static constexpr float kWarningDelay = 0.5f;

  static inline platform::Ref<GiftMoneyUI> instance;

  platform::Ref<platform::GameObject> moneyObj;
  platform::Ref<platform::Text> txtMoney;
  platform::Ref<platform::Button> BtnMoney, btnWarning;
  bool isShowMoney = false;

  void ShowMoney(Event::MUIEvent& hUIEvent);
  void UpdateStatus();
  void UpdateCoin();
  void ShowMoneyUI(bool show);
  void DragMoneyUI(bool drag);
  static std::string FormatMoney(float value);

  // The detail dialog waiting to open after the first activation with the warning flag.
  const platform::TimerHandle& pendingDetail() const { return detail_; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool listening_ = false;
  platform::TimerHandle detail_;
};

}  // namespace Quenbrook::Sdk::Gift
