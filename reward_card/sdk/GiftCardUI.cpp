/*
 * Fills the card panel for one of three modes and carries out what its main button does. Show
 * first puts the shared widgets into a known state, then the mode's branch sets texts and looks by
 * region and gives the button its action, and last the back button is tied to the close callback.
 * Collecting leads through OnClick_GetBonusBtn, which asks for the reward, may run the counting
 * animation and then closes; cashing out leads through CashOutDecision. Balances are whole cents
 * in DataManager and become dollars only for display.
 */
#include "reward_card/sdk/GiftCardUI.h"

#include <algorithm>

#include "board/UICurrencyCollect.h"
#include "platform/engine/GameObject.h"
#include "platform/timer/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "reward_card/sdk/DataManager.h"
#include "reward_card/sdk/GiftCardDialog.h"
#include "reward_card/sdk/LogSdk.h"
#include "reward_card/sdk/MUIEventManager.h"
#include "reward_card/sdk/MoneyFormat.h"
#include "reward_card/sdk/RankingListUI.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "reward_card/sdk/Utils.h"

namespace Quenbrook::Sdk::Gift {
namespace {

using Base::Utils;

// These helpers skip references that aren't set, so Show can address the same widgets whichever
// template the panel came from.
void SetText(const platform::Ref<platform::Text>& t, std::string text) {
  if (t) t->setText(std::move(text));
}
void Active(const platform::Ref<platform::GameObject>& go, bool on) { Utils::SetSelfActive(go.get(), on); }
template <class C>
void ActiveOf(const platform::Ref<C>& c, bool on) {
  if (c) Utils::SetSelfActive(&c->gameObject(), on);
}
// Moves only the height and keeps x; the China layout puts the same text at different heights for
// the balance and for a reward.
void AnchoredY(const platform::Ref<platform::Text>& t, float y) {
  if (!t) return;
  if (auto* rt = t->gameObject().GetComponent<platform::RectTransform>()) {
    rt->setAnchoredPosition({rt->anchoredPosition().x, y});
  }
}

// Without an SDK object this is false, so the panel falls back to the foreign layout.
bool China() {
  RewardGiftSDK* sdk = RewardGiftSDK::Current();
  return sdk && sdk->country == Country::China;
}

// GiftMoneyUI listens for this event: it refreshes its balance and shows or hides itself by the
// value.
void RaiseStatus(bool value) {
  Event::MUIEventParams par;
  par.bool_param1 = value;
  Event::MUIEventManager::Instance().DispatchUIEvent(Event::enMUIEventID::Reward_Status_Change, par);
}

}  // namespace

void GiftCardUI::Awake() { instance = this; }

void GiftCardUI::OnDestroy() {
  // A newer panel may have taken over `instance` by now, and its reference must survive this one's
  // end.
  if (instance.get() == this) instance.reset();
}

void GiftCardUI::Start() {
  if (!BtnOpenRankingList) return;
  BtnOpenRankingList->onClick.RemoveAllListeners();
  BtnOpenRankingList->onClick.AddListener([] { GiftCardDialog::showRankingList(); });
}

std::string GiftCardUI::NotEnoughText(bool china, int32_t balance) {
  if (china) return "余额不足，满30即可提现。";
  // Cents to dollars still missing from 100: a balance of 2,500 gives 100 - 25 = 75.
  const float shortfall = 100.0f - static_cast<float>(balance) / 100.0f;
  return "Not enough $100, Play and Earn $" + MoneyFormat::Short(shortfall) + " or more";
}

void GiftCardUI::Show(enumGiftCardType type, Action GetBonusCallback, Action CloseCallback,
                      int32_t viceModelId) {
  mode_ = type;
  const bool china = China();
  const int32_t gold = DataManager::GoldCoin();
  Active(Tip, false);
  Active(maskObj, false);
  Active(moneyObj, true);
  ActiveOf(BtnOpenRankingList, false);
  ActiveOf(txtTitle, true);
  if (GetBonusBtn) {
    // Listeners add up, so the old ones must go before a branch below adds its own; otherwise one
    // tap would also run the action of an earlier Show. Interactivity is restored because the
    // collect action switches both buttons off.
    GetBonusBtn->onClick.RemoveAllListeners();
    GetBonusBtn->setInteractable(true);
  }
  if (BtnBack) BtnBack->setInteractable(true);
  const bool limited = type == enumGiftCardType::Reach_Limited;
  Active(Congratulation, !limited);
  Active(ReachLimit, limited);
  SetText(txtTotalMoney, "$ " + RewardGiftSDK::FormatMoney(gold));
  auto buttonLook = [this](const std::string& look) {
    if (!GetBonusBtn) return;
    if (auto* img = GetBonusBtn->gameObject().GetComponent<platform::Image>()) img->setSprite(look);
  };
  auto titles = [&](bool cash, bool congrats, bool regret) {
    Active(imgTitle_Cash, cash);
    Active(imgTitle_Congratulations, congrats);
    Active(imgTitle_Regret, regret);
  };
  // Button actions outlive this call, so they capture a reference to test rather than a bare
  // `this`.
  platform::Ref<GiftCardUI> self(this);

  switch (type) {
    case enumGiftCardType::Reach_Limited: {
      if (china) {
        SetText(txtTitle, "您在今日已达领取上限\r\n请明日再来");
        titles(false, false, true);
        ActiveOf(BtnRule, false);
        ActiveOf(GetBonusBtn, false);
        SetText(ReachLimitMoneyText,
                "距离微信提现100元仅差\r\n" + MoneyFormat::F2(100.0 - gold / 100.0) + "元");
        ActiveOf(CongratulationText, false);
        Active(moneyObj, false);
      } else {
        SetText(txtTitle, "REACHED LIMIT");
      }
      Active(labelCashOut, false);
      SetText(txtButton, "Ok");
      if (GetBonusBtn)
        GetBonusBtn->onClick.AddListener([CloseCallback] {
          if (CloseCallback) CloseCallback();
        });
      break;
    }
    case enumGiftCardType::CashOut_Money: {
      SetText(txtButton, "Cash Out");
      if (china) {
        ActiveOf(txtTitle, false);
        SetText(txtTitle, "EARN CASH");
        titles(true, false, false);
        ActiveOf(BtnRule, true);
        buttonLook(imgBtn_CashOut);
        ActiveOf(GetBonusBtn, true);
        ActiveOf(CongratulationText, true);
        if (GetBonusBtn)
          GetBonusBtn->onClick.AddListener([self] {
            if (GiftCardUI* ui = self.get()) ui->tip_ = ui->StartRoutine(ui->ShowTip());
          });
        // Balances up to kChinaShown appear as they are, larger ones as one cent less than it:
        // 2,500 stays 2,500, while 3,500 is shown as 2,999. The saved balance is untouched.
        const int32_t shown = gold <= kChinaShown ? gold : kChinaShown - 1;
        SetText(CongratulationMoneyText, RewardGiftSDK::FormatMoney(shown) + " 元");
        AnchoredY(CongratulationMoneyText, 70.7f);
      } else {
        SetText(txtTitle, "EARN CASH");
        // Display only: a balance of 12,000 cents is shown as 10,000.
        SetText(CongratulationMoneyText, "$ " + RewardGiftSDK::FormatMoney(std::min(gold, kCashOutAt)));
        Active(labelCashOut, true);
        if (GetBonusBtn)
          GetBonusBtn->onClick.AddListener([self] {
            if (GiftCardUI* ui = self.get()) ui->CashOutDecision();
          });
        // From this amount CashOutDecision asks for a login first, so the button's label has to
        // follow the login state.
        if (gold >= kLoginFrom) RefreshFBLoginState();
      }
      ActiveOf(BtnOpenRankingList, true);
      ActiveOf(CongratulationMoneyText, true);
      Active(moneyObj, false);
      Active(maskObj, true);
      break;
    }
    case enumGiftCardType::Get_Money: {
      RewardGiftSDK* sdk = RewardGiftSDK::Ins();
      // The amount is only displayed here; the reward itself is asked for after the tap, in
      // OnClick_GetBonusBtn. Without an SDK object the card shows zero.
      const int32_t c = !sdk               ? 0
                        : viceModelId <= 0 ? sdk->GetMainRewardValue()
                                           : sdk->GetViceModelRewardValue(viceModelId);
      if (china) {
        SetText(txtTitle, "您获得了一个现金红包");
        titles(false, true, false);
        ActiveOf(BtnRule, false);
        buttonLook(imgBtn_GetMoney);
        ActiveOf(GetBonusBtn, true);
        SetText(CongratulationMoneyText, "+ " + RewardGiftSDK::FormatMoney(c) + " 元");
        AnchoredY(CongratulationMoneyText, 200);
        Active(moneyObj, false);
        ActiveOf(CongratulationText, false);
      } else {
        SetText(txtTitle, "CONGRATULATION");
        SetText(CongratulationMoneyText, "+ $ " + RewardGiftSDK::FormatMoney(c));
        Active(labelCashOut, false);
      }
      SetText(txtButton, "Collect");
      if (GetBonusBtn) {
        GetBonusBtn->onClick.AddListener([self, GetBonusCallback, CloseCallback, viceModelId] {
          GiftCardUI* ui = self.get();
          if (!ui) return;
          // Both buttons go dead before anything is paid, so a second tap can't collect again and
          // the back button can't close the panel during the animation.
          if (ui->GetBonusBtn) ui->GetBonusBtn->setInteractable(false);
          if (ui->BtnBack) ui->BtnBack->setInteractable(false);
          if (GetBonusCallback) GetBonusCallback();
          // The close callback is handed on rather than run here, because closing has to wait for
          // the counting animation when there is one.
          ui->OnClick_GetBonusBtn(CloseCallback, viceModelId);
        });
      }
      // The card counts towards the day when it is shown, not when it is collected. The side
      // module test is the one ShowCardDialog uses for the limit, so modules outside the limit
      // don't use it up.
      if (sdk && (viceModelId <= 0 || sdk->GetViceModelIsLimitCap(viceModelId)))
        DataManager::ShowTimesOfDay(DataManager::ShowTimesOfDay() + 1);
      break;
    }
  }
  gameObject().SetActive(true);
  if (BtnBack) {
    BtnBack->onClick.RemoveAllListeners();
    BtnBack->onClick.AddListener([CloseCallback] {
      if (CloseCallback) CloseCallback();
    });
  }
}

// Login comes before the amount. Without a login, 9,900 cents and 10,000 cents both ask for one;
// with it, 9,900 gives the tip and 10,000 opens the cash-out page. Below 9,800 the tip shows
// either way. The login branch ends here, so the user has to tap again afterwards.
void GiftCardUI::CashOutDecision() {
  const int32_t b = DataManager::GoldCoin();
  const bool login = DataManager::FBIsLogin();
  const bool wantsLogin = b >= kLoginFrom && !login;
  if (wantsLogin) {
    RewardGiftSDK* sdk = RewardGiftSDK::Ins();
    if (sdk && sdk->FBLoginEvent) {
      sdk->FBLoginEvent();
    } else {
      LogSdk::Log("card panel: no social login registered");
    }
    return;
  }
  if (b >= kCashOutAt) {
    if (GiftCardDialog* d = GiftCardDialog::ins.get()) d->ShowSubmitUI();
    return;
  }
  tip_ = StartRoutine(ShowTip());
}

// The text is worked out once at the start; the tip then stays for tipSeconds while the routine is
// suspended.
platform::Routine GiftCardUI::ShowTip() {
  SetText(Tiptext, NotEnoughText(China(), DataManager::GoldCoin()));
  Active(Tip, true);
  co_await platform::WaitForSeconds{tipSeconds};
  Active(Tip, false);
}

void GiftCardUI::OnClick_GetBonusBtn(Action callback, int32_t viceModelId) {
  RewardGiftSDK* sdk = RewardGiftSDK::Ins();
  // In the China layout, or without an SDK object, this only closes: no reward is requested and no
  // status event is raised here.
  if (China() || !sdk) {
    if (callback) callback();
    return;
  }
  // Must be read before the reward call, since it is where the count-up starts; the end value is
  // read after it.
  const int32_t before = DataManager::GoldCoin();
  if (viceModelId <= 0) {
    sdk->GetReward();
  } else {
    sdk->GetViceModelReward(viceModelId);
  }
  if (currencyCollect) currencyCollect->BoombToCollectCurrency(10);
  if (DataManager::OpenMoneyAni()) {
    platform::Ref<GiftCardUI> self(this);
    const float to = static_cast<float>(DataManager::GoldCoin()) / 100.0f;
    StartRoutine(DoFloatValueTween(static_cast<float>(before) / 100.0f, to, 5, 0.5f, [self, callback] {
      // The order is count-up, status event, half a second to read the total, then close. The
      // timer is tied to the panel and is set only if the panel still exists.
      RaiseStatus(true);
      if (GiftCardUI* ui = self.get()) {
        platform::Timer::Schedule(ui, 0.5f, [callback] {
          if (callback) callback();
        });
      }
    }));
  } else {
    if (callback) callback();
    // RaiseStatus touches no member, so it can still run after the callback has closed the dialog.
    RaiseStatus(true);
  }
}

// After the delay it takes change_speed steps, a tenth of a second apart. From 1.00 to 2.00 with 5
// steps the text runs 1.20, 1.40, 1.60, 1.80, 2.00. A speed of zero or less skips the steps and
// goes straight to the end value. Arguments are taken by value because the routine goes on after
// its caller has returned.
platform::Routine GiftCardUI::DoFloatValueTween(float min, float max, float change_speed, float delay,
                                                Action action) {
  co_await platform::WaitForSeconds{delay};
  float value = min;
  const float step = change_speed > 0 ? (max - min) / change_speed : 0;
  for (int i = 0; static_cast<float>(i) < change_speed; ++i) {
    value += step;
    SetText(txtTotalMoney, "$ " + MoneyFormat::N2(value));
    co_await platform::WaitForSeconds{0.1};
  }
  // Writes the exact end value, since adding up float steps can drift from it.
  SetText(txtTotalMoney, "$ " + MoneyFormat::N2(max));
  if (action) action();
}

void GiftCardUI::RefreshFBLoginState() {
  // A hidden panel keeps its label, so a login change made meanwhile shows only at the next
  // refresh.
  if (!gameObject().activeInHierarchy()) return;
  SetText(txtButton, DataManager::FBIsLogin() ? "Cash Out" : "FB Login");
}

}  // namespace Quenbrook::Sdk::Gift
