/*
 * Exercises the ball pool in a small physics scene: drops by position or by count, reuse of killed
 * balls, the death line and the watchdog for balls at rest. The pool cases build a BallManager,
 * step the scene once and only then drop balls, reading the result from ballPool or the active
 * balls. A killed ball stays in ballPool as an inactive object, so the pool's size tells a reused
 * ball from a new one. The row layout is checked apart, since GreenRowX needs no scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/board/BoardTestSupport.h"

namespace Plonq::test {
namespace {

using platform::GameObject;

using BallPoolTest = BoardTest;

TEST_F(BallPoolTest, DropPlacesAWhiteBallOneUnitAboveTheTopEdgeAtX) {
  BallManager* m = MakePool();
  Steps(1);
  EXPECT_FLOAT_EQ(m->GetTopBorder(), 9);
  m->DropBall(1.25f);
  ASSERT_EQ(m->ballPool.size(), 1u);
  GameObject* ball = m->ballPool[0].get();
  EXPECT_FLOAT_EQ(ball->transform().position().x, 1.25f);
  EXPECT_FLOAT_EQ(ball->transform().position().y, 10);
  EXPECT_EQ(ball->GetComponent<BallController>()->GetBallType(), BallType::White);
  EXPECT_EQ(ball->GetComponent<platform::SpriteRenderer>()->sprite(), "ball_white");
  EXPECT_EQ(&ball->transform().parent()->gameObject(), &m->gameObject());

  // The white ball is still active, so the green one is a new object at index 1.
  m->DropBallGreen(0);
  EXPECT_EQ(m->ballPool[1]->GetComponent<platform::SpriteRenderer>()->sprite(), "ball_green");
  // The Vec2 overload treats y as an offset, not a position: 0.5 + 9 + 2 = 11.5, one unit higher
  // than the float overload would start from the same border.
  m->DropBall(platform::Vec2{-1, 0.5f});
  EXPECT_FLOAT_EQ(m->ballPool[2]->transform().position().y, 0.5f + 9 + 2);
}

TEST_F(BallPoolTest, KilledBallIsReusedFirstAndAFullPoolGrows) {
  BallManager* m = MakePool();
  Steps(1);
  for (int i = 0; i < 3; ++i) m->DropBall(static_cast<float>(i));
  ASSERT_EQ(m->ballPool.size(), 3u);
  GameObject* first = m->ballPool[0].get();
  first->GetComponent<BallController>()->Kill();
  EXPECT_FALSE(first->activeSelf());
  // Two balls are still in play here and the answer is false; at the end of the test, with every
  // ball killed, it is true. A caller reads true as "no ball left".
  EXPECT_TRUE(m->IsHaveBallShow() == false);

  m->DropBall(-2.0f);
  EXPECT_EQ(m->ballPool.size(), 3u) << "the inactive ball is taken, not a new one";
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FLOAT_EQ(first->transform().position().x, -2);
  // Kill clears isCheck, so reuse has to set it again along with the active state.
  EXPECT_TRUE(first->GetComponent<BallController>()->isCheck);

  // All three balls are active again, so nothing can be reused and the pool grows to 4.
  m->DropBall(4.0f);
  EXPECT_EQ(m->ballPool.size(), 4u);
  for (auto* b : Active(*m)) b->GetComponent<BallController>()->Kill();
  EXPECT_TRUE(m->IsHaveBallShow());
}

TEST_F(BallPoolTest, ReusedBallStartsAtRestAndAtScaleOne) {
  BallManager* m = MakePool({0, -10});
  Steps(1);
  m->DropBall(0.0f);
  GameObject* ball = m->ballPool[0].get();
  RunFor(1.0);
  // The scale is spoiled and the ball is left falling before Kill, so whatever reuse does not
  // reset would show after the next drop.
  ball->transform().setLocalScale({2, 2, 2});
  ball->GetComponent<BallController>()->Kill();
  m->DropBall(0.0f);
  EXPECT_EQ(ball->transform().localScale().x, 1);
  Steps(1);
  EXPECT_GT(ball->transform().position().y, 9.5f) << "kept the speed it left with";
}

// The death line, at and around y = -10.
TEST_F(BallPoolTest, DeathLineKillsAtAndBelowMinusTen) {
  BallManager* m = MakePool();
  Steps(1);
  struct Case {
    float y;
    bool killed;
  };
  const std::vector<Case> cases{{-9.99f, false}, {-10.0f, true}, {-10.5f, true}, {0, false}};
  for (const Case& c : cases) {
    m->DropBall(0.0f);
    GameObject* ball = Active(*m).back();
    auto* body = ball->GetComponent<platform::Rigidbody2D>();
    // A kinematic body ignores forces, so the ball is still at c.y when the step tests it against
    // the line.
    body->setBodyType(platform::RigidbodyType2D::Kinematic);
    ball->transform().setPosition({0, c.y, 0});
    Steps(1);
    EXPECT_EQ(!ball->activeSelf(), c.killed) << "y " << c.y;
    EXPECT_EQ(!ball->GetComponent<BallController>()->isCheck, c.killed) << "y " << c.y;
    // Ends the case with no ball in play, also when the line did not kill it. The next round then
    // gets this same object back, which is why its body type is restored below.
    ball->GetComponent<BallController>()->Kill();
    body->setBodyType(platform::RigidbodyType2D::Dynamic);
  }
}

TEST_F(BallPoolTest, WatchdogNudgesAStillBallUpwardAndLeavesAMovingOneAlone) {
  BallManager* m = MakePool();  // no gravity: a ball stays where it is put
  Steps(1);
  m->DropBall(0.0f);
  m->DropBall(2.0f);
  GameObject* still = m->ballPool[0].get();
  GameObject* moving = m->ballPool[1].get();
  moving->GetComponent<platform::Rigidbody2D>()->setVelocity({0, -1});
  // Just past the watchdog's 0.1 s, so it has had its chance to act on both balls.
  RunFor(0.12);
  const platform::Vec2 v = still->GetComponent<platform::Rigidbody2D>()->velocity();
  EXPECT_TRUE(v.x != 0 || v.y != 0) << "no nudge within 0.1 s";
  EXPECT_GE(v.y, 0);
  const platform::Vec2 mv = moving->GetComponent<platform::Rigidbody2D>()->velocity();
  // The velocity must be exactly what was set, since any nudge would change it.
  EXPECT_FLOAT_EQ(mv.x, 0);
  EXPECT_FLOAT_EQ(mv.y, -1);
}

TEST_F(BallPoolTest, WatchdogEndsAfterKillAndIsReplacedOnReuse) {
  BallManager* m = MakePool();
  Steps(1);
  m->DropBall(0.0f);
  GameObject* ball = m->ballPool[0].get();
  auto* ctrl = ball->GetComponent<BallController>();
  // Taken after the drop, so this count already includes the ball's own watchdog.
  const size_t running = scene().routines().count();
  ctrl->Kill();
  // Kill does not have to stop the routine at once; this gives it time to notice and end.
  RunFor(0.25);
  EXPECT_EQ(scene().routines().count(), running - 1);
  m->DropBall(0.0f);
  m->DropBall(0.0f);  // a second ball; the first keeps one watchdog
  ctrl->StartCheckBlock();
  // From running - 1, two drops add one watchdog each, which makes running + 1. StartCheckBlock
  // replaces the first ball's watchdog; adding another would give running + 2.
  EXPECT_EQ(scene().routines().count(), running + 1);
}

TEST(GreenRowTest, RowsStandSymmetricallyBySpace) {
  struct Case {
    int n;
    std::vector<float> xs;
  };
  // Positions in units of the spacing, in index order. An odd row starts at the centre and goes
  // right, then left; an even row has no centre ball and starts half a space to the left. With
  // spacing 2, ball 2 of 4 stands at -1.5 * 2 = -3.
  const std::vector<Case> cases{
      {1, {0}},
      {3, {0, 1, -1}},
      {5, {0, 1, -1, 2, -2}},
      {4, {-0.5f, 0.5f, -1.5f, 1.5f}},
      {6, {-0.5f, 0.5f, -1.5f, 1.5f, -2.5f, 2.5f}},
  };
  for (const Case& c : cases)
    for (int i = 0; i < c.n; ++i)
      EXPECT_FLOAT_EQ(BallManager::GreenRowX(i, c.n, 2.0f), c.xs[i] * 2.0f) << "n " << c.n << " i " << i;
}

TEST_F(BallPoolTest, GreenWavesComeTenASecondFromThePool) {
  BallManager* m = MakePool();
  Steps(1);
  // In this overload the first argument is a count; zero and negative counts drop nothing.
  m->DropBall(0, BallType::White);
  m->DropBall(-3, BallType::White);
  EXPECT_TRUE(m->ballPool.empty());

  m->DropBall(3, BallType::White);  // an odd row: pooled and watched too
  ASSERT_EQ(m->ballPool.size(), 3u);
  for (auto& b : m->ballPool) {
    // The count overload yields green balls even though White was passed.
    EXPECT_EQ(b->GetComponent<BallController>()->GetBallType(), BallType::Green);
    EXPECT_TRUE(b->GetComponent<BallController>()->isCheck);
  }
  EXPECT_EQ(m->transform().childCount(), 3);
  for (auto& b : m->ballPool) b->GetComponent<BallController>()->Kill();

  // 25 balls come as 10 at once, 10 after one second and 5 after two. The checks fall at 0.5, 1.05
  // and 2.05 s, and the last one shows that no fourth wave follows.
  m->DropBall(25, BallType::White);
  EXPECT_EQ(Active(*m).size(), 10u);
  RunFor(0.5);
  EXPECT_EQ(Active(*m).size(), 10u);
  RunFor(0.55);
  EXPECT_EQ(Active(*m).size(), 20u);
  RunFor(1.0);
  EXPECT_EQ(Active(*m).size(), 25u);
  RunFor(2.0);
  EXPECT_EQ(Active(*m).size(), 25u);
  EXPECT_EQ(m->ballPool.size(), 25u) << "the three killed balls were taken again";
}

TEST_F(BallPoolTest, PinBallIsNotPooled) {
  BallManager* m = MakePool();
  scene().RegisterTemplate("BallPin", [](platform::Scene& s, platform::Transform* parent) {
    return s.CreateObject("BallPin", parent);
  });
  Steps(1);
  GameObject* pin = m->DropZivUvur({1, 0});
  ASSERT_NE(pin, nullptr);
  // Same offset rule as the Vec2 drop: 0 + 9 + 2 = 11.
  EXPECT_FLOAT_EQ(pin->transform().position().y, 11);
  EXPECT_TRUE(m->ballPool.empty());
}

}  // namespace
}  // namespace Plonq::test
