/*
 * Draws the fruit row of the redeem page from two managers: the cash-out manager gives the payment
 * picture, and the fruits manager gives the progress. A separate highlight can be shown for a
 * while or put out early.
 */
#include "minigames/fruits/FruitVolumeItem.h"

#include <string>

#include "framework/core/Vanta.h"
#include "helpers/assets/PlonqTools.h"
#include "minigames/fruits/FruitsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "reward_card/cashout/NewTiXianManager.h"

namespace Plonq {

void FruitVolumeItem::SetImage() {
  // Without a cash-out manager the picture of payment type 1 is used.
  const int32_t method = NewTiXianManager::ins ? NewTiXianManager::ins->PayTypeId : 1;
  PlonqTools::LoadSprite(paypal_img.get(), NewTiXianManager::atlasName, std::to_string(method) + "_2");
  std::string dollars(1, '$');
  dollars += std::to_string(kDollars);
  if (platform::Text* t = money_txt.get()) t->setText(dollars);
  FruitsManager* mgr = FruitsManager::ins;
  const int owned = mgr ? mgr->MinNum() : 0;
  const int all = mgr ? mgr->Count() : 0;
  // An empty fruit list would divide by zero, so the bar stays empty then; 3 of 12 fruits fill it
  // to 0.25.
  if (platform::Image* bar = slider_img.get())
    bar->setFillAmount(all > 0 ? static_cast<float>(owned) / static_cast<float>(all) : 0.0f);
  if (platform::Text* t = money_txtpro.get())
    t->setText("<color=#30F140>" + std::to_string(owned) + "</color>/" + std::to_string(all));
}

void FruitVolumeItem::SpShow() {
  platform::GameObject* sp = first_sp.get();
  if (!sp) return;
  sp->SetActive(true);
  // The timer holds the mark weakly, so it does nothing if the mark is destroyed within the 5 s.
  platform::Ref<platform::GameObject> mark(sp);
  Corlane::Vanta::Delay(this, 5.0f, [mark] {
    if (platform::GameObject* m = mark.get()) m->SetActive(false);
  });
}

void FruitVolumeItem::FirstSpFalse() {
  if (platform::GameObject* sp = first_sp.get()) sp->SetActive(false);
}

}  // namespace Plonq
