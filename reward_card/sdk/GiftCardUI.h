#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "reward_card/sdk/enumGiftCardType.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform
namespace Plonq {
class UICurrencyCollect;
}

namespace Quenbrook::Sdk::Gift {

// The gift dialog's card panel: a card reward to collect, today's limit reached, or the SDK balance
// with its cash-out button, laid out by region.
class GiftCardUI : public platform::Behaviour {
 public:
  using Action = std::function<void()>;
  // Cents from which the cash-out button asks for the social login, and the cash-out amount.
  static constexpr int32_t kLoginFrom = 9800;
  static constexpr int32_t kCashOutAt = 10000;
  static constexpr int32_t kChinaShown = 3000;

  static inline platform::Ref<GiftCardUI> instance;

  platform::Ref<platform::Text> txtTotalMoney, txtTitle, txtButton, CongratulationText,
      CongratulationMoneyText, ReachLimitMoneyText, Tiptext;
  platform::Ref<platform::Button> GetBonusBtn, BtnBack, BtnRule, BtnOpenRankingList;
  platform::Ref<platform::GameObject> labelCashOut, Tip, Congratulation, ReachLimit, maskObj, moneyObj;
  platform::Ref<platform::GameObject> imgTitle_Cash, imgTitle_Congratulations, imgTitle_Regret;
  // Looks of the main button.
  std::string imgBtn_GetMoney = "button_green";
  std::string imgBtn_CashOut = "button";
  platform::Ref<Plonq::UICurrencyCollect> currencyCollect;
  // Seconds the not-enough tip stays.
  float tipSeconds = 2;

  void Show(enumGiftCardType type, Action GetBonusCallback, Action CloseCallback, int32_t viceModelId);
  void OnClick_GetBonusBtn(Action callback, int32_t viceModelId);
  void RefreshFBLoginState();
  platform::Routine DoFloatValueTween(float min, float max, float change_speed, float delay, Action action);
  platform::Routine ShowTip();

  enumGiftCardType mode() const { return mode_; }
  // The not-enough tip's text for a balance, by region.
  static std::string NotEnoughText(bool china, int32_t balance);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void CashOutDecision();
  enumGiftCardType mode_ = enumGiftCardType::Get_Money;
  platform::RoutineHandle tip_;
};

}  // namespace Quenbrook::Sdk::Gift
