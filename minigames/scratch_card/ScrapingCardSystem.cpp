/*
 * Runs the card page: deals nine random cells, shows them under the scratch layer, pays them once
 * the card is finished and offers a rewarded ad when no card is in hand. A finished card is
 * written to the saved payout before the counters change, and each credit then takes its cell off
 * that record. The stored counters decide what can be pressed, and UpdateUI carries them over to
 * the buttons and the layer, so it has to follow each change to them. An ad adds a card, which is
 * dealt after the old one has flown off.
 */
#include "minigames/scratch_card/ScrapingCardSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "ad_offers/FlyGiftBox.h"
#include "board/AUDIOTYPE.h"
#include "board/GameManager.h"
#include "board/M_AudioManager.h"
#include "board/MainGameUI.h"
#include "helpers/event/M_EventID.h"
#include "helpers/event/M_EventManager.h"
#include "helpers/math/ListUtils.h"
#include "minigames/scratch_card/RewardItem.h"
#include "minigames/scratch_card/ScrapingCardData.h"
#include "minigames/scratch_card/ScrapingCardMgr.h"
#include "minigames/scratch_card/Scratchers.h"
#include "minigames/scratch_card/ScratchersEnterBtn.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/Tasks.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "shell/EVENTLOG.h"
#include "shell/LocMoney.h"
#include "shell/M_AdController.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using platform::Log;
using platform::Random;
using Zorvy::Helper::Event::M_EventID;
using Zorvy::Helper::Event::M_EventManager;

constexpr int kCells = 9;
constexpr int kSpinnerTurns = 6;

// Inclusive of both ends.
int32_t Draw(int32_t lo, int32_t hi) { return hi <= lo ? lo : Random::Range(lo, hi + 1); }

void Raise(M_EventID id) { M_EventManager::Instance().DispatchEvent(id); }

// The sum is formed before it is clamped, so it must itself fit in 64 bits. That is why money is
// capped at half the 64-bit range: a full balance plus a reward still does not overflow.
int64_t ClampAdd(int64_t a, int64_t b, int64_t hi) { return std::clamp<int64_t>(a + b, 0, hi); }
}  // namespace

// --- dealing ---

// Shares `total` over `cells` cells in order: every share but the last is `floor` plus a draw up to
// what is left minus the kind's reserve (`perCell` for every cell of the kind); the last takes the
// rest. Where the reserve is more than is left, each reserve is what is left over the cells left, so
// no share is ever negative and the shares always sum to the total.
std::vector<int32_t> ScrapingCardSystem::Share(int32_t total, int cells, int32_t floor, int32_t perCell,
                                               int32_t& left, int32_t& index) {
  // Money, 1000 over 3 cells at 500 each: the full reserve of 1500 is more than is left, so 1000 /
  // 3 = 333 is held back and the first share is 0 to 667. If it is 400, the second holds back 300
  // of 600 and draws 0 to 300, and the last takes what remains. Coins, 3000 over 2 cells with
  // floor 600: 1200 is held back, the first share is 600 to 2400, and the last gets at least 600.
  std::vector<int32_t> out;
  left = std::max(total, 0);
  const int64_t fullReserve = static_cast<int64_t>(perCell) * cells;
  for (index = 0; index < cells; ++index) {
    if (index == cells - 1) {
      out.push_back(left);
      left = 0;
      break;
    }
    const int32_t cellsLeft = cells - index;
    const int32_t reserve = fullReserve <= left ? static_cast<int32_t>(fullReserve)
                                                : std::min<int32_t>(perCell * cellsLeft, left / cellsLeft);
    // The floor gives way to a smaller reserve. The share is then at most what is left, which
    // keeps the remainder from going negative.
    const int32_t base = std::min(floor, reserve);
    const int32_t share = base + Draw(0, left - reserve);
    out.push_back(share);
    left -= share;
  }
  return out;
}

std::map<int, ScrapingReward> ScrapingCardSystem::Deal(const DealRanges& r) {
  // Two to six cells hold money, and coins take at most 8 minus that, so at least one cell is left
  // for blanks and balls. With 4 money and 3 coin cells, 2 remain: 0 to 2 of them are blank and
  // the others hold balls.
  const int m = Draw(2, 6);
  const int c = Draw(0, 8 - m);
  const int rest = kCells - m - c;
  const int e = Draw(0, std::min(rest, 2));
  const int b = kCells - m - c - e;
  Log::Info("ScrapingCardSystem: deal r=" + std::to_string(rest) + " m=" + std::to_string(m) +
            " c=" + std::to_string(c) + " e=" + std::to_string(e) + " b=" + std::to_string(b));

  const auto& money = m <= 4 ? r.money2To4 : r.money5To6;
  const int32_t moneyTotal = Draw(money[0], money[1]);
  int32_t coinTotal = 0;
  if (c >= 1 && c <= 3) coinTotal = Draw(r.goid1To3[0], r.goid1To3[1]);
  // The upper end is left out for four to seven coin cells.
  if (c >= 4)
    coinTotal = r.goid4To7[1] > r.goid4To7[0] ? Draw(r.goid4To7[0], r.goid4To7[1] - 1) : r.goid4To7[0];
  // There can be more ball cells than balls. With 5 balls over 7 cells the reserve is 5 / 7 = 0,
  // which also lowers the floor to 0, so a ball cell may hold nothing; ScrapingFinish leaves such
  // a cell out of the saved payout.
  const int32_t ballTotal = Draw(5, 19);

  int32_t left = 0, index = 0;
  std::vector<ScrapingReward> cells;
  for (int32_t v : Share(moneyTotal, m, 0, 500, left, index)) cells.push_back({RewardType::Money, v});
  if (c > 0)
    for (int32_t v : Share(coinTotal, c, 600, 600, left, index)) cells.push_back({RewardType::Gold, v});
  if (b > 0)
    for (int32_t v : Share(ballTotal, b, 1, 1, left, index)) cells.push_back({RewardType::Ball, v});
  for (int i = 0; i < e; ++i) cells.push_back({RewardType::Empty, 0});
  // Up to here the cells stand grouped by kind. The order after this call gives the positions 0 to
  // 8 under which the cells look up their reward.
  ListUtils::ListRandom(cells);
  std::map<int, ScrapingReward> dic;
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) dic[i] = cells[static_cast<size_t>(i)];
  return dic;
}

std::map<int, ScrapingReward> ScrapingCardSystem::GetRewardDic() {
  rewardDic = Deal(ranges);
  // These members describe the current deal only. Each is zeroed first, and the three index
  // members end up as the number of money, coin and ball cells.
  maxMoneyNum = maxGoidNum = maxballNum = 0;
  _moneyindex = _goidindex = _ballindex = 0;
  for (const auto& [pos, cell] : rewardDic) {
    if (cell.type == RewardType::Money) ++_moneyindex;
    if (cell.type == RewardType::Gold) ++_goidindex;
    if (cell.type == RewardType::Ball) ++_ballindex;
  }
  return rewardDic;
}

// --- the card ---

void ScrapingCardSystem::SetRewardItem() {
  if (Scratchers* layer = scratchers.get()) layer->GetScratchersProgress(nullptr);
  GetRewardDic();
  // Dropping dead references first makes the size test below mean nine living cells, which is why
  // the loop there uses them unchecked.
  std::erase_if(rewardItemList, [](const platform::Ref<RewardItem>& r) { return !r; });
  platform::Transform* root = rewardRoot ? &rewardRoot->transform() : nullptr;
  if (rewardItemList.size() == kCells) {
    for (auto& item : rewardItemList) item->SetReward(rewardDic);
  } else if (root) {
    // Walks a copy, because destroying a child changes the root's own list. The old cells have to
    // go at once: a new cell's Index is its place among the parent's children, and leftovers would
    // shift it away from the keys of rewardDic.
    for (platform::Transform* child : std::vector<platform::Transform*>(root->children()))
      gameObject().scene().DestroyImmediate(&child->gameObject());
    rewardItemList.clear();
    for (int i = 0; i < kCells; ++i) {
      platform::GameObject* go = gameObject().scene().Instantiate(itemPref, root);
      RewardItem* item = go ? go->GetComponent<RewardItem>() : nullptr;
      // A failed cell leaves the list short of nine, so the next deal comes back to this branch
      // and builds the whole set again.
      if (!item) {
        Log::Error("ScrapingCardSystem: the cell template " + itemPref + " makes no cell");
        if (go) gameObject().scene().DestroyImmediate(go);
        continue;
      }
      // Set before SetReward, since the cell takes its pictures from the page.
      item->page = this;
      rewardItemList.emplace_back(item);
      item->SetReward(rewardDic);
    }
  } else {
    Log::Error("ScrapingCardSystem: the page has no cell parent");
  }
  if (root) {
    // RefreshCardAnim leaves the root turned and off to the side, so the new card is put back in
    // the centre here, after stopping any tween that would go on moving it.
    platform::Tweens::Kill(*root);
    root->setLocalPosition({0, 0, 0});
    root->setLocalRotation(0);
  }
  handTimer = 0;
  UpdateUI();
}

void ScrapingCardSystem::UpdateUI() {
  // Three states follow from the two counters. With a card in hand the layer can be scratched;
  // with none in hand and fewer than 5 used today the ad button shows; otherwise the text about
  // tomorrow does. After 2 finished cards the count reads "3/5", and it stays at "0/5" if more
  // than 5 were used.
  const bool inHand = ScrapingCardData::RemainingScrapingCardTimes() > 0;
  const int32_t used = ScrapingCardData::TodayUsedScrapingCardTimes();
  const int32_t perDay = ScrapingCardData::TodayRemainingScrapingCardTimes;
  isCanUse = inHand;
  if (Scratchers* layer = scratchers.get()) layer->isCanScrapeCard = inHand;
  const bool adShown = !inHand && used < perDay;
  if (platform::Button* ad = btnAd.get()) ad->gameObject().SetActive(adShown);
  if (platform::Text* t = txtTomorrow.get()) t->gameObject().SetActive(!inHand && !adShown);
  if (platform::Button* free = btnFree.get()) free->gameObject().SetActive(false);
  // The mask over the card takes presses only while there is nothing to scratch.
  if (platform::Button* mask = maskBtn.get()) mask->gameObject().SetActive(!inHand);
  if (platform::Text* t = countTxt.get())
    t->setText(std::to_string(std::max(perDay - used, 0)) + "/" + std::to_string(perDay));
}

void ScrapingCardSystem::RefreshCardAnim() {
  platform::Transform* root = rewardRoot ? &rewardRoot->transform() : nullptr;
  if (!root) {
    SetRewardItem();
    return;
  }
  platform::Tweens::Kill(*root);
  platform::Ref<ScrapingCardSystem> self(this);
  platform::DOLocalRotate(*root, root->localRotation() + 360, 1, platform::RotateMode::FastBeyond360);
  // The new card is dealt only when the old one has flown off, so the player does not see the
  // cells change. The page may be destroyed within that second, hence the Ref.
  platform::DOLocalMove(*root, platform::Vec2{-1000, -500}, 1).OnComplete([self] {
    if (ScrapingCardSystem* page = self.get()) page->SetRewardItem();
  });
}

void ScrapingCardSystem::ScrapingFinish(bool /*isSkipAnim*/) {
  // The finished flag is set before anything is paid, so a second call for the same card, such as
  // from the back button, stops at the check.
  Scratchers* layer = scratchers.get();
  if (layer && layer->isFinished) return;  // a revealed card has been paid
  if (layer) {
    layer->isFinished = true;
    layer->SetCoverAlpha(0);
  }
  // The payout is saved before the counters move, and with them, so a kill before the credit
  // loses nothing: the next set-up pays what is left of it.
  std::vector<platform::Ref<RewardItem>> cells = rewardItemList;
  // Dead references are removed before the sort because its comparison reads Index from both
  // sides. Sorting makes the payout run in card order, whatever the order of the list.
  std::erase_if(cells, [](const platform::Ref<RewardItem>& r) { return !r; });
  std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a->Index < b->Index; });
  // An earlier card may still have uncredited cells in the record, so this card's cells are added
  // to them instead of replacing them.
  ScrapingCardData::Pending pending = ScrapingCardData::ReadPending().value_or(ScrapingCardData::Pending{});
  for (const auto& cell : cells)
    if (cell->reward.type != RewardType::Empty && cell->reward.count > 0)
      pending.cells.push_back(cell->reward);
  const int32_t remaining = std::max(ScrapingCardData::RemainingScrapingCardTimes() - 1, 0);
  const int32_t today = ScrapingCardData::TodayUsedScrapingCardTimes() + 1;
  const int32_t used = ScrapingCardData::UsedScrapingCardTimes() + 1;
  // The order is the one RecoverPendingPayout reads: remaining, used today, used ever. These are
  // the values after this card, so they can be written again without counting it twice.
  pending.counters = std::array<int32_t, 3>{remaining, today, used};
  ScrapingCardData::WritePending(pending);
  ScrapingCardData::RemainingScrapingCardTimes(remaining);
  ScrapingCardData::TodayUsedScrapingCardTimes(today);
  ScrapingCardData::UsedScrapingCardTimes(used);
  pending.counters.reset();
  // Saved again without the counters, so that a recovery after later changes does not put these
  // values back.
  ScrapingCardData::WritePending(pending);
  UpdateUI();
  // The payout goes on after the page hides (leaving pays a touched card), so the screen hub owns it;
  // each cell is held weakly and the saved record covers a cell that is gone.
  platform::Tasks::Run(UIManager::ins, PayOut(std::move(cells)));
}

platform::Task<void> ScrapingCardSystem::PayOut(std::vector<platform::Ref<RewardItem>> cells) {
  if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(AUDIOTYPE::MoreCoins);
  for (auto& cell : cells) {
    // The cells start 50 ms apart, the ninth 400 ms after the first. One that has been destroyed
    // is passed over, and its reward stays in the saved record for the next set-up.
    if (RewardItem* item = cell.get()) item->RewardStart();
    co_await platform::Tasks::Delay(50);
  }
}

void ScrapingCardSystem::Credit(const ScrapingReward& reward) {
  // Credit also runs from the recovery during set-up, when there may be no hub; the reward is
  // still booked and only the floating number is left out.
  UIManager* hub = UIManager::ins;
  switch (reward.type) {
    case RewardType::Money:
      PlayerDataManager::Money(
          ClampAdd(PlayerDataManager::Money(), reward.count, std::numeric_limits<int64_t>::max() / 2));
      Raise(M_EventID::ChangeMoney);
      if (hub)
        hub->ShowAddValueNumText(LocMoney::MoneyFormatWithLogo(reward.count), hub->moneyNumTextParent,
                                 {0, 1, 0, 1}, {1, 1, 1});
      break;
    case RewardType::Gold:
      PlayerDataManager::Coin(static_cast<int32_t>(
          ClampAdd(PlayerDataManager::Coin(), reward.count, std::numeric_limits<int32_t>::max())));
      Raise(M_EventID::ChangeCoin);
      if (hub)
        hub->ShowAddValueNumText(std::to_string(reward.count), hub->coinsNumTextParent,
                                 {1, 237 / 255.0f, 13 / 255.0f, 1}, {1, 1, 1});
      break;
    case RewardType::Ball:
      // Without a running game the balls are added straight to the player's data, and the change
      // event is raised here.
      if (GameManager* game = GameManager::ins) {
        game->AddBall(reward.count, false, "RewardItem", 0, {}, 0);
      } else {
        PlayerDataManager::Ball(static_cast<int32_t>(
            ClampAdd(PlayerDataManager::Ball(), reward.count, std::numeric_limits<int32_t>::max())));
        Raise(M_EventID::ChangeBall);
      }
      break;
    case RewardType::Empty:
      // Nothing to take off the record either, since ScrapingFinish does not save blank cells.
      return;
  }
  // Off the saved payout, so a later start does not pay it again.
  if (std::optional<ScrapingCardData::Pending> pending = ScrapingCardData::ReadPending()) {
    // Only the first equal entry goes, so two cells with the same reward need two credits to leave
    // the record. A record that still holds counters is kept even when its cells run out, because
    // those values have yet to be written.
    auto it = std::find(pending->cells.begin(), pending->cells.end(), reward);
    if (it != pending->cells.end()) pending->cells.erase(it);
    if (pending->cells.empty() && !pending->counters)
      ScrapingCardData::ClearPending();
    else
      ScrapingCardData::WritePending(*pending);
  }
}

// --- ads ---

void ScrapingCardSystem::SetButtonsResponding(bool on) {
  // The back button is blocked as well, so the player cannot leave through it while the page waits
  // for an ad.
  if (platform::Button* b = btnAd.get()) b->setInteractable(on);
  if (platform::Button* b = btnFree.get()) b->setInteractable(on);
  if (platform::Button* b = btnBack.get()) b->setInteractable(on);
}

void ScrapingCardSystem::OnClickAdBtn() {
  // Both the ad and the free button lead here. The flag keeps a second press from starting another
  // wait beside the first, and it is cleared by the stop step in SpinForAd.
  if (spinning_) return;
  spinning_ = true;
  SetButtonsResponding(false);
  platform::Tasks::Run(this, SpinForAd());
}

platform::Task<void> ScrapingCardSystem::SpinForAd() {
  platform::GameObject* spinner = loadingImage.get();
  if (spinner) {
    spinner->SetActive(true);
    spinner->transform().setLocalRotation(0);
  }
  // Shared by both ways out, the ad being ready and the wait running out. The spinner is fetched
  // afresh because it may have gone during a delay.
  auto stop = [this] {
    spinning_ = false;
    if (platform::GameObject* s = loadingImage.get()) {
      platform::Tweens::Kill(s->transform());
      s->SetActive(false);
    }
    SetButtonsResponding(true);
  };
  // Each pass turns the spinner by half a turn in 0.5 s and then asks for an ad, so the wait lasts
  // 3 s at most and ends early once one is ready.
  for (int turn = 0; turn < kSpinnerTurns; ++turn) {
    if (platform::GameObject* s = loadingImage.get())
      platform::DOLocalRotate(s->transform(), s->transform().localRotation() - 180, 0.5f,
                              platform::RotateMode::FastBeyond360)
          .SetEase(platform::Ease::Linear);
    co_await platform::Tasks::Delay(500);
    M_AdController* ads = M_AdController::Instance();
    if (ads && ads->IsRewardedVideoReady()) {
      stop();
      // Handlers left from an earlier attempt are dropped before new ones are added; otherwise one
      // watched ad could give two cards.
      RemoveAdHandlers();
      platform::Ref<ScrapingCardSystem> self(this);
      adCompleteId_ = ads->onRewardVideoComplete.Add([self](const std::string&) {
        if (ScrapingCardSystem* page = self.get()) page->OnAdComplete();
      });
      adErrorId_ = ads->onRewardVideoError.Add([self](const std::string&) {
        if (ScrapingCardSystem* page = self.get()) page->RemoveAdHandlers();
      });
      ads->ShowRewardVideoAd(ToString(EVENTLOG::ScartchCard));
      co_return;
    }
    Log::Info("广告无填充");
  }
  stop();
}

void ScrapingCardSystem::RemoveAdHandlers() {
  if (M_AdController* ads = M_AdController::Instance()) {
    if (adCompleteId_) ads->onRewardVideoComplete.Remove(adCompleteId_);
    if (adErrorId_) ads->onRewardVideoError.Remove(adErrorId_);
  }
  // An id of 0 means no handler is registered, so this can be called repeatedly, as the ad
  // callbacks, the next attempt and OnDestroy do.
  adCompleteId_ = adErrorId_ = 0;
}

void ScrapingCardSystem::OnAdComplete() {
  // Unsubscribing comes first, so a further completion event does not add another card. The
  // counter is raised before the calls below, because UpdateUI reads it from the store.
  RemoveAdHandlers();
  ScrapingCardData::RemainingScrapingCardTimes(ScrapingCardData::RemainingScrapingCardTimes() + 1);
  handTimer = 0;
  // Only a revealed card is replaced; one that is still unfinished stays on the page.
  if (Scratchers* layer = scratchers.get(); layer && layer->isFinished) RefreshCardAnim();
  UpdateUI();
  // The first rewarded card unlocks the flying gift box.
  if (!PlayerDataManager::IsFlyBoxGiftOpen()) {
    PlayerDataManager::IsFlyBoxGiftOpen(true);
    if (FlyGiftBox* box = UIManager::ins ? UIManager::ins->flyGiftBox.get() : nullptr) box->Fly();
  }
}

void ScrapingCardSystem::OnClickMaskBtn() {
  // A press on the mask draws attention to the ad button, so it does nothing when that button is
  // not on offer: with a card in hand or the day's 5 used up.
  const bool inHand = ScrapingCardData::RemainingScrapingCardTimes() > 0;
  if (inHand ||
      ScrapingCardData::TodayUsedScrapingCardTimes() >= ScrapingCardData::TodayRemainingScrapingCardTimes)
    return;
  if (platform::Button* ad = btnAd.get()) {
    // Stopped and set back to full size first. A press in the middle of a pulse would otherwise
    // take the enlarged scale as its start, and the button would stay too big. Four yoyo loops are
    // two pulses in 0.8 s, ending at the starting size.
    platform::Tweens::Kill(ad->transform());
    ad->transform().setLocalScale({1, 1, 1});
    platform::DOScale(ad->transform(), 1.2f, 0.2f).SetLoops(4, platform::LoopType::Yoyo);
  }
}

// --- the hint ---

void ScrapingCardSystem::CloseHand() {
  if (platform::GameObject* h = hand.get()) h->SetActive(false);
  isShowHand = false;
}

void ScrapingCardSystem::CardStartSetting() { Log::Info("ScrapingCardSystem: the card is being scratched"); }

// --- leaving and coming back ---

void ScrapingCardSystem::OnClickBackBtn() {
  UIManager::IsGuaGuaka = false;
  Scratchers* layer = scratchers.get();
  // Started and not finished: the card is paid now.
  if (!isCanUse && layer && layer->isCanScrapeCard && !layer->isFinished) ScrapingFinish(true);
  if (GameManager* game = GameManager::ins) game->InMainGame();
  gameObject().SetActive(false);
  // Refreshed after ScrapingFinish has had its chance to run, so the counters already include a
  // card paid on leaving.
  if (ScratchersEnterBtn* entry = ScrapingCardMgr::Instance().enterBtn.get()) {
    entry->ShowBtnAnim();
    entry->UpdateData();
  }
  if (MainGameUI* main = MainGameUI::ins)
    if (platform::GameObject* bg = main->ScrapingCardSystemBg.get()) bg->SetActive(false);
}

void ScrapingCardSystem::Awake() {
  // A button that is not set is skipped. The listener holds the page through a Ref, so a click
  // that arrives after the page is gone does nothing.
  auto bind = [this](platform::Button* b, void (ScrapingCardSystem::*fn)()) {
    if (!b) return;
    platform::Ref<ScrapingCardSystem> self(this);
    b->onClick.AddListener([self, fn] {
      if (ScrapingCardSystem* page = self.get()) (page->*fn)();
    });
  };
  bind(btnAd.get(), &ScrapingCardSystem::OnClickAdBtn);
  bind(btnFree.get(), &ScrapingCardSystem::OnClickAdBtn);
  bind(btnBack.get(), &ScrapingCardSystem::OnClickBackBtn);
  bind(maskBtn.get(), &ScrapingCardSystem::OnClickMaskBtn);
  if (platform::GameObject* h = hand.get()) h->SetActive(false);
  if (platform::GameObject* s = loadingImage.get()) s->SetActive(false);
}

void ScrapingCardSystem::Start() {
  started_ = true;
  SetRewardItem();
}

void ScrapingCardSystem::OnEnable() {
  if (!started_) return;  // the first showing deals in Start
  Scratchers* layer = scratchers.get();
  // On coming back, a revealed card is exchanged only if another is in hand; an unfinished one is
  // kept with its rewards.
  if (ScrapingCardData::RemainingScrapingCardTimes() > 0 && layer && layer->isFinished) RefreshCardAnim();
  UpdateUI();
}

void ScrapingCardSystem::Update() {
  handTimer += platform::Time::deltaTime();
  // The stored counter is tested last, so the preference store is read only once the hint is due
  // and not yet showing, not on each frame.
  if (handTimer >= handTipsTime && !isShowHand && isCanUse &&
      ScrapingCardData::RemainingScrapingCardTimes() > 0) {
    if (platform::GameObject* h = hand.get()) h->SetActive(true);
    isShowHand = true;
  }
}

void ScrapingCardSystem::OnDestroy() {
  // The ad controller can outlive the page, so its handlers are taken back here. The manager's
  // reference is cleared only if it still points to this page, which leaves a newer page in place.
  RemoveAdHandlers();
  if (ScrapingCardMgr::Instance().scrapingCardSystem.get() == this)
    ScrapingCardMgr::Instance().scrapingCardSystem.reset();
}

}  // namespace Plonq
