/*
 * Plays the capsule machine inside the running game: tests click its buttons, advance simulated
 * time, then read the counter text, the visible buttons, the stored daily record and the player's
 * balances. Balances are read before a spin and compared afterwards, because a prize is an amount
 * within a range. Open() has to bring up the view before button visibility means anything. The
 * prize suite skips the spin: it sets the prize type and calls Reward() directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/GameManager.h"
#include "board/GameViewType.h"
#include "board/MainGameUI.h"
#include "minigames/capsule_machine/BallAddForce.h"
#include "minigames/capsule_machine/NiuDanContro.h"
#include "minigames/capsule_machine/UIGashapon.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "player_state/records/NiuDanData.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/M_AdController.h"
#include "tests/support/Harness.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using Quenbrook::Sdk::Gift::RewardGiftSDK;

// The real game on a fresh data folder, past its loading screen, with the capsule machine open.
class CapsuleTest : public ::testing::Test {
 public:
  // The harness is already constructed when this body runs, although it is declared at the end of
  // the class.
  CapsuleTest() { h.RunFor(8); }

  // Reads the singleton on each call, so the fixture holds no machine pointer across a Restart().
  NiuDanContro* Machine() { return NiuDanContro::ins; }
  UIGashapon* Buttons() { return Machine() ? Machine()->uIGashapon.get() : nullptr; }
  std::string Left() { return Machine()->niuDan_txt->text(); }
  // A button under an inactive parent counts as hidden. Null counts as hidden too, so
  // EXPECT_FALSE(Shown(...)) also passes when the object is missing.
  bool Shown(const platform::Button* b) { return b && b->gameObject().activeInHierarchy(); }
  bool Shown(platform::GameObject* go) { return go && go->activeInHierarchy(); }

  // Returns void because the ASSERT macros return from the enclosing function. A failure here
  // leaves Open() early but does not by itself stop the calling test.
  void Open() {
    ASSERT_NE(MainGameUI::ins, nullptr);
    MainGameUI::ins->NiuDan_btn->onClick.Invoke();
    h.Step(2);
    ASSERT_NE(Machine(), nullptr);
    ASSERT_EQ(GameManager::ins->currentGameViewType, GameViewType::NiuDan);
    ASSERT_TRUE(Machine()->panrt->activeInHierarchy());
    ASSERT_TRUE(Buttons()->gameObject().activeInHierarchy());
  }
  // A spin paid for by a video that the player watched to the end.
  void AdSpin() {
    auto* ads = platform::Context::Get<platform::AdNetwork>();
    platform::AdNetwork::Script fill;
    fill.fill = true;
    ads->setScript(fill);
    M_AdController* ctrl = M_AdController::Instance();
    // Polls once per simulated second and gives up after 40, so a video that never loads fails the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 40 && !ctrl->IsRewardedVideoReady(); ++i) h.RunFor(1);
    ASSERT_TRUE(ctrl->IsRewardedVideoReady());
    const size_t before = ctrl->onRewardVideoComplete.count();
    Buttons()->AdFree_btn->onClick.Invoke();
    // The click must add exactly one completion handler. The event is then raised by hand in place
    // of a finished video, and the handler has to remove itself, or the next video would run it
    // again.
    ASSERT_EQ(ctrl->onRewardVideoComplete.count(), before + 1);
    ctrl->onRewardVideoComplete.Invoke("NiuDan");
    EXPECT_EQ(ctrl->onRewardVideoComplete.count(), before) << "the machine's handlers are removed";
  }

  plonq::test::Harness h;
};

// Follows one spin by time since the click: at 1.0 s the capsules have moved, at 2.2 s the push is
// off and one falls, at 3.2 s it is outside, and by 8.2 s it is opened and paid.
TEST_F(CapsuleTest, TheFreeSpinShakesTheCapsulesDropsOneAndPaysItsPrize) {
  Open();
  EXPECT_EQ(Left(), "5/5");
  EXPECT_TRUE(Shown(Buttons()->Free_btn.get()));
  EXPECT_FALSE(Shown(Buttons()->AdFree_btn.get()));
  EXPECT_FALSE(Shown(Buttons()->End_tr.get()));

  // A reference to one capsule of the pile, so each later position() call gives its current place,
  // while the vector below keeps the starting one.
  platform::Transform& capsule = *Machine()->QiuPanrt->transform().children().front();
  const platform::Vec3 before = capsule.position();
  const int64_t coins = PDM::Coin(), balls = PDM::Ball(), money = PDM::Money();
  Buttons()->Free_btn->onClick.Invoke();
  EXPECT_TRUE(NiuDanContro::IsAddForce);
  EXPECT_TRUE(Machine()->AddForce->activeInHierarchy()) << "the push area is on while it shakes";
  // The spin is charged at the click, before the prize is known. The text is five minus the stored
  // count, here 5 - 1 = 4.
  EXPECT_EQ(Left(), "4/5");
  EXPECT_TRUE(Machine()->niuDanData->IsFirst.Value());
  EXPECT_FALSE(Shown(Buttons()->Free_btn.get()));
  EXPECT_FALSE(Shown(Buttons()->AdFree_btn.get())) << "hidden while it runs";
  EXPECT_TRUE(Shown(Buttons()->Runing_tr.get()));

  // Taps on either spin button while it shakes change nothing.
  Buttons()->Free_btn->onClick.Invoke();
  Buttons()->AdFree_btn->onClick.Invoke();
  EXPECT_EQ(Left(), "4/5");
  // No handler was added, so the tap on the ad button did not start a second, paid spin.
  EXPECT_EQ(M_AdController::Instance()->onRewardVideoComplete.count(), 0u);

  h.RunFor(1.0);
  const platform::Vec3 mid = capsule.position();
  // Adds the sideways and vertical shifts, so movement along either axis is enough.
  EXPECT_GT(std::abs(mid.x - before.x) + std::abs(mid.y - before.y), 0.3f) << "the capsules tumble";
  h.RunFor(1.2);
  EXPECT_FALSE(Machine()->AddForce->activeInHierarchy());
  EXPECT_TRUE(Machine()->FallBall->gameObject().activeInHierarchy()) << "one capsule falls";
  // The flag outlasts the push: it is still set here with the area switched off, and is clear at
  // the 8.2 s check. It therefore stands for the whole spin, not just the shaking.
  EXPECT_TRUE(NiuDanContro::IsAddForce);
  h.RunFor(1.0);
  EXPECT_TRUE(Machine()->ShowBall->gameObject().activeInHierarchy()) << "the capsule comes out";
  h.RunFor(5);
  EXPECT_FALSE(NiuDanContro::IsAddForce);
  EXPECT_FALSE(Machine()->ShowBall->gameObject().activeInHierarchy()) << "opened";
  EXPECT_FALSE(Shown(Buttons()->Runing_tr.get()));
  EXPECT_TRUE(Shown(Buttons()->AdFree_btn.get()));
  EXPECT_FALSE(Shown(Buttons()->Free_btn.get()));
  // The gate is closed in this game, so whatever the capsule held came as coins or balls.
  ASSERT_TRUE(PlayerStateHooks::IsRewardClosed());
  EXPECT_EQ(PDM::Money(), money);
  const int64_t gotCoins = PDM::Coin() - coins, gotBalls = PDM::Ball() - balls;
  // Either prize will do: 8000 to 14999 coins or 35 to 69 balls.
  EXPECT_TRUE((gotCoins >= 8000 && gotCoins < 15000) || (gotBalls >= 35 && gotBalls < 70))
      << "coins +" << gotCoins << ", balls +" << gotBalls;

  // Close goes back to the board; the machine hides.
  Buttons()->Close_btn->onClick.Invoke();
  h.Step(2);
  EXPECT_EQ(GameManager::ins->currentGameViewType, GameViewType::MainGame);
  EXPECT_FALSE(Machine()->panrt->activeInHierarchy());
  EXPECT_FALSE(Buttons()->gameObject().activeInHierarchy());
}

TEST_F(CapsuleTest, AfterFiveSpinsTheDayIsOverUntilALaunchOnALaterDay) {
  // The harness sets its clock only after the scene has woken, so each launch's daily check is run
  // again here, as the machine's wake runs it, on the harness's day.
  Machine()->niuDanData->Time.SetValue("");
  Machine()->InitDaily();
  EXPECT_EQ(Machine()->niuDanData->Time.Value(), "2027-01-01");
  // With the free spin marked as used, the ad button is offered. Four of the five spins are spent,
  // which leaves "1/5".
  Machine()->niuDanData->IsFirst.SetValue(true);
  Machine()->niuDanData->NiuDanCount.SetValue(4);
  Machine()->InitUpdate();
  Open();
  EXPECT_EQ(Left(), "1/5");
  EXPECT_TRUE(Shown(Buttons()->AdFree_btn.get()));
  AdSpin();
  EXPECT_EQ(Left(), "0/5");
  // Both spin buttons are hidden during a spin anyway, so it has to finish before a hidden ad
  // button can mean that none are left.
  h.RunFor(6);
  EXPECT_FALSE(Shown(Buttons()->AdFree_btn.get())) << "no spins left";
  EXPECT_TRUE(Shown(Buttons()->End_tr.get()));

  // A restart on the same day keeps the count.
  h.Restart();
  h.RunFor(8);
  Machine()->InitDaily();
  EXPECT_EQ(Machine()->Count(), 5);

  // Open across midnight: the count stays.
  h.AdvanceRealTime(24 * 3600);
  h.RunFor(2);
  Open();
  EXPECT_EQ(Left(), "0/5");
  EXPECT_TRUE(Shown(Buttons()->End_tr.get()));

  // A launch on a later calendar day starts again; the free spin stays used.
  h.Restart();
  h.RunFor(8);
  Machine()->InitDaily();
  EXPECT_EQ(Machine()->Count(), 0);
  EXPECT_EQ(Machine()->niuDanData->Time.Value(), "2027-01-02");
  Open();
  EXPECT_EQ(Left(), "5/5");
  EXPECT_FALSE(Shown(Buttons()->Free_btn.get()));
  EXPECT_TRUE(Shown(Buttons()->AdFree_btn.get()));

  // A damaged day starts a new count rather than freezing the old one.
  Machine()->niuDanData->Time.SetValue("garbage");
  // The count is 0 by now, so 3 is written to make the expected 0 differ from the value before the
  // restart.
  Machine()->niuDanData->NiuDanCount.SetValue(3);
  h.Restart();
  h.RunFor(8);
  Machine()->InitDaily();
  EXPECT_EQ(Machine()->Count(), 0);
}

TEST_F(CapsuleTest, ASpinClosedWhileItShakesStillPaysOutOfSight) {
  Open();
  const int64_t coins = PDM::Coin(), balls = PDM::Ball();
  Buttons()->Free_btn->onClick.Invoke();
  // Half a second in, the capsules are still shaking, so the view closes before a capsule has
  // dropped.
  h.RunFor(0.5);
  Buttons()->Close_btn->onClick.Invoke();
  EXPECT_EQ(GameManager::ins->currentGameViewType, GameViewType::MainGame);
  bool seen = false;
  // Looks after each of 360 frames, since something shown for only a moment would escape a single
  // check at the end.
  for (int i = 0; i < 60 * 6; ++i) {
    h.Step();
    seen = seen || Machine()->ShowBall->gameObject().activeInHierarchy() ||
           Machine()->Guan_Ani->gameObject().activeInHierarchy();
  }
  EXPECT_FALSE(seen) << "nothing of the machine shows over the board";
  EXPECT_FALSE(NiuDanContro::IsAddForce);
  EXPECT_TRUE(PDM::Coin() - coins >= 8000 || PDM::Ball() - balls >= 35) << "paid";
  EXPECT_EQ(Machine()->Count(), 1);
}

TEST_F(CapsuleTest, AnAdThatFailsRemovesItsHandlersAndCountsNothing) {
  // Uses up the free spin so that the machine offers the ad button.
  Machine()->niuDanData->IsFirst.SetValue(true);
  Open();
  M_AdController* ctrl = M_AdController::Instance();
  auto* ads = platform::Context::Get<platform::AdNetwork>();
  platform::AdNetwork::Script fill;
  fill.fill = true;
  ads->setScript(fill);
  for (int i = 0; i < 40 && !ctrl->IsRewardedVideoReady(); ++i) h.RunFor(1);
  ASSERT_TRUE(ctrl->IsRewardedVideoReady());
  // Counts are compared with their starting values, so handlers that others have registered do not
  // matter.
  const size_t errors = ctrl->onRewardVideoError.count();
  const size_t completes = ctrl->onRewardVideoComplete.count();
  Buttons()->AdFree_btn->onClick.Invoke();
  ASSERT_EQ(ctrl->onRewardVideoError.count(), errors + 1);
  ctrl->onRewardVideoError.Invoke("NiuDan");
  EXPECT_EQ(ctrl->onRewardVideoError.count(), errors);
  // The failure has to take the completion handler away as well; if it stayed, a later completed
  // video would also set off this abandoned request.
  EXPECT_EQ(ctrl->onRewardVideoComplete.count(), completes) << "both handlers go";
  EXPECT_EQ(Left(), "5/5");
  EXPECT_FALSE(NiuDanContro::IsAddForce);
}

// What each prize pays, over several draws; with the gate closed the money prize pays coins.
struct PrizeCase {
  // Written to the machine's type before Reward(): 0 pays coins, 1 pays money or, with the gate
  // closed, coins, and 2 pays balls.
  int type;
  // The opposite of PlayerStateHooks::IsRewardClosed().
  bool gateOpen;
  const char* what;  // "coins", "money" or "balls"
  int lo, hi;        // [lo, hi)
};

class CapsulePrizeTest : public CapsuleTest, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(CapsulePrizeTest, PrizesStayInTheirRanges) {
  const PrizeCase c = GetParam();
  if (c.gateOpen) {
    {
      // The inner braces end this scope before time runs on, so the SDK object wakes with its
      // component attached.
      platform::Scene::BuildScope build(h.scene());
      h.scene().CreateObject("RewardGiftSDK")->AddComponent<RewardGiftSDK>();
    }
    PDM::Money(100);
    h.RunFor(3);
  }
  // The expected currency depends on the gate, so a wrong gate state stops the case here.
  ASSERT_EQ(PlayerStateHooks::IsRewardClosed(), !c.gateOpen);
  Open();
  for (int draw = 0; draw < 6; ++draw) {
    const int64_t coins = PDM::Coin(), money = PDM::Money(), balls = PDM::Ball();
    // Set again before each payment, so the case and not a spin decides the prize.
    Machine()->type = c.type;
    Machine()->Reward();
    h.RunFor(4);  // large gains are credited when their icons arrive
    const int64_t got[3] = {PDM::Coin() - coins, PDM::Money() - money, PDM::Ball() - balls};
    const std::string names[3] = {"coins", "money", "balls"};
    for (int k = 0; k < 3; ++k) {
      // Compares text, not pointers, because the left side is a std::string. The prize currency
      // must land in its range and the other one of coins and money must not move.
      if (names[k] == c.what) {
        EXPECT_GE(got[k], c.lo) << names[k];
        EXPECT_LT(got[k], c.hi) << names[k];
      } else if (names[k] != "balls") {  // the refill may add a ball meanwhile
        EXPECT_EQ(got[k], 0) << names[k];
      }
    }
  }
}

// Type 1 appears twice with the same range: closed, its 8000 to 14999 arrive as coins; open, they
// arrive as money.
INSTANTIATE_TEST_SUITE_P(Prizes, CapsulePrizeTest,
                         ::testing::Values(PrizeCase{0, false, "coins", 8000, 15000},
                                           PrizeCase{1, false, "coins", 8000, 15000},
                                           PrizeCase{2, false, "balls", 35, 70},
                                           PrizeCase{1, true, "money", 8000, 15000}));

}  // namespace
}  // namespace Plonq::test
