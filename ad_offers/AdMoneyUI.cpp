#include "ad_offers/AdMoneyUI.h"

#include "player_state/PlayerDataManager.h"
#include "shell/UIManager.h"

namespace Plonq {

void AdMoneyUI::Close() {
  if (!CloseWithFade(false)) return;
  if (PlayerDataManager::UIGradeNum() > 4 && UIManager::ins) UIManager::ins->ShowAppraise();
}

}  // namespace Plonq
