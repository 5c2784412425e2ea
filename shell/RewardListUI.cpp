/*
 * Fills the reward list from the configuration table. The table is fetched once on waking; each
 * enabling scrolls to the top, asks for the banner and writes table row i into row view i, and
 * disabling hides the banner again. A missing widget, table or ad controller is skipped and the
 * rest still runs.
 */
#include "shell/RewardListUI.h"

#include "board/AUDIOTYPE.h"
#include "board/M_AudioManager.h"
#include "framework/core/Vanta.h"
#include "framework/game_cfg/ReWardCfg.h"
#include "helpers/assets/PlonqTools.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "shell/M_AdController.h"

namespace Plonq {

void ReeardItem::SetInfo(int id2, const std::string& tipStr, const std::string& proStr) {
  // The sprite name is the id in decimal: id 7 loads "7" from the atlas.
  if (platform::Image* icon = Icon_img.get()) PlonqTools::LoadSprite(icon, Atlas, std::to_string(id2));
  if (platform::Text* t = Tip_txt.get()) t->setText(tipStr);
  if (platform::Text* t = Pro_txt.get()) t->setText(proStr);
}

void RewardListUI::Awake() { reWardCfg = Corlane::Vanta::GetCfg<Game::Cfg::ReWardCfg>(); }

void RewardListUI::Start() {
  if (btnClose)
    btnClose->onClick.AddListener([this] {
      if (M_AudioManager::ins) M_AudioManager::ins->PlayAudio(AUDIOTYPE::ButtonClick);
      Close();
    });
}

void RewardListUI::OnEnable() {
  if (platform::ScrollRect* scroll = sr.get()) scroll->setVerticalNormalizedPosition(1);
  if (M_AdController* ads = M_AdController::Instance()) ads->ShowBanner();
  // No table counts as zero rows, so the shortfall is logged below and the page still opens.
  const size_t rows = reWardCfg ? reWardCfg->EntryList().size() : 0;
  if (rows < ReeardItemlist.size())
    platform::Log::Error("RewardListUI: the reward table has " + std::to_string(rows) + " rows for " +
                         std::to_string(ReeardItemlist.size()) + " row views; the rest stay empty");
  // Stops at the shorter list: 8 table rows and 6 views fill 6 views.
  for (size_t i = 0; i < ReeardItemlist.size() && i < rows; ++i) {
    const auto& entry = reWardCfg->EntryList()[i];
    if (ReeardItem* item = ReeardItemlist[i].get(); item && entry)
      item->SetInfo(entry->mid(), entry->mContent(), entry->mProbability());
  }
}

void RewardListUI::OnDisable() {
  if (M_AdController* ads = M_AdController::Instance()) ads->HideBanner();
}

}  // namespace Plonq
