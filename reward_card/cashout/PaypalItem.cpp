/*
 * Draws one pay-method tile and turns a tap into the page-wide selection kept in
 * NewTiXianManager::PayTypeId. SetInfo must run before a tap can mean anything, because picture,
 * badge and scroll target all go by the Type and index it stores.
 */
#include "reward_card/cashout/PaypalItem.h"

#include <string>

#include "helpers/assets/PlonqTools.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "reward_card/cashout/UITiXian.h"

namespace Plonq {

void PaypalItem::Awake() {
  this_btn = gameObject().GetComponent<platform::Button>();
  if (platform::Button* b = this_btn.get()) b->onClick.AddListener([this] { ThisBtnOnClick(); });
}

void PaypalItem::SetInfo(int32_t type, int32_t idx) {
  Type = type;
  index = idx;
  PlonqTools::LoadSprite(Icon_img.get(), NewTiXianManager::atlasName, std::to_string(Type));
  UpdateImage(IsShow());
}

bool PaypalItem::IsShow() const {
  NewTiXianManager* mgr = NewTiXianManager::ins;
  const auto& rows = mgr && mgr->GameData ? mgr->GameData->myTiXianList.Value() : nullptr;
  if (!rows) return false;
  for (const auto& r : *rows)
    if (r.typeid_ == Type) return true;
  return false;
}

void PaypalItem::UpdateImage(bool isShow) {
  if (platform::GameObject* badge = Image_img.get()) badge->SetActive(isShow);
}

void PaypalItem::ThisBtnOnClick() {
  NewTiXianManager* mgr = NewTiXianManager::ins;
  // Tapping the tile that is already selected ends here, so it causes neither a redraw nor a
  // scroll.
  if (!mgr || mgr->PayTypeId == Type) return;
  // Written before UpdatePaypal, which reads the id back to place the marker; the reverse order
  // would redraw the old choice.
  mgr->PayTypeId = Type;
  if (UITiXian* page = mgr->UITiXian.get()) {
    page->UpdatePaypal();
    page->ContentMove(UITiXian::ContentTargetOf(index));
  }
}

}  // namespace Plonq
