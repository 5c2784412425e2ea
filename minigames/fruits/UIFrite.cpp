#include "minigames/fruits/UIFrite.h"

#include "board/GameManager.h"
#include "minigames/fruits/FirstItem.h"
#include "minigames/fruits/FruitsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/records/FriteData.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "reward_card/cashout/UITiXian.h"
#include "shell/UIManager.h"

namespace Plonq {

void UIFrite::Awake() {
  platform::Ref<UIFrite> self(this);
  if (platform::Button* b = Close_btn.get())
    b->onClick.AddListener([self] {
      if (UIFrite* page = self.get()) page->OnCloseClick();
    });
  if (platform::Button* b = Cash_btn.get())
    b->onClick.AddListener([self] {
      if (UIFrite* page = self.get()) page->OnCashClick();
    });
}

void UIFrite::Show() {
  gameObject().SetActive(true);
  if (platform::RectTransform* content = Content.get()) content->setAnchoredPosition({0, 0});
  FruitsManager* mgr = FruitsManager::ins;
  const auto list = mgr ? mgr->Items() : nullptr;
  const size_t count = list ? list->size() : 0;
  for (size_t i = 0; i < FirstItems.size(); ++i) {
    FirstItem* row = FirstItems[i].get();
    if (!row) continue;
    // A page with more rows than fruits hides the spare ones.
    row->gameObject().SetActive(i < count);
    if (i < count) row->SetInfo((*list)[i]);
  }
  if (platform::Text* t = tip_txtpro.get())
    t->setText(std::to_string(mgr ? mgr->MinNum() : 0) + "/" + std::to_string(count));
}

void UIFrite::Close() {
  FruitsManager::IsShowSp = false;
  gameObject().SetActive(false);
}

void UIFrite::OnCloseClick() {
  Close();
  if (GameManager* game = GameManager::ins) game->InMainGame();
}

void UIFrite::OnCashClick() {
  NewTiXianManager* cash = NewTiXianManager::ins;
  if (Plonq::UITiXian* page = cash ? cash->UITiXian.get() : nullptr) page->transform().SetAsLastSibling();
  FruitsManager* mgr = FruitsManager::ins;
  auto data = mgr ? mgr->FriteData : nullptr;
  bool highlight = false;
  if (data && !data->IsFirstTixian.Value()) {
    highlight = true;
    data->IsFirstTixian.SetValue(true);
    data->Save();
  }
  // The page goes first: closing clears the flag, and a redeem page made for the first time shows
  // after this call, so the flag must outlast it (the redeem page's row takes it when it shows).
  Close();
  FruitsManager::IsShowSp = highlight;
  if (UIManager* hub = UIManager::ins) hub->ShowTixian("UIFrite");
}

}  // namespace Plonq
