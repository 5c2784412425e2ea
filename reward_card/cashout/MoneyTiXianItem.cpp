/*
 * Draws one row of the redeem ladder and turns its button click into a redeem run. SetInfo binds
 * the row by its id; from then on Update redraws it every frame from the saved record, the
 * manager's pay type and the player's balances. The row's level picks which of three stage objects
 * is visible. Drawing is not read-only: when stage 1 finds its reward count reached, it calls
 * TixianStepTwo, which changes and saves the record.
 */
#include "reward_card/cashout/MoneyTiXianItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "helpers/assets/PlonqTools.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "shell/LocMoney.h"

namespace Plonq {
namespace {
using PDM = PlayerDataManager;

constexpr const char* kGreen = "<color=#30F140>";
constexpr const char* kCountdownOver = "In process:<color=#db3136>0:00:00:00,000</color>";
constexpr double kTick = 1e-7;  // the smallest step of a countdown

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
  if (platform::Text* t = text.get()) t->setText(value);
}

// A target of 0 makes the caller's division infinite or NaN; such a share is drawn as a full bar.
void SetFill(const platform::Ref<platform::Image>& image, float share) {
  if (platform::Image* i = image.get()) i->setFillAmount(std::isfinite(share) ? share : 1.0f);
}

void SetActive(const platform::Ref<platform::GameObject>& go, bool on) {
  if (platform::GameObject* g = go.get()) g->SetActive(on);
}

// "${0}" of whole dollars. Appended, not prefixed: GCC 12 warns falsely on a prefix insert.
std::string Dollars(int64_t whole) {
  std::string s(1, '$');
  s += std::to_string(whole);
  return s;
}

// Fetched anew on each use, because the manager clears ins when it is destroyed.
NewTiXianManager* Manager() { return NewTiXianManager::ins; }

}  // namespace

// Days, hours, minutes, seconds and milliseconds of what is left.
std::string CountdownText(double remainingSeconds) {
  // An end already passed gives a negative remainder and lands here too.
  if (remainingSeconds < kTick) return kCountdownOver;
  // A damaged save can hold any end; ten thousand years are shown at most.
  const auto ms = static_cast<int64_t>(std::min(remainingSeconds, 3.2e11) * 1000.0);
  // Each unit is cut from the total and wrapped at the next larger one; days are not wrapped. For
  // example, 93784.5 s is 93,784,500 ms: 1 day, 2 hours, 3 minutes, 4 seconds and 500 ms.
  const int64_t days = ms / 86'400'000;
  const int64_t hours = ms / 3'600'000 % 24;
  const int64_t minutes = ms / 60'000 % 60;
  const int64_t seconds = ms / 1000 % 60;
  const int64_t millis = ms % 1000;
  char buf[96];
  std::snprintf(buf, sizeof buf, "In process:<color=#db3136>%lld:%02lld:%02lld:%02lld:%03lld</color>",
                static_cast<long long>(days), static_cast<long long>(hours), static_cast<long long>(minutes),
                static_cast<long long>(seconds), static_cast<long long>(millis));
  return buf;
}

void MoneyTiXianItem::Awake() {
  if (platform::Button* b = Redem_btn.get()) b->onClick.AddListener([this] { RedemBtnOnClick(); });
}

void MoneyTiXianItem::SetInfo(const Data::TixianItem& item) {
  rowId_ = item.id;
  SetText(money_txt, Dollars(item.money / 1000));
  UpdateUi();
}

Data::TixianItem* MoneyTiXianItem::tixianItem() const {
  NewTiXianManager* mgr = Manager();
  return mgr && rowId_ >= 0 ? mgr->Row(rowId_) : nullptr;
}

void MoneyTiXianItem::Update() {
  if (rowId_ >= 0) UpdateUi();
}

void MoneyTiXianItem::ShowStage(int level) {
  SetActive(tixianone_tr, level == 0);
  SetActive(tixianTwo_tr, level == 1);
  SetActive(tixianThree_tr, level == 2);
}

void MoneyTiXianItem::UpdateUi() {
  Data::TixianItem* row = tixianItem();
  if (!row) return;
  const int32_t method = Manager() ? Manager()->PayTypeId : 1;
  switch (row->level) {
    case 0: {
      ShowStage(0);
      SetActive(tip_tr, false);
      const int64_t money = PDM::Money();
      SetFill(slider_img, LocMoney::MoneyRate(money) / LocMoney::MoneyRate(row->money));
      SetText(money_txtpro, std::string(kGreen) + LocMoney::MoneyFormatWithLogo(money) + "</color>/" +
                                LocMoney::MoneyFormatWithLogo1(row->money));
      break;
    }
    case 1:
      ShowStage(1);
      // The row keeps the pay type it was redeemed with; the tip shows while the manager's current
      // one differs.
      SetActive(tip_tr, row->typeid_ != method);
      RefreshStageOne(*row);
      break;
    case 2: {
      ShowStage(2);
      SetActive(tip_tr, row->typeid_ != method);
      const int32_t g = PDM::GoldWood();
      SetFill(goldBarProgress, static_cast<float>(g) / static_cast<float>(row->goidBarNum));
      SetText(goidbar_txt, "Collect " + std::string(kGreen) + std::to_string(g) + "</color>/" +
                               std::to_string(row->goidBarNum));
      break;
    }
    default:
      break;
  }
}

// videoCount is a target for the running reward total, not a count from zero: a row redeemed at 12
// rewards gets 17, so its bar starts at 12/17.
void MoneyTiXianItem::RefreshStageOne(Data::TixianItem& row) {
  NewTiXianManager* mgr = Manager();
  const int32_t v = row.videoCount;
  const int32_t b = mgr && mgr->GameData ? mgr->GameData->BonusTimeNum.Value() : 0;
  SetText(time_txt, CountdownText(NewTiXianManager::RemainingSeconds(row.time)));
  SetFill(adslider_img, static_cast<float>(b) / static_cast<float>(v));
  // The total can pass the target, so the text stops there: 19 against 17 reads 17/17.
  SetText(adslidernum_txtpro,
          std::string(kGreen) + std::to_string(std::min(b, v)) + "</color>/" + std::to_string(v));
  SetText(adnum_txt, "Collect \u201CBonus Time\u201D rewards " + std::to_string(v) + " times");
  // Past this point TixianStepTwo raises the level, so the next draw takes stage 2 and does not
  // come back here.
  if (b < v || !mgr) return;
  // The countdown does not hold the row back: enough bonus-time rewards end stage 1.
  mgr->TixianStepTwo(row);
  SetText(adnum_txt, "Wait for the countdown to end");
}

void MoneyTiXianItem::SetImage() {
  const int32_t method = Manager() ? Manager()->PayTypeId : 1;
  PlonqTools::LoadSprite(paypal_img.get(), NewTiXianManager::atlasName, std::to_string(method) + "_2");
  const Data::TixianItem* row = tixianItem();
  // With no row the type counts as 0, which shares sprite "1" with type 1.
  const int32_t used = row ? row->typeid_ : 0;
  PlonqTools::LoadSprite(NewIcon_img.get(), NewTiXianManager::atlasName,
                         used < 2 ? "1" : std::to_string(used));
}

void MoneyTiXianItem::RedemBtnOnClick() {
  if (rowId_ < 0) return;
  // Only the index is handed on: the routine waits for the player and looks the row up again
  // afterwards.
  StartRoutine(NewTiXianManager::Redeem(rowId_));
}

}  // namespace Plonq
