/*
 * Keeps the redeem ladder: it loads the saved rows, moves them from level 0 to 1 to 2, and brings
 * up the page that shows them. Awake must come first, since it publishes ins and fills GameData,
 * on which the row handling rests. Redeem charges the player only after a confirmation and a
 * second check, through TixianStepOne; TixianStepTwo follows from the row's own drawing once
 * enough bonus rewards are counted. The page loads asynchronously and may be asked for before it
 * has arrived.
 */
#include "reward_card/cashout/NewTiXianManager.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "board/GameManager.h"
#include "framework/core/Vanta.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/resources/Asset.h"
#include "platform/ui/RectTransform.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/cashout/UITiXian.h"
#include "reward_card/cashout/UITixianOut.h"
#include "shell/DebbugUI.h"
#include "shell/LocMoney.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using platform::Log;
using PDM = PlayerDataManager;

constexpr double kDebugCountdownSeconds = 5 * 60;

Data::TixianItem NewRow(int32_t i) {
  Data::TixianItem row;
  row.id = i;
  row.level = 0;
  row.money = NewTiXianManager::TIXIAN_MONEY_NUMS[static_cast<size_t>(i)];
  return row;
}

bool InLadder(int32_t i) {
  return i >= 0 && i < static_cast<int32_t>(NewTiXianManager::TIXIAN_MONEY_NUMS.size());
}

}  // namespace

void NewTiXianManager::Awake() {
  ins = this;
  GameData = Corlane::Vanta::LoadData<Data::GameData>();
  if (GameData->isFirst.Value()) {
    // Cleared before InitData, so the save made there holds the flag and the rows together.
    GameData->isFirst.SetValue(false);
    InitData();
  } else if (RepairRows()) {
    SaveData();
  }
  // The first step is the base value; SetCurTipCount replaces it only if some row has a time set.
  curTipTiXianCount = TIXIAN_MONEY_NUMS[0];
  SetCurTipCount();
}

void NewTiXianManager::OnDestroy() {
  // Another manager may have taken ins by now; its pointer is left alone.
  if (ins == this) ins = nullptr;
  // The load's completion may outlive the scene in the asset manager; nothing it reaches stays held.
  GameData.reset();
  UITiXian.reset();
}

void NewTiXianManager::InitData() {
  if (!GameData) return;
  auto rows = std::make_shared<Data::GameData::TixianList>();
  if (const auto& old = GameData->myTiXianList.Value()) *rows = *old;
  for (int32_t i = 0; i < static_cast<int32_t>(TIXIAN_MONEY_NUMS.size()); ++i) rows->push_back(NewRow(i));
  GameData->myTiXianList.SetValue(rows);
  SaveData();
}

// Builds a fresh list in which row i has id i, since Row finds rows by position. Saved rows are
// matched by id: the first of any duplicates wins, ids outside the ladder drop out, and missing
// ones start as new rows. Returns true if the list was replaced; saving is left to the caller.
bool NewTiXianManager::RepairRows() {
  const auto& saved = GameData ? GameData->myTiXianList.Value() : nullptr;
  auto rows = std::make_shared<Data::GameData::TixianList>();
  bool changed = !saved || saved->size() != TIXIAN_MONEY_NUMS.size();
  for (int32_t i = 0; i < static_cast<int32_t>(TIXIAN_MONEY_NUMS.size()); ++i) {
    const Data::TixianItem* found = nullptr;
    if (saved)
      for (const auto& r : *saved)
        if (r.id == i) {
          found = &r;
          break;
        }
    Data::TixianItem row = found ? *found : NewRow(i);
    const size_t at = static_cast<size_t>(i);
    // A row found in the wrong place also counts as a change: saved ids 0, 2, 1 are put back as 0,
    // 1, 2.
    if (!found || !saved || at >= saved->size() || (*saved)[at].id != i) changed = true;
    // The amount is the ladder's, whatever an edited file says.
    if (row.money != TIXIAN_MONEY_NUMS[static_cast<size_t>(i)]) {
      row.money = TIXIAN_MONEY_NUMS[static_cast<size_t>(i)];
      changed = true;
    }
    rows->push_back(row);
  }
  if (!changed) return false;
  Log::Warning("cash-out: the saved ladder was not the seven rows; rebuilt, keeping the rows it had");
  GameData->myTiXianList.SetValue(rows);
  return true;
}

void NewTiXianManager::SaveData() {
  if (GameData) GameData->Save();
}

// The pointer leads into the current list, so it must not be kept once that list is replaced, nor
// across a wait.
Data::TixianItem* NewTiXianManager::Row(int32_t rowIndex) {
  if (!GameData || !InLadder(rowIndex)) return nullptr;
  const auto& rows = GameData->myTiXianList.Value();
  if (!rows || static_cast<size_t>(rowIndex) >= rows->size()) return nullptr;
  return &(*rows)[static_cast<size_t>(rowIndex)];
}

bool NewTiXianManager::CheckTiXianCond1(int32_t lv) {
  if (!InLadder(lv)) return false;
  return PDM::Money() >= TIXIAN_MONEY_NUMS[static_cast<size_t>(lv)];
}

// Charges without looking at the balance or the level; Redeem checks both just before. The ladder
// test comes ahead of the charge, so a bad id costs the player nothing.
void NewTiXianManager::TixianStepOne(Data::TixianItem& item) {
  if (!InLadder(item.id)) {
    Log::Error("cash-out: a row outside the ladder cannot be redeemed");
    return;
  }
  const int32_t amount = TIXIAN_MONEY_NUMS[static_cast<size_t>(item.id)];
  if (GameManager* game = GameManager::ins)
    game->AddMoney(-amount, false, "", 1);
  else
    PDM::Money(PDM::Money() - amount);  // without the board the balance still pays for the row
  const int32_t bonus = GameData ? GameData->BonusTimeNum.Value() : 0;
  item.level = 1;
  item.typeid_ = PayTypeId;
  item.time = Add7Day();
  // Counted on from the present total: at 12 rewards the target is 17, or 13 when DebbugUI is
  // present.
  item.videoCount = bonus + 5;
  if (DebbugUI::ins) {
    item.time = GetTimeSpane(platform::Time::Now() + kDebugCountdownSeconds);
    item.videoCount = bonus + 1;
  }
  // Has to follow the time set above, because it looks for rows with a time above 0.
  SetCurTipCount();
  SaveData();
  RefreshPage();
}

// Expects a level 1 row whose reward count is reached, and checks neither. The gold bar target
// lies 10 above what the player holds now: 4 held gives 14.
void NewTiXianManager::TixianStepTwo(Data::TixianItem& item) {
  item.level = 2;
  const int32_t g = PDM::GoldWood();
  if (g + 10 <= PDM::MaxGoldWood()) PDM::MaxGoldWood(g + 10);
  item.goidBarNum = g + 10;
  SaveData();
  if (Plonq::UITiXian* page = UITiXian.get()) page->InitUpdate();
}

void NewTiXianManager::RefreshPage() {
  Plonq::UITiXian* page = UITiXian.get();
  if (!page) return;
  page->InitUpdate();
  page->InitPaypal();
  page->UpdatePaypal();
}

void NewTiXianManager::SetCurTipCount() {
  const auto& rows = GameData ? GameData->myTiXianList.Value() : nullptr;
  if (!rows) return;
  // There is no break, so the last row with a time wins: with times on rows 0 and 2 the value
  // becomes row 2's amount. With none it stays as it was.
  for (size_t i = 0; i < rows->size() && i < TIXIAN_MONEY_NUMS.size(); ++i)
    if ((*rows)[i].time > 0) curTipTiXianCount = TIXIAN_MONEY_NUMS[i];
}

int64_t NewTiXianManager::GetTimeSpane(double unixSeconds) {
  return static_cast<int64_t>(std::nearbyint(unixSeconds));  // the default rounding: half to even
}

int64_t NewTiXianManager::Add7Day() {
  return GetTimeSpane(platform::Time::Now() + static_cast<double>(kSevenDays));
}

DateTime NewTiXianManager::GetDateTime(int64_t time) {
  return DateTime::FromUnixSeconds(time).value_or(DateTime());
}

double NewTiXianManager::RemainingSeconds(int64_t time) {
  return static_cast<double>(time) - platform::Time::Now();
}

// --- the page ---

void NewTiXianManager::DealyLoadUI() {
  if (UITiXian || loading_) return;
  LoadPage(false);
}

void NewTiXianManager::UITixianShow() {
  if (Plonq::UITiXian* page = UITiXian.get()) {
    page->Show();
    return;
  }
  // Also turns a hidden preload already under way into one that shows the page on arrival.
  showWhenLoaded_ = true;
  if (!loading_) LoadPage(true);
}

void NewTiXianManager::LoadPage(bool show) {
  loading_ = true;
  showWhenLoaded_ = showWhenLoaded_ || show;
  // The load may finish after this manager is destroyed, so the callback holds a Ref and tests it
  // instead of using this.
  platform::Ref<NewTiXianManager> self(this);
  Corlane::Vanta::LoadAsync(tixianUIName, [self](Corlane::Vanta::AssetPtr asset) {
    NewTiXianManager* mgr = self.get();
    if (!mgr) return;
    // Both flags are reset before anything below can fail, so a later call can start a new load.
    mgr->loading_ = false;
    const bool show = std::exchange(mgr->showWhenLoaded_, false);
    UIManager* hub = UIManager::ins;
    platform::GameObject* go = nullptr;
    if (asset && hub) go = asset->Instantiate(hub->gameObject().scene(), &hub->transform());
    Plonq::UITiXian* page = go ? go->GetComponent<Plonq::UITiXian>() : nullptr;
    if (!page) {
      Log::Error(std::string("cash-out: the redeem page ") + tixianUIName + " could not be made");
      if (go) go->scene().Destroy(go);
      // The board was left for the page; without it the player goes back at once.
      if (show && GameManager::ins && GameManager::ins->currentGameViewType == GameViewType::RedeemUI) {
        if (UIManager* h = UIManager::ins)
          h->TixianUIClose();
        else
          GameManager::ins->InMainGame();
      }
      return;
    }
    mgr->UITiXian = page;
    if (auto* rt = go->GetComponent<platform::RectTransform>())
      rt->setAnchoredPosition({0, 0});
    else
      go->transform().setLocalPosition({0, 0, 0});
    if (show)
      page->Show();
    else
      page->Hide();
  });
}

// --- the redeem ---

platform::Routine NewTiXianManager::Redeem(int32_t rowIndex) {
  if (GameManager* game = GameManager::ins) game->GetServerDateTime();
  NewTiXianManager* mgr = ins;
  Plonq::UITiXian* page = mgr ? mgr->UITiXian.get() : nullptr;
  Data::TixianItem* row = mgr ? mgr->Row(rowIndex) : nullptr;
  if (!row || !page) {
    Log::Error("cash-out: no row or page to redeem");
    co_return;
  }
  if (!CheckTiXianCond1(rowIndex)) {
    page->ShowTip(Plonq::UITiXian::kNoMoneyTip);
    co_return;
  }
  const uint64_t ticket = page->OpenUITixianOut(LocMoney::MoneyFormatWithLogo(row->money));
  platform::Ref<UITixianOut> panel(page->NodeTixianOut.get());
  if (ticket == 0 || !panel) co_return;

  // A destroyed panel ends the wait as well; otherwise the routine would never get past it.
  platform::WaitUntil closed{[panel, ticket] { return !panel || !panel->IsWaiting(ticket); }};
  co_await closed;

  const bool confirmed = panel && panel->TakeConfirmation(ticket);
  IsSuccer = false;
  // Pointers taken before the wait may be stale, so the manager and the row are fetched again.
  mgr = ins;
  if (!confirmed || !mgr) co_return;
  // The panel may have stood open for a while: the row and the balance are checked again.
  row = mgr->Row(rowIndex);
  // A row that left level 0 during the wait is not charged a second time.
  if (!row || row->level != 0) co_return;
  if (!CheckTiXianCond1(rowIndex)) {
    if (Plonq::UITiXian* p = mgr->UITiXian.get()) p->ShowTip(Plonq::UITiXian::kNoMoneyTip);
    co_return;
  }
  mgr->TixianStepOne(*row);
  M_SDK::TaEventLog("tixianCommit", {{"level", std::to_string(rowIndex)}});
}

}  // namespace Plonq
