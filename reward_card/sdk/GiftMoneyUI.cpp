/*
 * Keeps the floating money widget in step with the saved balance and the warning flag. Awake
 * subscribes to the status event and hides the widget; from then on events decide whether it is
 * active, and OnEnable redraws it whenever it appears. Every redraw goes through UpdateStatus,
 * which picks either the warning button or the balance.
 */
#include "reward_card/sdk/GiftMoneyUI.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "reward_card/sdk/DataManager.h"
#include "reward_card/sdk/DragUI.h"
#include "reward_card/sdk/GiftCardDialog.h"
#include "reward_card/sdk/MUIEventManager.h"
#include "reward_card/sdk/MoneyFormat.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "reward_card/sdk/Utils.h"

namespace Quenbrook::Sdk::Gift {
namespace {

using Event::MUIEventManager;

// Adding and removing each build their own handler, so both must come from here to carry the same
// owner and name.
MUIEventManager::OnUIEventHandler HandlerOf(GiftMoneyUI* ui) {
  platform::Ref<GiftMoneyUI> self(ui);
  return MUIEventManager::OnUIEventHandler(ui, "GiftMoneyUI.ShowMoney", [self](Event::MUIEvent& e) {
    if (GiftMoneyUI* w = self.get()) w->ShowMoney(e);
  });
}

}  // namespace

void GiftMoneyUI::Awake() {
  // Once setup is complete, a further widget neither subscribes nor takes over `instance`;
  // `listening_` stays false, so OnDestroy has nothing to remove for it.
  if (DataManager::InitComplete) return;
  instance = this;
  MUIEventManager::Instance().AddUIEventListener(Event::enMUIEventID::Reward_Status_Change, HandlerOf(this));
  listening_ = true;
  if (BtnMoney) BtnMoney->onClick.AddListener([] { GiftCardDialog::ShowCardDetailDialog(); });
  gameObject().SetActive(false);
}

void GiftMoneyUI::Start() {
  if (!DataManager::InitComplete && DataManager::ShowWarningUI())
    detail_ = platform::Timer::Schedule(this, kWarningDelay, [] { GiftCardDialog::ShowCardDetailDialog(); });
}

void GiftMoneyUI::OnEnable() { UpdateStatus(); }

void GiftMoneyUI::OnDestroy() {
  if (listening_ && MUIEventManager::Exists())
    MUIEventManager::Instance().RemoveUIEventListener(Event::enMUIEventID::Reward_Status_Change,
                                                      HandlerOf(this));
  if (instance.get() == this) instance.reset();
}

void GiftMoneyUI::UpdateStatus() {
  if (DataManager::ShowWarningUI()) {
    Base::Utils::SetSelfActive(moneyObj.get(), false);
    if (btnWarning) {
      Base::Utils::SetSelfActive(&btnWarning->gameObject(), true);
      // UpdateStatus runs on each enable and event, so without this the listeners would pile up
      // and one tap would open the detail view several times.
      btnWarning->onClick.RemoveAllListeners();
      btnWarning->onClick.AddListener([] { GiftCardDialog::ShowCardDetailDialog(); });
    }
  } else {
    if (btnWarning) Base::Utils::SetSelfActive(&btnWarning->gameObject(), false);
    Base::Utils::SetSelfActive(moneyObj.get(), true);
    UpdateCoin();
  }
}

void GiftMoneyUI::UpdateCoin() {
  // The cap is written back, not just displayed: a saved 10,250 becomes 10,000 cents, even when
  // there is no text to fill.
  if (DataManager::GoldCoin() > kBalanceCap) DataManager::GoldCoin(kBalanceCap);
  if (!txtMoney) return;
  std::string text = "$";
  text += RewardGiftSDK::FormatMoney(DataManager::GoldCoin());
  txtMoney->setText(std::move(text));
}

void GiftMoneyUI::ShowMoney(Event::MUIEvent& hUIEvent) {
  UpdateCoin();
  if (hUIEvent.m_eventID == Event::enMUIEventID::Reward_Status_Change) {
    // An event without parameters counts as a request to hide.
    isShowMoney = hUIEvent.m_eventParams ? hUIEvent.m_eventParams->bool_param1 : false;
    gameObject().SetActive(isShowMoney);
  }
  // Activation redraws through OnEnable only when the widget was hidden; this call covers one that
  // was already visible.
  UpdateStatus();
}

// Hiding by scale leaves the object active, so status events and redraws go on while the host
// keeps it out of sight.
void GiftMoneyUI::ShowMoneyUI(bool show) {
  if (show) {
    gameObject().SetActive(true);
    transform().setLocalScale({1, 1, 1});
  } else {
    transform().setLocalScale({0, 0, 0});
  }
}

void GiftMoneyUI::DragMoneyUI(bool drag) {
  if (auto* d = Base::Utils::GetOrAddComponent<DragUI>(&gameObject())) d->setEnabled(drag);
}

std::string GiftMoneyUI::FormatMoney(float value) { return MoneyFormat::N2(value); }

}  // namespace Quenbrook::Sdk::Gift
