/*
 * Runs the gift dialog from opening to the end of a cash-out. The static entry points go through
 * Open, which replaces an open dialog with a fresh one whose panels are hidden, and then turn on
 * the panel that fits the saved state. Panels report back through callbacks; those that only close
 * go through CloseOpen, which acts on whatever dialog `ins` names at that moment. Cash-out
 * progress is kept in DataManager, so a closed dialog can later resume at the right page.
 */
#include "reward_card/sdk/GiftCardDialog.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "reward_card/sdk/DataManager.h"
#include "reward_card/sdk/GiftCardUI.h"
#include "reward_card/sdk/LogSdk.h"
#include "reward_card/sdk/RankingListUI.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "reward_card/sdk/SubmitConfigUI.h"
#include "reward_card/sdk/SubmitSuccessUI.h"
#include "reward_card/sdk/SubmitUI.h"
#include "reward_card/sdk/TipsUI.h"
#include "reward_card/sdk/Utils.h"
#include "reward_card/sdk/WarningUI.h"

namespace Quenbrook::Sdk::Gift {
namespace {

using Base::Utils;

void CloseOpen() {
  if (GiftCardDialog* d = GiftCardDialog::ins.get()) d->Close();
}

}  // namespace

const char* GiftCardDialog::TemplateName(Country country) {
  return country == Country::China ? kChinaTemplate : kForeignTemplate;
}

// All panels start hidden, so each way of opening the dialog has to activate the one it needs.
void GiftCardDialog::Awake() {
  // Replaces the base wake: the animator is what the template set.
  for (auto* go : {cardUI.get(), submitUI.get(), configUI.get(), successUI.get(), warningUI.get()})
    Utils::SetSelfActive(go, false);
  if (rankingListUI) Utils::SetSelfActive(&rankingListUI->gameObject(), false);
  if (tipsUI) Utils::SetSelfActive(&tipsUI->gameObject(), false);
}

void GiftCardDialog::Close() {
  BaseDialog::Close();
  // Cleared only if `ins` still names this dialog, so a late close of an old one can't drop the
  // reference to its successor.
  if (ins.get() == this) ins.reset();
}

void GiftCardDialog::CloseIns() { CloseOpen(); }

GiftCardDialog* GiftCardDialog::Open() {
  RewardGiftSDK* sdk = RewardGiftSDK::Ins();
  if (!sdk) return nullptr;
  const char* name = TemplateName(sdk->country);
  platform::Scene& scene = sdk->gameObject().scene();
  if (!scene.HasTemplate(name)) {
    platform::Log::Error(std::string("gift dialog: no template ") + name);
    return nullptr;
  }
  // The old dialog goes only after the service and the template are known to exist; if either is
  // missing, the open dialog stays as it is.
  CloseOpen();
  platform::GameObject* go = scene.Instantiate(name, dialogParent ? &dialogParent->transform() : nullptr);
  GiftCardDialog* dialog = go ? go->GetComponent<GiftCardDialog>() : nullptr;
  if (!dialog) {
    platform::Log::Error(std::string("gift dialog: the template ") + name + " has no dialog");
    if (go) scene.Destroy(go);
    return nullptr;
  }
  ins = dialog;
  dialog->Show();
  return dialog;
}

void GiftCardDialog::ShowCardDialog(Action GetBonusCallback, int32_t viceModelId) {
  if (!RewardGiftSDK::CheckRewardDataSuccess()) return;
  // Only main card asks are counted, and before IsShowRewardCard decides, so a refused ask counts
  // too. GiftCard::GetProbability tests its bands against this counter, which is how asks lead on
  // to later bands.
  if (viceModelId <= 0)
    DataManager::CardProbabilityTimesOfTotal(DataManager::CardProbabilityTimesOfTotal() + 1);
  RewardGiftSDK* sdk = RewardGiftSDK::Ins();
  if (!sdk || !sdk->IsShowRewardCard(viceModelId)) return;
  DataManager::CardShowTimesOfTotal(DataManager::CardShowTimesOfTotal() + 1);
  DailyData today = DataManager::GetDailyDataByDateNow();
  today.reward_count += 1;
  DataManager::SaveDailyDataByDateTime(DataManager::TimeNow(), today);

  GiftCardDialog* dialog = Open();
  if (!dialog || !dialog->card) return;
  Utils::SetSelfActive(dialog->cardUI.get(), true);
  // A side module is held to the daily limit only if its own configuration says so; otherwise it
  // pays even after the main card has reached its limit.
  const bool limited =
      sdk->IsReachedLimit() && (viceModelId <= 0 || sdk->GetViceModelIsLimitCap(viceModelId));
  const enumGiftCardType mode = limited ? enumGiftCardType::Reach_Limited : enumGiftCardType::Get_Money;
  // In Reach_Limited mode the panel's button runs the close callback instead, so GetBonusCallback
  // fires only for a card that pays.
  dialog->card->Show(
      mode,
      [cb = std::move(GetBonusCallback)] {
        if (cb) cb();
      },
      [] { CloseOpen(); }, viceModelId);
}

// The order of the tests matters: a warning hides everything else, and HasSubmitConfig counts only
// once HasSubmit is set. A user who finished the first cash-out page but not the second comes back
// to the first.
void GiftCardDialog::ShowCardDetailDialog() {
  GiftCardDialog* dialog = Open();
  if (!dialog) return;
  if (DataManager::ShowWarningUI()) {
    dialog->ShowWarningUI();
  } else if (DataManager::HasSubmit()) {
    if (DataManager::HasSubmitConfig()) {
      dialog->ShowSubmitSuccessUI();
    } else {
      dialog->ShowSubmitUI();
    }
  } else {
    Utils::SetSelfActive(dialog->cardUI.get(), true);
    if (dialog->card) {
      dialog->card->Show(
          enumGiftCardType::CashOut_Money, [] { CloseOpen(); }, [] { CloseOpen(); }, 0);
    }
  }
}

void GiftCardDialog::ShowTips(const std::string& message, int hideTime) {
  GiftCardDialog* dialog = ins.get();
  if (!dialog || !dialog->tipsUI) {
    LogSdk::Log("gift dialog: no open dialog for the tip \"" + message + "\"");
    return;
  }
  dialog->tipsUI->Show(message, static_cast<float>(hideTime));
}

void GiftCardDialog::showRankingList() {
  GiftCardDialog* dialog = ins.get();
  if (dialog && dialog->rankingListUI) Utils::SetSelfActive(&dialog->rankingListUI->gameObject(), true);
}

void GiftCardDialog::ShowWarningUI() {
  Utils::SetSelfActive(warningUI.get(), true);
  if (warning) warning->Show([] { CloseOpen(); });
}

void GiftCardDialog::ShowSubmitUI() {
  Utils::SetSelfActive(cardUI.get(), false);
  Utils::SetSelfActive(submitUI.get(), true);
  if (!submit) return;
  // The callbacks run after this method has returned, when the dialog may be gone, so they hold a
  // reference and test it before touching a panel.
  platform::Ref<GiftCardDialog> self(this);
  submit->Show([] { CloseOpen(); },
               [self] {
                 GiftCardDialog* d = self.get();
                 if (!d) return;
                 // Saved as soon as the first page is confirmed. Going back from the second page
                 // doesn't clear it, so the detail view no longer opens on the balance.
                 DataManager::HasSubmit(true);
                 Utils::SetSelfActive(d->submitUI.get(), false);
                 Utils::SetSelfActive(d->configUI.get(), true);
                 if (!d->config) return;
                 d->config->Show(
                     [self] {
                       if (GiftCardDialog* dd = self.get()) {
                         Utils::SetSelfActive(dd->configUI.get(), false);
                         Utils::SetSelfActive(dd->submitUI.get(), true);
                       }
                     },
                     [self] {
                       RewardGiftSDK* sdk = RewardGiftSDK::Ins();
                       if (!sdk) return;
                       // The second step is saved in the request's callback, whether or not a
                       // dialog is still open. The success page goes to the dialog open at that
                       // time, which needn't be the one that sent the request.
                       sdk->SendTiXianRequest([self] {
                         DataManager::HasSubmitConfig(true);
                         if (GiftCardDialog* dd = GiftCardDialog::ins.get()) dd->ShowSubmitSuccessUI();
                       });
                     });
               });
}

// Reached both from the second cash-out page and from a fresh dialog, so it hides each page that
// could be showing.
void GiftCardDialog::ShowSubmitSuccessUI() {
  Utils::SetSelfActive(cardUI.get(), false);
  Utils::SetSelfActive(submitUI.get(), false);
  Utils::SetSelfActive(configUI.get(), false);
  Utils::SetSelfActive(successUI.get(), true);
  if (success) success->Show([] { CloseOpen(); });
}

}  // namespace Quenbrook::Sdk::Gift
