/*
 * Supplies the coin payout and the close for the claim that AdAmountDialog runs. A finished video
 * pays once, locks the dialog and closes it after a short pause.
 */
#include "ad_offers/AdCoinUI.h"

#include "ad_offers/BtnAdController.h"
#include "board/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using PDM = PlayerDataManager;
}

void AdCoinUI::OnEnable() {
  AdAmountDialog::OnEnable();
  if (platform::Text* t = txtAddNum.get()) t->setText(std::to_string(addNum));
  HideCloseButtonsForAWhile();
  PDM::UIGradeNum(PDM::UIGradeNum() + 1);
}

void AdCoinUI::OnDisable() {
  AdAmountDialog::OnDisable();
  // The count was raised at the opening, so starting from 0 the fifth raise is the first to pass
  // this test.
  if (PDM::UIGradeNum() > 4 && UIManager::ins) UIManager::ins->ShowAppraise();
}

void AdCoinUI::CloseBtnEvent() {
  Click();
  Close();
}

void AdCoinUI::AdComplete(const std::string&) {
  RemoveHandlers();
  if (paid) return;
  paid = true;
  busy = true;
  LockAllBtn();
  if (BtnAdController* ad = BtnAdController::ins) ad->AgainSyncStartCountDown();
  PDM::TixianBuffCount(PDM::TixianBuffCount() + 1);
  PDM::TixianAdCount(PDM::TixianAdCount() + 1);
  ++payouts;
  if (GameManager* game = GameManager::ins)
    game->AddCoin(addNum, "addCoinUI");
  else
    platform::Log::Error("AdCoinUI: no board to pay " + std::to_string(addNum) + " coins on");
  platform::Ref<AdCoinUI> self(this);
  // Skips Close, which would call ContinueSyncStartCountDown after the countdown was already begun
  // anew above.
  AfterPay([self] {
    if (AdCoinUI* d = self.get()) d->CloseWithFade(true);
  });
}

}  // namespace Plonq
