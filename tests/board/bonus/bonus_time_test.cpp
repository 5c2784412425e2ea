/*
 * Plays bonus time through the full game: the meter's third step starts it, gains go into a pot
 * during a 30 s countdown, and the end hands the pot to the award wheel. The pot is also saved
 * while it grows, which lets the next launch pay it after a kill. The collector cases cover the
 * fire button, whose first use is free and whose later uses wait for a rewarded video. Much of the
 * state is in singletons and static members, so tests read balances before acting and compare
 * against them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "ad_offers/AdJiliAwardUI.h"
#include "board/BallController.h"
#include "board/CollectBallUI.h"
#include "board/GameManager.h"
#include "board/MainGameUI.h"
#include "board/ObstacleController.h"
#include "board/ObstacleManager.h"
#include "board/SlotMachineManager.h"
#include "common/Summary.h"
#include "minigames/scratch_card/ScrapingCardMgr.h"
#include "minigames/scratch_card/ScrapingCardSystem.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "shell/LocMoney.h"
#include "shell/UIManager.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;

// The real game, the rewards gate open, with bonus time started by the meter's third step.
class BonusTimeTest : public ::testing::Test {
 public:
  // Money opens the rewards gate before the first frames run, so the game comes up with the cash
  // features on; after 8 s the board's singletons are there for the tests.
  explicit BonusTimeTest(plonq::test::HarnessOptions o = {}) : h(o) {
    PDM::Money(1);
    h.RunFor(8);
  }
  // Tests install lambdas that capture their locals by reference. This body runs before h is
  // destroyed, so the game cannot call into them while it shuts down.
  ~BonusTimeTest() override { MainGameUI::bonusAwardWheel = nullptr; }

  MainGameUI* ui() { return MainGameUI::ins; }
  void StartBonus() {
    // Sets the saved meter to two steps, so the single SliderUpdate below is the third and starts
    // the run.
    PDM::ImageNumSlider(2);
    ui()->SliderUpdate(1);
  }
  // A missing text gives a readable mismatch instead of a null dereference.
  std::string Text(const platform::Ref<platform::Text>& t) { return t ? t->text() : "<none>"; }

  // Runs `seconds` and counts green balls that came into play.
  int RunCountingGreen(double seconds) {
    int green = 0;
    std::set<const BallController*> live;
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
      h.Step();
      std::set<const BallController*> now;
      for (BallController* b : h.scene().FindObjectsOfType<BallController>())
        if (b->GetBallType() == BallType::Green) now.insert(b);
      // Compares with the previous frame only, not with every ball seen so far: a pooled ball that
      // left play and comes back is the same object but must count again.
      for (const BallController* b : now)
        if (!live.count(b)) ++green;
      live = now;
    }
    return green;
  }

  plonq::test::Harness h;
};

TEST_F(BonusTimeTest, TheThirdStepRunsThirtySecondsWithSixWavesAndEndsWithThePotOnTheWheel) {
  ASSERT_NE(ui(), nullptr);
  ui()->SliderUpdate(1);
  ui()->SliderUpdate(1);
  EXPECT_EQ(Text(ui()->numtxt_txtpro), "2/3");
  EXPECT_FALSE(MainGameUI::Isjili);
  int wheelCalls = 0;
  int32_t wheelPot = -1;
  MainGameUI::bonusAwardWheel = [&](int32_t pot) {
    ++wheelCalls;
    wheelPot = pot;
  };
  const int uiJili = PDM::UIJiLiNum();
  ui()->SliderUpdate(1);
  EXPECT_TRUE(MainGameUI::Isjili);
  // Rainbows landing now change nothing.
  ui()->SliderUpdate(1);
  // Without the guard for a running bonus the meter would stand at 4.
  EXPECT_EQ(PDM::ImageNumSlider(), 3);

  // 2.2 s of opening, the 30 s countdown and half a second to spare. Six waves of 10 green balls
  // make 60.
  const int green = RunCountingGreen(2.2 + 30 + 0.5);
  EXPECT_EQ(green, 60);
  EXPECT_FALSE(MainGameUI::Isjili);
  EXPECT_EQ(Text(ui()->numtxt_txtpro), "0/3");
  // The clock is already set back to its full length for the next run.
  EXPECT_EQ(ui()->maxTime, 30);
  // The wheel follows about 3 s after the countdown, not at once.
  h.RunFor(3.5);
  EXPECT_EQ(wheelCalls, 1);
  EXPECT_EQ(wheelPot, GameManager::ins->GetJiliNum());
  EXPECT_EQ(PDM::UIJiLiNum(), uiJili + 1);
  ASSERT_NE(SlotMachineManager::ins, nullptr);
  EXPECT_TRUE(SlotMachineManager::ins->gameObject().activeSelf());
  EXPECT_FALSE(ui()->jiLi->activeSelf());
  // The added spaces let the entry match at either end of the line, while the space after the 1
  // keeps bonus=10 from passing.
  EXPECT_NE((" " + plonq::Summary::Line({}) + " ").find(" bonus=1 "), std::string::npos);
  // Counting from 0 again.
  ui()->SliderUpdate(1);
  EXPECT_EQ(Text(ui()->numtxt_txtpro), "1/3");
}

TEST_F(BonusTimeTest, DuringBonusTimeTheMachineGivesWayToThePanelAndEveryCellIsMoney) {
  StartBonus();
  // 1.5 s into the countdown one second has been taken off, hence "29s" below.
  h.RunFor(2.2 + 1.5);
  ASSERT_NE(SlotMachineManager::ins, nullptr);
  EXPECT_FALSE(SlotMachineManager::ins->gameObject().activeSelf());
  EXPECT_TRUE(ui()->jiLi->activeSelf());
  EXPECT_EQ(Text(ui()->Time_txt), "29s");
  int cells = 0, money = 0;
  for (ObstacleController* c : h.scene().FindObjectsOfType<ObstacleController>()) {
    if (c->obstacleType() == ObstacleType::empty) continue;
    ++cells;
    if (c->obstacleType() == ObstacleType::money) ++money;
  }
  // Guards against a board with no filled cells, on which the comparison below would pass without
  // testing anything.
  EXPECT_GT(cells, 0);
  EXPECT_EQ(money, cells);
}

TEST_F(BonusTimeTest, TheCountdownHoldsUnderASideViewButNotUnderTheScratchPage) {
  StartBonus();
  // The extra 0.1 s puts the check just after the fifth tick: 30 - 5 = 25.
  h.RunFor(2.2 + 5.1);
  EXPECT_EQ(ui()->maxTime, 25);
  GameManager::ins->InBlColorBallGame("test");
  // The side view pauses the clock but does not end bonus time.
  ASSERT_TRUE(GameManager::ins->IsJiLi());
  h.RunFor(10);
  EXPECT_EQ(ui()->maxTime, 25) << "the side view holds the clock";
  GameManager::ins->InMainGame();
  h.RunFor(3.05);
  EXPECT_EQ(ui()->maxTime, 22);

  GameManager::ins->InScratchCardUI("test");
  h.RunFor(0.5);
  ScrapingCardSystem* page = ScrapingCardMgr::ins().scrapingCardSystem.get();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->gameObject().activeInHierarchy());
  int wheelCalls = 0;
  MainGameUI::bonusAwardWheel = [&](int32_t) { ++wheelCalls; };
  h.RunFor(5);
  EXPECT_EQ(ui()->maxTime, 16) << "the scratch page does not hold the clock";
  // Enough for the remaining 16 s and for the usual delay before the wheel, so zero calls means
  // the open page is what holds it back.
  h.RunFor(16 + 5);
  EXPECT_FALSE(MainGameUI::Isjili);
  EXPECT_EQ(wheelCalls, 0) << "the end waits for the scratch page";
  // Closing the page releases the wheel that has been waiting.
  page->gameObject().SetActive(false);
  h.RunFor(3);
  EXPECT_EQ(wheelCalls, 1);
}

TEST_F(BonusTimeTest, GainsFillThePotWhileSpendingStillLowersTheBalance) {
  StartBonus();
  // Still within the opening 2.2 s; gains already go to the pot from the moment of the third step.
  h.RunFor(0.5);
  const int64_t money = PDM::Money();
  const int32_t pot = GameManager::ins->GetJiliNum();
  GameManager::ins->AddMoney(40, false, "test", 1);
  EXPECT_EQ(PDM::Money(), money);
  EXPECT_EQ(GameManager::ins->GetJiliNum(), pot + 40);
  EXPECT_EQ(PDM::BonusTimePot(), pot + 40) << "saved as it grows";
  EXPECT_EQ(Text(ui()->num_txt), LocMoney::MoneyFormat(pot + 40));
  // A negative amount bypasses the pot and is taken from the balance, so a player can spend during
  // bonus time.
  GameManager::ins->AddMoney(-1, false, "test", 1);
  EXPECT_EQ(PDM::Money(), money - 1);
}

TEST_F(BonusTimeTest, TheEndPutsThePotOnTheWheelAndEmptiesTheSavedPot) {
  StartBonus();
  h.RunFor(0.5);
  GameManager::ins->AddMoney(500, false, "test", 1);
  h.RunFor(2.2 + 30 + 0.5);
  // Read in the gap between the end of the countdown and the wheel's opening, since the pot is
  // emptied once the wheel has it.
  const int64_t money = PDM::Money();
  const int32_t pot = GameManager::ins->GetJiliNum();
  EXPECT_GE(pot, 500);
  h.RunFor(3);
  AdJiliAwardUI* wheel = UIManager::ins ? UIManager::ins->adJiliAwardUI.get() : nullptr;
  ASSERT_NE(wheel, nullptr);
  EXPECT_TRUE(wheel->gameObject().activeSelf());
  EXPECT_EQ(wheel->awardNum, pot);
  // The wheel pays (or not) from here; nothing is left for a later launch to pay again.
  EXPECT_EQ(PDM::Money(), money);
  EXPECT_EQ(GameManager::ins->GetJiliNum(), 0);
  EXPECT_EQ(PDM::BonusTimePot(), 0);
}

// A kill: the data folder as the dead process left it, opened by a new one.
class BonusKillTest : public ::testing::Test {
 public:
  // The first harness still shuts down in order at the end of its scope and may write to its
  // folder. The second folder keeps the data as it stood at the kill.
  plonq::test::TempDir first;
  plonq::test::TempDir second;
};

TEST_F(BonusKillTest, APotInterruptedByAKillIsPaidAtTheNextLaunch) {
  int64_t money = 0;
  int32_t pot = 0;
  {
    plonq::test::HarnessOptions o;
    o.dataDir = first.path().string();
    plonq::test::Harness h(o);
    PDM::Money(1);
    h.RunFor(8);
    PDM::ImageNumSlider(2);
    MainGameUI::ins->SliderUpdate(1);
    h.RunFor(2.2 + 8);
    GameManager::ins->AddMoney(300, false, "test", 1);
    ASSERT_TRUE(MainGameUI::Isjili);
    // No frame runs between these reads and the copy, so the numbers match what the copied folder
    // holds.
    money = PDM::Money();
    pot = GameManager::ins->GetJiliNum();
    ASSERT_GE(pot, 300);
    // The process dies here: nothing is written after this copy.
    std::filesystem::copy(
        first.path(), second.path(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  plonq::test::HarnessOptions o;
  o.dataDir = second.path().string();
  plonq::test::Harness h(o);
  h.Step(2);
  // The saved pot is added to the balance at launch, and the saved pot and the meter are cleared
  // with it.
  EXPECT_EQ(PDM::Money(), money + pot);
  EXPECT_EQ(PDM::BonusTimePot(), 0);
  EXPECT_EQ(PDM::ImageNumSlider(), 0);
  EXPECT_FALSE(MainGameUI::Isjili);
  // A further launch must find no pot; if the clearing had not been saved, the balance would grow
  // by the pot again.
  h.Restart();
  h.Step(2);
  EXPECT_EQ(PDM::Money(), money + pot) << "paid once";
}

// The collector and its fire button.
class CollectorTest : public BonusTimeTest {
 public:
  CollectBallUI* c() { return CollectBallUI::ins; }
  platform::AdNetwork* ads() { return platform::Context::Get<platform::AdNetwork>(); }
  // Goes through the same call as a collected ball, one at a time, so the limit of 50 applies.
  void Fill(int n) {
    for (int i = 0; i < n; ++i) c()->ChangeProcessBar();
  }
};

TEST_F(CollectorTest, AnEmptyTapOnlyCountsAndAFullCollectorShowsFiftyOfFifty) {
  ASSERT_NE(c(), nullptr);
  const int taps = PDM::TodayClickFireBtnTimes();
  c()->FireBtnEvent();
  EXPECT_EQ(PDM::TodayClickFireBtnTimes(), taps + 1);
  EXPECT_FALSE(c()->waitingForVideo());
  // A tap with no balls must not use up the free fire.
  EXPECT_TRUE(PDM::IsFirstUseFireBtn()) << "the free fire is still to come";

  // Written past the limit directly, to show that the text is capped on its own; the fill below
  // shows that the count stops at 50 too.
  c()->collectBallCount = 60;
  c()->UpdateUI();
  EXPECT_EQ(Text(c()->processText), "50/50");
  c()->collectBallCount = 0;
  Fill(60);
  EXPECT_EQ(c()->collectBallCount, 50);
  EXPECT_TRUE(c()->isArriveMax);
  EXPECT_TRUE(c()->GuideHand->activeSelf()) << "the first full collector shows the hand at once";
}

TEST_F(CollectorTest, TheFirstFireIsFreeAndLaterOnesNeedAVideoThatKeepsTheBallsWhenItFails) {
  ASSERT_NE(c(), nullptr);
  ASSERT_NE(ads(), nullptr);
  Fill(12);
  c()->FireBtnEvent();
  h.RunFor(1);
  EXPECT_EQ(c()->collectBallCount, 0) << "free the first time";
  EXPECT_FALSE(PDM::IsFirstUseFireBtn());
  h.RunFor(5);

  // A video that fails to show keeps the balls.
  platform::AdNetwork::Script failing;
  // The video is available but fails when shown, a different path from having no video at all.
  failing.fill = true;
  failing.failDisplay = true;
  ads()->setScript(failing);
  h.RunFor(3);
  Fill(7);
  c()->FireBtnEvent();
  // Both taps come in the same frame, before any frame has run to handle the first.
  c()->FireBtnEvent();  // a second tap while the first is on its way is no second fire
  h.RunFor(6);
  EXPECT_EQ(c()->collectBallCount, 7);
  EXPECT_FALSE(c()->waitingForVideo());

  // A paid video fires once, however often the button is tapped.
  ads()->setScript({true, false, platform::AdNetwork::Reward::BeforeHide});
  h.RunFor(60);
  // Cleared just before the taps, so the shows counted below can come only from them.
  ads()->ClearRecord();
  c()->FireBtnEvent();
  h.RunFor(0.3);
  c()->FireBtnEvent();
  h.RunFor(10);
  EXPECT_EQ(c()->collectBallCount, 0);
  int shows = 0;
  // Finding "Show " at position 0 is a prefix test; other entries in the record are ignored.
  for (const std::string& r : ads()->record())
    if (r.rfind("Show ", 0) == 0) ++shows;
  EXPECT_EQ(shows, 1);
}

// Stands outside CollectorTest because that fixture runs the game for 8 s before the test body.
// Here the no-video script has to be in place before those frames, or a video might already be
// loaded.
TEST(CollectorWithoutVideoTest, SixSpinnerTurnsWithoutAVideoEndTheWaitAndKeepTheBalls) {
  plonq::test::Harness h;
  auto* ads = platform::Context::Get<platform::AdNetwork>();
  ASSERT_NE(ads, nullptr);
  platform::AdNetwork::Script none;
  none.fill = false;
  ads->setScript(none);
  PDM::Money(1);
  // Marks the free fire as used; otherwise the tap would fire without asking for a video.
  PDM::IsFirstUseFireBtn(false);
  h.RunFor(8);
  CollectBallUI* c = CollectBallUI::ins;
  ASSERT_NE(c, nullptr);
  for (int i = 0; i < 7; ++i) c->ChangeProcessBar();
  c->FireBtnEvent();
  // During the wait the spinner shows and the button is locked.
  h.RunFor(0.5);
  EXPECT_TRUE(c->loadingImage->activeSelf());
  EXPECT_FALSE(c->fireBtn->interactable());
  // By 3.5 s after the tap the six turns are over: the button works again and the 7 balls are
  // still there for another try.
  h.RunFor(3);
  EXPECT_FALSE(c->loadingImage->activeSelf());
  EXPECT_TRUE(c->fireBtn->interactable());
  EXPECT_FALSE(c->waitingForVideo());
  EXPECT_EQ(c->collectBallCount, 7);
}

}  // namespace
}  // namespace Plonq::test
