/*
 * Checks which types the three holes show after InitBottomType runs under different player states.
 * Most tests build the row with the gate closed, which puts a fixed set up, then change the gate
 * and the static PlayerDataManager values and assign again. The hole table is cut down to AddBall
 * beforehand, so outside bonus time an AddBall hole means a draw and other types mean a preset
 * set. The last test builds the scene by hand, because it needs a loading screen that holds the
 * first assignment back.
 */
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/LoadingUI.h"
#include "shell/UIManager.h"
#include "tests/board/holes/HolesTestSupport.h"

namespace Plonq::test {
namespace {
using PDM = PlayerDataManager;

class HoleOpeningTest : public HolesTest {
 protected:
  // The row built while the gate is closed (the closed set), then the hole table reduced to balls, so a
  // draw shows up as three AddBall holes.
  void BuildClosed() {
    // The gate has to be closed before Build, because building the row already runs an assignment.
    SetGate(false);
    Build();
    Rows({P(SlotsType::AddBall, 0, 1)});
  }
  void Reopen() {
    row->InitBottomType();
    // Half a second covers all three draws, which come 0.1 s apart.
    RunFor(0.5);
  }
  static std::vector<SlotsType> Drawn() {
    return {SlotsType::AddBall, SlotsType::AddBall, SlotsType::AddBall};
  }
};

TEST_F(HoleOpeningTest, ClosedGateGivesTheClosedSetThatStaysAfterCatches) {
  BuildClosed();
  EXPECT_EQ(Shown(), (std::vector<SlotsType>{SlotsType::AddCoin, SlotsType::AllEntityToCoin,
                                             SlotsType::AllEmptyToCoin}));
  // The amount varies between 30 and 49, so it is read here and the payout is compared with that
  // reading.
  const int32_t shown = Hole(0)->slotsProp.addQty;
  EXPECT_GE(shown, 30);
  EXPECT_LE(shown, 49);
  const int32_t coins = PDM::Coin();
  EXPECT_TRUE(Hole(0)->BallInSlots(nullptr));
  EXPECT_EQ(PDM::Coin(), coins + shown) << "the closed set pays";
  RunFor(0.5);
  // The table now holds only AddBall, so a catch that drew a new type would show up here.
  EXPECT_EQ(Hole(0)->slotsProp.type, SlotsType::AddCoin);
  EXPECT_EQ(Hole(0)->slotsProp.addQty, shown);
  EXPECT_FALSE(row->isInitOver);
}

TEST_F(HoleOpeningTest, NewPlayerSetOnceThenFullDraws) {
  BuildClosed();
  SetGate(true);
  ASSERT_TRUE(PDM::NewPlayer());
  Reopen();
  EXPECT_EQ(Shown(), (std::vector<SlotsType>{SlotsType::AddMoney, SlotsType::ReplaceObstacleToMoney,
                                             SlotsType::AllEmptyToCoin}));
  EXPECT_GE(Hole(0)->slotsProp.addQty, 10) << "the preset 100 takes the amount rule";
  EXPECT_LE(Hole(0)->slotsProp.addQty, 24);
  EXPECT_EQ(Hole(1)->slotsProp.addQty, 5);
  // Giving the set uses up the new-player flag, while isInitOver stays false until the next
  // assignment, which draws.
  EXPECT_FALSE(PDM::NewPlayer());
  EXPECT_FALSE(row->isInitOver);
  Reopen();
  EXPECT_TRUE(row->isInitOver);
  EXPECT_EQ(Shown(), Drawn());
  // From then on every assignment draws.
  row->SetBottomHoleType(
      {P(SlotsType::AllEmptyToCoin), P(SlotsType::AllEmptyToCoin), P(SlotsType::AllEmptyToCoin)});
  // The holes were just put on AllEmptyToCoin, so AddBall can only reappear through a fresh draw.
  Reopen();
  EXPECT_EQ(Shown(), Drawn());
}

// Draws of an assignment come one hole at a time, 0.1 s apart, in hierarchy order.
TEST_F(HoleOpeningTest, FullDrawsAreSpacedByATenthOfASecond) {
  BuildClosed();
  SetGate(true);
  PDM::NewPlayer(false);
  row->isInitOver = true;
  row->InitBottomType();
  // Samples fall at 0.05, 0.15 and 0.25 s, midway between draws, so frame rounding cannot tip a
  // check.
  RunFor(0.05);
  EXPECT_EQ(Shown(), (std::vector<SlotsType>{SlotsType::AddBall, SlotsType::AllEntityToCoin,
                                             SlotsType::AllEmptyToCoin}));
  RunFor(0.1);
  EXPECT_EQ(Shown(),
            (std::vector<SlotsType>{SlotsType::AddBall, SlotsType::AddBall, SlotsType::AllEmptyToCoin}));
  RunFor(0.1);
  EXPECT_EQ(Shown(), Drawn());
}

TEST_F(HoleOpeningTest, TypeBSetsByMoney) {
  struct Case {
    int64_t money;
    int planB;
    std::vector<SlotsType> shown;
    int32_t amount;  // shown on every hole in bonus time; 0: not a money set
  };
  const std::vector<SlotsType> gens{SlotsType::GenerateLightCoin, SlotsType::GenerateIceMoney,
                                    SlotsType::GenerateBoom};
  const std::vector<SlotsType> money{SlotsType::AddMoney, SlotsType::AddMoney, SlotsType::AddMoney};
  const std::vector<SlotsType> bonusDraw = money;  // a draw in bonus time is money too, of 26 to 50
  // Values sit on both sides of each limit: 11999 still gives generators, 12000 gives money of 6,
  // 16000 money of 1. An amount of -1 marks a plain draw: money of 18000 or more, negative money,
  // or no uses left.
  const Case cases[] = {
      {0, 3, gens, 0},           {11999, 3, gens, 0},    {12000, 3, money, 6},
      {15999, 1, money, 6},      {16000, 3, money, 1},   {17999, 3, money, 1},
      {18000, 3, bonusDraw, -1}, {-1, 3, bonusDraw, -1}, {5000, 0, bonusDraw, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "money " << c.money << ", uses " << c.planB);
    BuildClosed();
    SetGate(true);
    PDM::NewPlayer(false);
    PDM::CurUserType("TypeB");
    PDM::PlanBCanUseTimes(c.planB);
    PDM::Money(c.money);
    // Compared as a difference, so counts left by earlier cases do not matter.
    const int cumulative = PDM::TypeBBottomHoleCumulativeTimes();
    MainGameUI::Isjili = true;  // preset amounts stand
    Reopen();
    EXPECT_EQ(Shown(), c.shown);
    const bool given = c.amount >= 0;
    if (c.amount > 0) {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(Hole(i)->slotsProp.addQty, c.amount);
    } else if (!given) {
      for (int i = 0; i < 3; ++i) EXPECT_GE(Hole(i)->slotsProp.addQty, 26);
    }
    // A given set costs one use, so 15999 with 1 use ends at 0; a draw costs none.
    EXPECT_EQ(PDM::PlanBCanUseTimes(), given ? c.planB - 1 : c.planB);
    EXPECT_EQ(PDM::TypeBBottomHoleCumulativeTimes(), cumulative + (given ? 1 : 0));
    // At most once per run.
    PDM::Money(0);
    // Money 0 lies in the generator band, so a second set would show generators. The 18000 case
    // still has 3 uses here, so even an assignment that gave no set ends the chance.
    Reopen();
    EXPECT_EQ(Shown(), bonusDraw);
    // This flag is static and outlives the scene, so it is reset before the next case builds its
    // row.
    MainGameUI::Isjili = false;
    engine.scene().Clear();
  }
  EXPECT_FALSE(Events("typeBottomHole").empty());
}

// An assignment still waiting for the loading screen is replaced by a newer one, so the newer one's
// new-player set is not drawn over when the loading screen closes.
TEST_F(HoleOpeningTest, NewerAssignmentCancelsOneStillWaiting) {
  SetGate(false);
  MakePool();
  {
    platform::Scene::BuildScope build(scene());
    platform::GameObject* hubGo = scene().CreateObject("UIManager");
    auto* hub = hubGo->AddComponent<UIManager>();
    platform::GameObject* loadingGo = scene().CreateObject("LoadingUI", &hubGo->transform());
    loadingGo->AddComponent<platform::RectTransform>();
    auto* loading = loadingGo->AddComponent<LoadingUI>();
    platform::GameObject* bar = scene().CreateObject("Bar", &loadingGo->transform());
    bar->AddComponent<platform::RectTransform>();
    loading->img_value = bar->AddComponent<platform::Image>();
    hub->loadingUI = loading;
    board = scene().CreateObject("Board");
    row = HolesScene::Build(scene(), &board->transform());
  }
  Steps(2);
  ASSERT_TRUE(UIManager::ins->loadingUI->gameObject().activeInHierarchy());
  EXPECT_TRUE(row->openingAssignmentRunning()) << "waiting for the loading screen";
  // If the older assignment ran on, its draws would now turn the holes to AddBall.
  Rows({P(SlotsType::AddBall, 0, 1)});

  SetGate(true);
  PDM::NewPlayer(true);
  row->InitBottomType();
  Steps(1);
  const std::vector<SlotsType> fresh{SlotsType::AddMoney, SlotsType::ReplaceObstacleToMoney,
                                     SlotsType::AllEmptyToCoin};
  EXPECT_EQ(Shown(), fresh);

  RunFor(4);
  ASSERT_FALSE(UIManager::ins->loadingUI->gameObject().activeInHierarchy()) << "the loading screen closed";
  EXPECT_EQ(Shown(), fresh) << "the older assignment did not run on";
  EXPECT_FALSE(row->openingAssignmentRunning());
  // A full draw by the older assignment would have set this to true.
  EXPECT_FALSE(row->isInitOver);
}

}  // namespace
}  // namespace Plonq::test
