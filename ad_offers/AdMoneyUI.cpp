/*
 * Drives the dialog that offers money and shows the balance against the next cash-out amount.
 * OnEnable fills the texts and bars and picks the free or the video look from FreeVideoMoney. A
 * get tap either pays directly, when that counter is 0, or takes the base dialog's route and
 * arrives through AdComplete. Both ways meet in Pay, which the paid flag limits to one run, and
 * its AfterPay callback closes the dialog.
 */
#include "ad_offers/AdMoneyUI.h"

#include <algorithm>

#include "board/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "shell/LocMoney.h"
#include "shell/M_AdController.h"
#include "shell/TipMgr.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using PDM = PlayerDataManager;

void SetFill(platform::Image* img, float fill) {
  if (!img) return;
  // A fill tween started by Pay may still be running and would overwrite the value set here.
  platform::Tweens::Kill(img);
  img->setFillAmount(fill);
}
}  // namespace

float AdMoneyUI::Fill(int64_t money, int64_t target) {
  if (target <= 0) return 1.0f;
  // Dividing as doubles keeps the fraction: 50000 of 200000 gives 0.25. The clamp holds a negative
  // balance at 0 and one past the target at 1.
  return static_cast<float>(std::clamp(static_cast<double>(money) / static_cast<double>(target), 0.0, 1.0));
}

std::string AdMoneyUI::ProgressText(int64_t money, int64_t target) {
  return LocMoney::MoneyFormat(money) + "/" + LocMoney::MoneyFormat(target);
}

int64_t AdMoneyUI::Target() {
  if (const NewTiXianManager* ladder = NewTiXianManager::ins) return ladder->curTipTiXianCount;
  platform::Log::Warning("AdMoneyUI: no cash-out ladder; the progress shows full");
  return 0;
}

void AdMoneyUI::OnEnable() {
  AdAmountDialog::OnEnable();
  const int64_t target = Target();
  const int64_t money = PDM::Money();
  if (platform::Text* t = txtAddNum.get()) t->setText(LocMoney::MoneyFormatWithLogo(addNum));
  if (platform::Text* t = txtProgress.get()) t->setText(ProgressText(money, target));
  // imgAll shows where the balance would stand with the offer, imgBalance where it stands now.
  // With 50000 held, 30000 offered and a target of 200000 they fill to 0.4 and 0.25.
  SetFill(imgAll.get(), Fill(money + addNum, target));
  SetFill(imgBalance.get(), Fill(money, target));
  const bool free = PDM::FreeVideoMoney() == 0;
  if (platform::Button* b = btn_get.get())
    if (auto* img = b->gameObject().GetComponent<platform::Image>())
      img->setColor({1, 1, 1, free ? 1.0f : 0.0f});
  if (platform::GameObject* look = adLook.get()) look->SetActive(!free);
  if (platform::GameObject* look = freeLook.get()) look->SetActive(free);
  if (free) {
    // The free claim keeps its close button; only the no-thanks link stays away.
    CancelCloseButtonsTimer();
    if (platform::Button* b = btn_close.get()) b->gameObject().SetActive(true);
    if (platform::Button* b = btnNothanks.get()) b->gameObject().SetActive(false);
  } else {
    HideCloseButtonsForAWhile();
  }
  PDM::AdMoneyUIShowNum(PDM::AdMoneyUIShowNum() + 1);
}

void AdMoneyUI::OnDisable() {
  AdAmountDialog::OnDisable();
  PDM::UIGradeNum(PDM::UIGradeNum() + 1);
}

void AdMoneyUI::Close() {
  // An interstitial's callback can arrive after the dialog has closed; this keeps the closing
  // steps from running again.
  if (!IsActive()) return;
  AdAmountDialog::Close();
  // The prompt needs a count of at least 5; OnDisable raises that count.
  if (PDM::UIGradeNum() > 4 && UIManager::ins) UIManager::ins->ShowAppraise();
}

void AdMoneyUI::CloseBtnEvent() {
  Click();
  platform::Ref<AdMoneyUI> self(this);
  auto close = [self] {
    if (AdMoneyUI* d = self.get()) d->Close();
  };
  if (M_AdController* ads = M_AdController::Instance())
    ads->ShowNothankIntAd(close);
  else
    close();
}

void AdMoneyUI::OnBtnGet() {
  if (PDM::FreeVideoMoney() != 0) {
    AdAmountDialog::OnBtnGet();
    return;
  }
  if (busy) return;
  // Locked and marked used before it pays: a second tap finds the claim gone.
  busy = true;
  LockAllBtn();
  PDM::FreeVideoMoney(1);
  Pay(true);
}

void AdMoneyUI::AdComplete(const std::string&) { Pay(false); }

void AdMoneyUI::Pay(bool free) {
  RemoveHandlers();
  if (paid) return;
  paid = true;
  busy = true;
  LockAllBtn();
  // Read before the counter goes up, since the toast depends on the earlier claims. The free claim
  // counts as 0 because OnBtnGet has already set the counter to 1, which is also why the block
  // below skips it.
  const int claimsBefore = free ? 0 : PDM::FreeVideoMoney();
  if (!free) {
    PDM::TixianBuffCount(PDM::TixianBuffCount() + 1);
    PDM::TixianAdCount(PDM::TixianAdCount() + 1);
    PDM::FreeVideoMoney(claimsBefore + 1);
  }
  PDM::isGetFirstBigGift(true);
  ++payouts;
  if (GameManager* game = GameManager::ins)
    game->AddMoney(addNum, true, "addMoneyUI", 2);
  else
    platform::Log::Error("AdMoneyUI: no board to pay " + std::to_string(addNum) + " on");
  // The big money is credited when its icons land; the bar shows where it will stand.
  const int64_t target = Target();
  const int64_t money = PDM::Money();
  if (platform::Image* img = imgBalance.get()) {
    platform::Tweens::Kill(img);
    // The tween runs to the balance plus the offer, the same level imgAll showed on opening.
    platform::DOFillAmount(img, Fill(money + addNum, target), 0.3f);
  }
  if (platform::Text* t = txtProgress.get()) t->setText(ProgressText(money, target));
  platform::Ref<AdMoneyUI> self(this);
  AfterPay([self, claimsBefore] {
    AdMoneyUI* d = self.get();
    if (!d) return;
    // The claim that finds 8 earlier ones still shows the tip; the one that finds 9 does not.
    if (claimsBefore < kToastClaims) {
      if (auto* tips = Zell::Platform::TipMgr::Ins())
        tips->Show(kNearCashOutTip);
      else
        platform::Log::Info(kNearCashOutTip);
    }
    d->CloseWithFade(true);
  });
}

}  // namespace Plonq
