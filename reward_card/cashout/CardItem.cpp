/*
 * Shows one gift card's progress as amount and target, and answers its button with a tip from the
 * page. The amounts come from the cash-out manager's record, so the text is written only once that
 * exists.
 */
#include "reward_card/cashout/CardItem.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "reward_card/cashout/UITiXian.h"
#include "shell/LocMoney.h"

namespace Plonq {

void CardItem::Start() {
  if (platform::Button* b = Cash_btn.get()) b->onClick.AddListener([this] { CashBtnOnClick(); });
  SetInfo();
}

void CardItem::SetInfo() {
  NewTiXianManager* mgr = NewTiXianManager::ins;
  platform::Text* text = Num_txt.get();
  // Without the manager, its record or the text field, the old text stays; SetInfo has to be
  // called again later.
  if (!mgr || !mgr->GameData || !text) return;
  // A card left at CardType::None matches neither branch and keeps its text.
  if (Type == CardType::SEPHORA)
    text->setText("<color=#FFA1A1FF>" + LocMoney::MoneyFormatWithLogo(mgr->GameData->sephoraNum.Value()) +
                  "</color>/" + LocMoney::MoneyFormatWithLogo1(NewTiXianManager::SephoraMaxNum));
  else if (Type == CardType::amazon)
    text->setText("<color=#FFFFFFFF>" + LocMoney::MoneyFormatWithLogo(mgr->GameData->amazonNum.Value()) +
                  "</color>/" + LocMoney::MoneyFormatWithLogo1(NewTiXianManager::AmazonMaxNum));
}

void CardItem::CashBtnOnClick() {
  NewTiXianManager* mgr = NewTiXianManager::ins;
  // The button starts no payout: it only shows the page's slots tip, whatever the progress.
  if (UITiXian* page = mgr ? mgr->UITiXian.get() : nullptr) page->ShowTip(UITiXian::kSlotsTip);
}

}  // namespace Plonq
