/*
 * Runs a small panel that offers one drawn fruit. Show draws the fruit and its picture, a tap on
 * the free button adds it to the collection, and both buttons end in ClosePanel. The draw alone
 * changes nothing in the collection, so closing without the tap gives no fruit.
 */
#include "minigames/fruits/UIFriteTip.h"

#include <string>

#include "board/MainGameUI.h"
#include "framework/core/Vanta.h"
#include "helpers/assets/PlonqTools.h"
#include "minigames/fruits/FruitsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "shell/UIManager.h"

namespace Plonq {

void UIFriteTip::Start() {
  platform::Ref<UIFriteTip> self(this);
  if (platform::Button* b = Free_btn.get())
    b->onClick.AddListener([self] {
      if (UIFriteTip* tip = self.get()) tip->FreeBtnOnClick();
    });
  if (platform::Button* b = Close_btn.get())
    b->onClick.AddListener([self] {
      if (UIFriteTip* tip = self.get()) tip->ClosePanel();
    });
}

// Does nothing while the panel is active, so the fruit on offer is not redrawn. The panel appears
// 0.1 s later, and the weak reference covers its destruction in that time.
void UIFriteTip::Show() {
  if (gameObject().activeSelf()) return;
  isClick = true;
  FruitsManager* mgr = FruitsManager::ins;
  id = mgr ? mgr->GetId() : 0;
  PlonqTools::LoadSprite(Icon_img.get(), FruitsManager::Atlas, std::to_string(id));
  platform::Ref<UIFriteTip> self(this);
  Corlane::Vanta::Delay(0.1f, [self] {
    UIFriteTip* tip = self.get();
    if (!tip) return;
    tip->gameObject().SetActive(true);
    if (platform::CanvasGroup* g = tip->group.get()) {
      g->interactable = true;
      g->setAlpha(1);
    }
  });
}

// `isClick` is cleared first, so a second tap while the panel closes adds no second fruit; Show
// sets it again.
void UIFriteTip::FreeBtnOnClick() {
  if (!isClick) return;
  isClick = false;
  if (FruitsManager* mgr = FruitsManager::ins) {
    mgr->AddFruits(id);
    MainGameUI* main = UIManager::ins ? UIManager::ins->mainGameUI.get() : nullptr;
    platform::Button* target = main ? main->freite_btn.get() : nullptr;
    if (target) mgr->FruitMove(transform().position(), id, 50, 20, target->transform().position());
  }
  ClosePanel();
}

void UIFriteTip::ClosePanel() {
  if (UIManager* hub = UIManager::ins)
    hub->AniCloseOtherUI(group.get(), false);
  else
    gameObject().SetActive(false);
}

}  // namespace Plonq
