/*
 * Fills the coin and money-bar progress items with the selected pay method's picture, the dollar
 * amount, a progress bar and a count. Both SetImage versions read the selection and the player's
 * count afresh, so the page can call them again after each change of method. The button leads only
 * to a toast on the page.
 */
#include "reward_card/cashout/TiXianProgressItem.h"

#include <string>

#include "board/GameManager.h"
#include "helpers/assets/PlonqTools.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "reward_card/cashout/UITiXian.h"

namespace Plonq {
namespace {

// "${0}" of whole dollars. Appended, not prefixed: GCC 12 warns falsely on a prefix insert.
std::string Dollars(int64_t whole) {
  std::string s(1, '$');
  s += std::to_string(whole);
  return s;
}

// Without a manager the method is 1, the same default the manager starts with.
int32_t SelectedMethod() { return NewTiXianManager::ins ? NewTiXianManager::ins->PayTypeId : 1; }

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
  if (platform::Text* t = text.get()) t->setText(value);
}

void SetFill(const platform::Ref<platform::Image>& image, double share) {
  if (platform::Image* i = image.get()) i->setFillAmount(static_cast<float>(share));
}

}  // namespace

void TiXianProgressItem::Awake() {
  if (platform::Button* b = Redem_btn.get()) b->onClick.AddListener([this] { BtnOnClick(); });
  // The call is virtual, so this shared Awake draws whichever item the object really is.
  SetImage();
}

void TiXianProgressItem::BtnOnClick() {
  NewTiXianManager* mgr = NewTiXianManager::ins;
  if (UITiXian* page = mgr ? mgr->UITiXian.get() : nullptr) page->ShowTip(UITiXian::kSlotsTip);
}

void GoidTiXianItem::SetImage() {
  PlonqTools::LoadSprite(paypal_img.get(), NewTiXianManager::atlasName,
                         std::to_string(SelectedMethod()) + "_2");
  // Amounts are kept in thousandths of a dollar, so 200000 / 1000 gives "$200".
  SetText(money_txt, Dollars(NewTiXianManager::GoidTiXianMoney / 1000));
  const int32_t coin = PlayerDataManager::Coin();
  // The floating divisor keeps the fraction: 250000 coins fill 0.25, where integer division would
  // give 0.
  SetFill(slider_img, coin / 1000000.0);
  SetText(money_txtpro,
          "<color=#30F140>" + GameManager::GetString(coin) + "</color>/" + GameManager::GetString(1000000));
}

void MoneyVolumeItem::SetImage() {
  PlonqTools::LoadSprite(paypal_img.get(), NewTiXianManager::atlasName,
                         std::to_string(SelectedMethod()) + "_2");
  SetText(money_txt, Dollars(NewTiXianManager::MoneyBarTixianMoney / 1000));
  NewTiXianManager* mgr = NewTiXianManager::ins;
  const int32_t bars = mgr && mgr->GameData ? mgr->GameData->moneyBarNum.Value() : 0;
  // The cast serves the same purpose here: 44 of 88 bars fill 0.5.
  SetFill(slider_img, bars / static_cast<double>(NewTiXianManager::MoneyBarMaxNum));
  SetText(money_txtpro, "<color=#30F140>" + std::to_string(bars) + "</color>/" +
                            std::to_string(NewTiXianManager::MoneyBarMaxNum));
}

}  // namespace Plonq
