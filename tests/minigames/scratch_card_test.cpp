#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ad_offers/FlyGiftBox.h"
#include "board/CheckRewardCardStatus.h"
#include "board/GameManager.h"
#include "board/GameViewType.h"
#include "board/MainGameUI.h"
#include "minigames/scratch_card/RewardItem.h"
#include "minigames/scratch_card/ScrapingCardData.h"
#include "minigames/scratch_card/ScrapingCardMgr.h"
#include "minigames/scratch_card/ScrapingCardSystem.h"
#include "minigames/scratch_card/Scratchers.h"
#include "minigames/scratch_card/ScratchersEnterBtn.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/LocMoney.h"
#include "shell/M_AdController.h"
#include "shell/UIManager.h"
#include "tests/support/Harness.h"

namespace Plonq::test {
namespace {

using Data = ScrapingCardData;
using PDM = PlayerDataManager;
using platform::Vec2;
using Quenbrook::Sdk::Gift::RewardGiftSDK;

// What a dealt card pays, by kind.
struct Payout {
  int64_t money = 0, coins = 0, balls = 0;
};

platform::PrefsStore& Prefs() { return *platform::Context::Get<platform::PrefsStore>(); }

// The real game on a fresh data folder with the rewards gate open (a little money and a reward-card
// service), past its loading screen.
class ScratchCardTest : public ::testing::Test {
 public:
  ScratchCardTest() { Start(); }

  void Start() {
    {
      platform::Scene::BuildScope build(h.scene());
      if (!h.scene().FindObjectOfType<RewardGiftSDK>(true))
        h.scene().CreateObject("RewardGiftSDK")->AddComponent<RewardGiftSDK>();
    }
    if (PDM::Money() <= 0) PDM::Money(100);
    h.RunFor(8);
  }
  void Restart() {
    h.Restart();
    Start();
  }

  ScratchersEnterBtn* Entry() { return ScrapingCardMgr::Instance().enterBtn.get(); }
  ScrapingCardSystem* Page() { return ScrapingCardMgr::Instance().scrapingCardSystem.get(); }
  Scratchers* Layer() { return Page() ? Page()->scratchers.get() : nullptr; }

  void Open() {
    ASSERT_NE(Entry(), nullptr) << "the gate opened, so the entry is set up";
    ASSERT_TRUE(Entry()->gameObject().activeInHierarchy());
    Entry()->btnScratchersEnter->onClick.Invoke();
    h.Step(4);
    ASSERT_NE(Page(), nullptr);
    ASSERT_TRUE(Page()->gameObject().activeInHierarchy());
  }
  void Back() { Page()->btnBack->onClick.Invoke(); }

  // The layer's rectangle on screen.
  platform::Rect LayerRect() { return Layer()->GetComponent<platform::RectTransform>()->screenRect(); }
  // A real drag through the event system, one frame per point.
  void Stroke(std::initializer_list<Vec2> points) {
    auto it = points.begin();
    h.Press(*it);
    h.Step();
    for (++it; it != points.end(); ++it) {
      h.Drag(*it);
      h.Step();
    }
    h.Release(*(points.end() - 1));
    h.Step();
  }
  // Zig-zags over the whole layer, row by row.
  void ScratchAll() {
    const platform::Rect r = LayerRect();
    h.Press({r.x + 5, r.y + r.height - 5});
    h.Step();
    for (float y = r.y + r.height - 5; y > r.y; y -= 12) {
      for (float x = r.x + 5; x < r.x + r.width; x += 30) {
        h.Drag({x, y});
        h.Step();
      }
      h.Drag({r.x + 5, y - 6});
      h.Step();
    }
    h.Release({r.x + 5, r.y + 5});
    h.Step();
  }
  Payout CardPayout() {
    Payout p;
    for (const auto& [pos, r] : Page()->rewardDic) {
      if (r.type == RewardType::Money) p.money += r.count;
      if (r.type == RewardType::Gold) p.coins += r.count;
      if (r.type == RewardType::Ball) p.balls += r.count;
    }
    return p;
  }

  plonq::test::Harness h;
};

TEST_F(ScratchCardTest, AFreshInstallHasOneFreeCardAndTheWholeDay) {
  EXPECT_EQ(Data::RemainingScrapingCardTimes(), 1);
  EXPECT_EQ(Prefs().GetString(Data::kDailyTimeKey), "2027-01-01") << "the counting day starts at the set-up";
  ASSERT_NE(Entry(), nullptr);
  EXPECT_EQ(Entry()->txtScrapingRemaining->text(), "5/5");
  EXPECT_TRUE(Entry()->tipScrapingRedTip->activeSelf());
  Open();
  EXPECT_TRUE(UIManager::IsGuaGuaka);
  EXPECT_EQ(GameManager::ins->currentGameViewType, GameViewType::MainGame) << "a page over the board";
  EXPECT_TRUE(MainGameUI::ins->ScrapingCardSystemBg->activeSelf());
  ScrapingCardSystem* page = Page();
  EXPECT_EQ(page->countTxt->text(), "5/5");
  EXPECT_FALSE(page->btnAd->gameObject().activeSelf());
  EXPECT_FALSE(page->btnFree->gameObject().activeSelf());
  EXPECT_FALSE(page->txtTomorrow->gameObject().activeSelf());
  EXPECT_TRUE(page->isCanUse);
  EXPECT_TRUE(Layer()->isCanScrapeCard);
  ASSERT_EQ(page->rewardItemList.size(), 9u);
  // Each cell shows its own reward, a count of 0 as no number.
  for (const auto& ref : page->rewardItemList) {
    RewardItem* cell = ref.get();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reward, page->rewardDic.at(cell->Index));
    EXPECT_EQ(cell->count->text().empty(), cell->reward.count <= 0);
  }
  // The hint shows after three seconds on an untouched card.
  EXPECT_FALSE(page->hand->activeSelf());
  h.RunFor(3.2);
  EXPECT_TRUE(page->hand->activeSelf());
}

TEST_F(ScratchCardTest, LeavingBeforeAnyStrokeKeepsTheCardAndOneStrokeThenLeavingPaysIt) {
  Open();
  Back();
  h.Step();
  EXPECT_FALSE(UIManager::IsGuaGuaka);
  EXPECT_FALSE(Page()->gameObject().activeSelf());
  EXPECT_FALSE(MainGameUI::ins->ScrapingCardSystemBg->activeSelf());
  EXPECT_EQ(Data::RemainingScrapingCardTimes(), 1);
  EXPECT_EQ(Data::UsedScrapingCardTimes(), 0);

  // Again, with one short stroke that reveals little.
  Open();
  const platform::Rect r = LayerRect();
  const Vec2 c = r.center();
  Stroke({c, {c.x + 30, c.y}, {c.x + 60, c.y}});
  EXPECT_FALSE(Page()->isCanUse) << "the first stroke touches the card";
  EXPECT_FALSE(Page()->hand->activeSelf());
  EXPECT_FALSE(Layer()->isFinished);
  const Payout pay = CardPayout();
  const int64_t money = PDM::Money();
  const int32_t coins = PDM::Coin(), balls = PDM::Ball();
  Back();
  EXPECT_EQ(Data::RemainingScrapingCardTimes(), 0);
  EXPECT_EQ(Data::TodayUsedScrapingCardTimes(), 1);
  EXPECT_EQ(Data::UsedScrapingCardTimes(), 1);
  EXPECT_TRUE(Layer()->isFinished);
  h.RunFor(3);
  EXPECT_EQ(PDM::Money(), money + pay.money);
  EXPECT_EQ(PDM::Coin(), coins + pay.coins);
  EXPECT_GE(PDM::Ball(), balls + pay.balls);
  EXPECT_FALSE(Prefs().HasKey(Data::kPendingKey)) << "everything credited";
  // The board's counters show the new balances.
  EXPECT_EQ(UIManager::ins->txtMoney->text(), LocMoney::MoneyFormat(PDM::Money()));
  EXPECT_EQ(Entry()->txtScrapingRemaining->text(), "4/5");

  // Back on the page the paid card stays revealed and takes no strokes; one more ad card is offered.
  Open();
  EXPECT_FALSE(Layer()->isCanScrapeCard);
  EXPECT_TRUE(Page()->btnAd->gameObject().activeSelf());
  const int64_t after = PDM::Money();
  Back();
  h.RunFor(3);
  EXPECT_EQ(PDM::Money(), after) << "a finished card is never paid twice";
}

TEST_F(ScratchCardTest, ScratchingPastTheThresholdRevealsAndPaysTheWholeCard) {
  Open();
  const Payout pay = CardPayout();
  const int64_t money = PDM::Money();
  ScratchAll();
  ASSERT_TRUE(Layer()->isFinished);
  EXPECT_GT(Layer()->GetScratchersProgress(&Layer()->renderTexture()), 0.65f);
  EXPECT_EQ(Data::RemainingScrapingCardTimes(), 0);
  EXPECT_EQ(Page()->countTxt->text(), "4/5");
  EXPECT_TRUE(Page()->btnAd->gameObject().activeSelf()) << "no card left, four more today";
  h.RunFor(3);
  EXPECT_EQ(PDM::Money(), money + pay.money);
}

TEST_F(ScratchCardTest, StrokesOnAFinishedCardNeverFinishOrPayItAgain) {
  // Two cards in hand: the first one revealed stays on the page, still taking strokes.
  Data::RemainingScrapingCardTimes(2);
  Open();
  ScratchAll();
  ASSERT_TRUE(Layer()->isFinished);
  h.RunFor(3);
  EXPECT_EQ(Data::RemainingScrapingCardTimes(), 1);
  EXPECT_TRUE(Layer()->isCanScrapeCard);
  const int64_t money = PDM::Money();
  const int32_t coins = PDM::Coin();
  ScratchAll();
  EXPECT_FALSE(Page()->isCanUse);
  Back();
  h.RunFor(3);
  EXPECT_EQ(PDM::Money(), money);
  EXPECT_EQ(PDM::Coin(), coins);
  EXPECT_EQ(Data::RemainingScrapingCardTimes(), 1) << "the second card is still in hand";
  EXPECT_EQ(Data::UsedScrapingCardTimes(), 1);
  // Shown again with a card in hand, the page deals it.
  Open();
  h.RunFor(1.5);
  EXPECT_FALSE(Layer()->isFinished);
  EXPECT_TRUE(Page()->isCanUse);
}

TEST_F(ScratchCardTest, AKillBetweenFinishingAndCreditingLosesNothing) {
  Open();
  const Payout pay = CardPayout();
  const int64_t money = PDM::Money();
  const int32_t coins = PDM::Coin();
  Stroke({LayerRect().center(), {LayerRect().center().x + 40, LayerRect().center().y}});
  Back();
  h.Step(3);  // the payout has started; nothing has been credited yet
  ASSERT_TRUE(Prefs().HasKey(Data::kPendingKey));
  EXPECT_EQ(PDM::Money(), money);
  Restart();
  EXPECT_EQ(PDM::Money(), money + pay.money);
  EXPECT_EQ(PDM::Coin(), coins + pay.coins);
  EXPECT_EQ(Data::RemainingScrapingCardTimes(), 0);
  EXPECT_EQ(Data::UsedScrapingCardTimes(), 1);
  EXPECT_FALSE(Prefs().HasKey(Data::kPendingKey));
  h.RunFor(5);
  EXPECT_EQ(PDM::Money(), money + pay.money) << "paid once";

  // A kill before the counters were written: the saved record writes them.
  Data::Pending pending;
  pending.cells = {{RewardType::Gold, 700}};
  pending.counters = std::array<int32_t, 3>{0, 2, 2};
  Data::WritePending(pending);
  Restart();
  EXPECT_EQ(PDM::Coin(), coins + pay.coins + 700);
  EXPECT_EQ(Data::UsedScrapingCardTimes(), 2);
  EXPECT_EQ(Data::TodayUsedScrapingCardTimes(), 2);
}

TEST_F(ScratchCardTest, TheDayCountStartsAgainOnTheNextDeviceDay) {
  // Five used on the counting day: no card, no ad, the tomorrow text.
  Data::TodayUsedScrapingCardTimes(5);
  Data::RemainingScrapingCardTimes(0);
  PDM::Money(0);
  Restart();
  EXPECT_EQ(Data::TodayUsedScrapingCardTimes(), 5) << "the same day";
  Open();
  EXPECT_EQ(Page()->countTxt->text(), "0/5");
  EXPECT_FALSE(Page()->btnAd->gameObject().activeSelf());
  EXPECT_TRUE(Page()->txtTomorrow->gameObject().activeSelf());
  Back();
  EXPECT_EQ(Entry()->txtScrapingRemaining->text(), "0/5");
  EXPECT_FALSE(Entry()->tipScrapingRedTip->activeSelf());

  // The next set-up on the next calendar day of the device starts again; the cards in hand stay.
  // (The harness sets its clock after the scene wakes, so the gate must open after that: no money at
  // the start.)
  h.AdvanceRealTime(24 * 3600);
  PDM::Money(0);
  Restart();
  EXPECT_EQ(Data::TodayUsedScrapingCardTimes(), 0);
  EXPECT_EQ(Prefs().GetString(Data::kDailyTimeKey), "2027-01-02");
  EXPECT_EQ(Data::RemainingScrapingCardTimes(), 0);
  EXPECT_EQ(Entry()->txtScrapingRemaining->text(), "5/5");

  // A damaged day does not freeze the count.
  Data::NextDailyTime("garbage");
  Data::TodayUsedScrapingCardTimes(3);
  PDM::Money(0);
  Restart();
  EXPECT_EQ(Data::TodayUsedScrapingCardTimes(), 0);
}

TEST_F(ScratchCardTest, TheFirstRewardedCardStartsTheGiftBoxAndDealsANewCard) {
  Open();
  ScratchAll();
  ASSERT_TRUE(Layer()->isFinished);
  h.RunFor(3);
  auto* ads = platform::Context::Get<platform::AdNetwork>();
  ASSERT_NE(ads, nullptr);
  platform::AdNetwork::Script fill;
  fill.fill = true;
  ads->setScript(fill);
  h.RunFor(20);  // a video is loaded
  M_AdController* ctrl = M_AdController::Instance();
  ASSERT_NE(ctrl, nullptr);
  ASSERT_TRUE(ctrl->IsRewardedVideoReady());
  const bool giftOpen = PDM::IsFlyBoxGiftOpen();
  FlyGiftBox* box = UIManager::ins->flyGiftBox.get();
  if (box) box->Stop();

  Page()->btnAd->onClick.Invoke();
  EXPECT_FALSE(Page()->btnBack->interactable()) << "locked while the spinner turns";
  h.RunFor(0.6);
  EXPECT_TRUE(Page()->btnBack->interactable());
  // Finish the video as the controller does when the player has watched it.
  const size_t before = ctrl->onRewardVideoComplete.count();
  ASSERT_GE(before, 1u);
  ctrl->onRewardVideoComplete.Invoke("ScartchCard");
  EXPECT_EQ(ctrl->onRewardVideoComplete.count(), before - 1) << "the page's handlers are removed";
  EXPECT_EQ(Data::RemainingScrapingCardTimes(), 1);
  EXPECT_TRUE(PDM::IsFlyBoxGiftOpen());
  if (box && !giftOpen) {
    // The unlock asks the box to fly: it flies, waits for the board, or parks behind a closed gate.
    const auto* sdk = Quenbrook::Sdk::Gift::RewardGiftSDK::Ins();
    if (sdk && !sdk->IsRewardClosed()) {
      EXPECT_TRUE(box->isFly || box->loopTimer);
    }
  }
  h.RunFor(1.5);  // the refresh animation deals the next card
  EXPECT_FALSE(Layer()->isFinished);
  EXPECT_TRUE(Layer()->isCanScrapeCard);
  EXPECT_EQ(Layer()->GetScratchersProgress(&Layer()->renderTexture()), 0.0f);
}

}  // namespace
}  // namespace Plonq::test
