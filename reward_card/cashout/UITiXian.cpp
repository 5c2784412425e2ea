/*
 * Drives the redeem page: showing it resets the pay method, refills rows and tiles and reports the
 * balance, and closing it picks the view to return to. The selection and the saved rows live in
 * NewTiXianManager, so a tile changes the manager first and UpdatePaypal then redraws what depends
 * on it. InitPaypal has to run before UpdatePaypal, because the marker is placed by the Type
 * stored in each tile. Other screens' views are reached through the hooks, which are tested before
 * they are called.
 */
#include "reward_card/cashout/UITiXian.h"

#include <string>

#include "board/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/cashout/CardItem.h"
#include "reward_card/cashout/MoneyTiXianItem.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "reward_card/cashout/PaypalItem.h"
#include "reward_card/cashout/TiXianProgressItem.h"
#include "reward_card/cashout/UITixianOut.h"
#include "shell/EVENTLOG.h"
#include "shell/M_SDK.h"
#include "shell/TipMgr.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using platform::Log;

constexpr float kLine = 153;
constexpr float kLastLines = 612;
constexpr float kContentMoveSeconds = 0.5f;

// Each missing neighbour is named once per run, not on every showing.
void Missing(bool& said, const char* what) {
  // The flag belongs to the caller, so each place that reports a neighbour keeps its own and one
  // message does not silence another.
  if (said) return;
  said = true;
  Log::Info(std::string("redeem page: ") + what + " is not available yet");
}

}  // namespace

UITiXian::Hooks& UITiXian::hooks() {
  // Built on the first call, so code that fills the hooks during start-up does not depend on the
  // order in which source files initialise their statics.
  static Hooks h;
  return h;
}

void UITiXian::ResetHooks() { hooks() = Hooks{}; }

void UITiXian::Awake() {
  InitUpdate();
  InitPaypal();
  UpdatePaypal();
  if (platform::Button* b = Close_btn.get()) b->onClick.AddListener([this] { CloseBtnOnClick(); });
  if (platform::Button* b = GoidBar_btn.get()) b->onClick.AddListener([this] { ShowTip(kSlotsTip); });
}

void UITiXian::Show() {
  gameObject().SetActive(true);
  // Has to come before the redraw calls below, which read PayTypeId; set later, the marker and
  // pictures would still show the previous method.
  if (NewTiXianManager* mgr = NewTiXianManager::ins) mgr->PayTypeId = 1;
  InitUpdate();
  InitPaypal();
  UpdatePaypal();
  if (platform::Text* t = goidbar_txt.get()) t->setText(std::to_string(PlayerDataManager::GoldWood()));
  const std::string money = std::to_string(PlayerDataManager::Money());
  M_SDK::EventLog(EVENTLOG::CASHOUTUI, "money", money);
  M_SDK::TaEventLog("tixianUI", {{"money", PlayerDataManager::Money()}});

  static bool saidFruits = false;
  const Hooks& h = hooks();
  if (!h.fruitsShowSp) {
    Missing(saidFruits, "the fruit item");
  } else if (!h.fruitsShowSp()) {
    if (h.fruitItemFirstSpFalse) h.fruitItemFirstSpFalse();
  } else {
    // Must follow InitUpdate, which puts the ladder back to 0 and would otherwise undo this
    // scroll.
    if (platform::RectTransform* ladder = TixianContent.get())
      ladder->setAnchoredPosition({0, fruitSpScrollY});
    if (h.fruitItemSpShow) h.fruitItemSpShow();
  }
}

void UITiXian::Hide() { gameObject().SetActive(false); }

void UITiXian::InitUpdate() {
  NewTiXianManager* mgr = NewTiXianManager::ins;
  const auto& rows = mgr && mgr->GameData ? mgr->GameData->myTiXianList.Value() : nullptr;
  for (size_t j = 0; j < MoneyTiXianItemList.size(); ++j) {
    MoneyTiXianItem* item = MoneyTiXianItemList[j].get();
    // An empty slot is skipped but still counts as a position, so the items after it keep their
    // own rows.
    if (!item) continue;
    // A row missing from the record leaves its item as it was, and the loop goes on with the rest.
    if (!rows || j >= rows->size()) {
      Log::Error("redeem page: the ladder has no row " + std::to_string(j));
      continue;
    }
    item->SetInfo((*rows)[j]);
  }
  if (platform::RectTransform* ladder = TixianContent.get()) ladder->setAnchoredPosition({0, 0});
  if (platform::RectTransform* tiles = Content.get()) tiles->setAnchoredPosition({0, 0});
}

void UITiXian::InitPaypal() {
  const auto& ids = NewTiXianManager::PayTypeEn;
  if (PaypalItemLists.size() < ids.size()) Log::Error("redeem page: fewer pay tiles than pay methods");
  // The loop stops at the shorter of the two lists. Position ties tile to method: tile 3 gets id
  // 10, the fourth entry of PayTypeEn.
  for (size_t i = 0; i < ids.size() && i < PaypalItemLists.size(); ++i)
    if (PaypalItem* tile = PaypalItemLists[i].get()) tile->SetInfo(ids[i], static_cast<int32_t>(i));
}

void UITiXian::UpdatePaypal() {
  const int32_t selected = NewTiXianManager::ins ? NewTiXianManager::ins->PayTypeId : 1;
  for (auto& ref : PaypalItemLists)
    if (PaypalItem* tile = ref.get())
      if (platform::GameObject* marker = tile->Tip_tr.get()) marker->SetActive(tile->Type == selected);
  for (auto& ref : MoneyTiXianItemList)
    if (MoneyTiXianItem* row = ref.get()) row->SetImage();
  if (auto* item = GoidTiXianItem.get()) item->SetImage();
  if (auto* item = MoneyVolumeItem.get()) item->SetImage();
  if (hooks().fruitItemSetImage) hooks().fruitItemSetImage();
  for (auto& ref : CardItems)
    if (CardItem* card = ref.get()) card->SetInfo();
}

void UITiXian::ShowTip(const std::string& tip) {
  if (Zell::Platform::TipMgr* tips = Zell::Platform::TipMgr::Ins())
    tips->Show(tip, 3);
  else
    Log::Error("redeem page: no toast manager for \"" + tip + "\"");
}

// The ticket is what the caller later checks its request with. Real tickets start at 1, because
// the panel counts up before returning one, so 0 can't be mistaken for a request.
uint64_t UITiXian::OpenUITixianOut(const std::string& name) {
  UITixianOut* panel = NodeTixianOut.get();
  if (!panel) {
    Log::Error("redeem page: no account panel");
    return 0;
  }
  return panel->SetInfo(name);
}

float UITiXian::ContentTargetOf(int32_t index) {
  // Index 7 gives 7 / 3 = 2 lines, so 306. Indexes 12 to 14 already reach 4 * 153 = 612; the
  // following line would ask for 765 and is held at 612 instead.
  if (index >= 15 && index <= 17) return kLastLines;
  return static_cast<float>(index / 3) * kLine;
}

void UITiXian::ContentMove(float yPos) {
  platform::RectTransform* tiles = Content.get();
  if (!tiles) return;
  // Ends a move still under way, so that two tweens don't write the same position when tiles are
  // tapped quickly.
  platform::Tweens::Kill(tiles);
  platform::DOAnchorPosY(tiles, yPos, kContentMoveSeconds).SetEase(platform::Ease::Linear);
}

void UITiXian::CloseBtnOnClick() {
  // Hidden before the board is looked up, so the page closes even when there is no board to return
  // to.
  Hide();
  GameManager* game = GameManager::ins;
  if (!game) {
    Log::Error("redeem page: no board to go back to");
    return;
  }
  // The scratch card was open when the redeem view began: back to it, when it is there.
  if (UIManager::IsGuaGuaka && GameManager::viewParts().showScratchCard) {
    game->InScratchCardUI("ScrapingCard", false);
    return;
  }
  const Hooks& h = hooks();
  static bool saidCapsules = false;
  static bool saidFruits = false;
  switch (game->pGameViewType) {
    case GameViewType::NiuDan:
      if (h.showCapsules) {
        game->EnterNiuDan();
        h.showCapsules();
        return;
      }
      // Leaving by break instead of return takes a missing view on to the code after the switch,
      // which goes back to the board.
      Missing(saidCapsules, "the capsule machine");
      break;
    case GameViewType::Fruit:
      if (h.openFruits) {
        h.openFruits();
        game->EnterFrust();
        return;
      }
      Missing(saidFruits, "the fruit page");
      break;
    default:
      break;
  }
  // The board, or the lottery when it was the view before.
  if (UIManager* hub = UIManager::ins)
    hub->TixianUIClose();
  else
    game->InMainGame();
}

}  // namespace Plonq
