#include "board/BallController.h"
#include "board/BallManager.h"
#include "board/PoolManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/board/holes/HolesTestSupport.h"

namespace Plonq::test {
namespace {
using PDM = PlayerDataManager;

// The shipped layout: three holes in a row under the board, each with a trigger, an icon, tip slots
// and a world-text label that moves with its hole.
TEST_F(HolesTest, BuiltRowHasThreeHolesWithLabelsThatFollowThem) {
  Build();
  ASSERT_EQ(BottomSlotsManager::bottomslotsControllersList.size(), 3u);
  EXPECT_EQ(row->SlotsControllerList.size(), 3u);
  EXPECT_EQ(row->transform().localPosition().y, 0);
  float lastX = -100;
  for (size_t i = 0; i < 3; ++i) {
    SlotsController* hole = Hole(i);
    auto* trigger = hole->gameObject().GetComponent<platform::BoxCollider2D>();
    ASSERT_TRUE(trigger);
    EXPECT_TRUE(trigger->isTrigger());
    EXPECT_GT(hole->transform().position().x, lastX);
    lastX = hole->transform().position().x;
    EXPECT_LT(hole->transform().position().y, -6) << "under the board";
    ASSERT_TRUE(hole->txtQty);
    ASSERT_TRUE(hole->icon);
    ASSERT_TRUE(hole->tipsIcon);
    EXPECT_GE(hole->tipsIcon->transform().children().size(), 2u);
    EXPECT_EQ(row->HoleIndex(hole), static_cast<int>(i));
    EXPECT_EQ(&hole->transform().children().back()->gameObject(), hole->effecthome.get());
  }
  // The closed set is up, with its coin amount on the first label and a look on every hole.
  EXPECT_EQ(Hole(0)->txtQty->text(), std::to_string(Hole(0)->slotsProp.addQty));
  for (size_t i = 0; i < 3; ++i) EXPECT_NE(Hole(i)->icon->sprite(), "white") << i;
  EXPECT_EQ(HoleLogs(), std::vector<std::string>{});

  // The view switch moves the row down: every label keeps its offset from its hole.
  row->transform().setLocalPosition({0, -4, 0});
  for (size_t i = 0; i < 3; ++i) {
    const platform::Vec3 d = Hole(i)->txtQty->transform().position() - Hole(i)->transform().position();
    EXPECT_NEAR(d.x, Hole(i)->txtQtyOffset.x, 1e-4);
    EXPECT_NEAR(d.y, Hole(i)->txtQtyOffset.y, 1e-4);
  }
}

TEST_F(HolesTest, BuilderProvidesTheBoardsEffectPools) {
  Build();
  PoolManager* pools = PoolManager::ins;
  ASSERT_TRUE(pools);
  platform::GameObject* hit = pools->CreateAniHit(&board->transform());
  platform::GameObject* made = pools->CreateAniCreate(&board->transform());
  ASSERT_TRUE(hit && made);
  pools->DestroyAniHit(hit, 1);
  pools->DestroyAniCreate(made, 1);
  RunFor(1.1);
  EXPECT_EQ(pools->SpawnedCount(PoolManager::kPoolAniHit), 0);
  EXPECT_EQ(pools->SpawnedCount(PoolManager::kPoolAniCreate), 0);
  EXPECT_TRUE(pools->CreateHitValueTip(nullptr));
}

// A real ball dropped over a hole falls into its trigger and is paid and taken.
TEST_F(HolesTest, FallingBallIsCaughtByTheHoleUnderIt) {
  SetGate(true);
  PDM::NewPlayer(false);
  MakePool({0, -20});
  {
    platform::Scene::BuildScope build(scene());
    board = scene().CreateObject("Board");
    row = HolesScene::Build(scene(), &board->transform());
  }
  RunFor(0.5);
  Hole(1)->SetSlotsProp(P(SlotsType::AllEmptyToCoin));
  const platform::Vec3 at = Hole(1)->transform().position();
  platform::GameObject* ball = BallManager::ins->GetGoForPool({at.x, at.y + 1.5f, 0}, 1, BallType::White);
  ASSERT_TRUE(ball);
  RunFor(1.0);
  EXPECT_EQ(emptyToCoin, 1);
  EXPECT_FALSE(ball->activeSelf());
}

}  // namespace
}  // namespace Plonq::test
