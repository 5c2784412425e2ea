#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Summary.h"
#include "board/BoardScene.h"
#include "platform/engine/Random.h"
#include "board/EventTest.h"
#include "board/EventTriggerListener.h"
#include "platform/engine/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "tests/board/BoardTestSupport.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using platform::GameObject;

// The main screen with the scene's one guide object, the ball counter and a touch area.
class DropTest : public BoardTest {
 public:
  void Build(int balls, int guideProgress) {
    PDM::Ball(balls);
    PDM::MainGameGuideProgress(guideProgress);
    pool = MakePool();
    platform::Scene::BuildScope build(scene());
    GameObject* go = scene().CreateObject("MainGameUI");
    ui = go->AddComponent<MainGameUI>();
    GameObject* counter = scene().CreateObject("ball", &go->transform());
    counter->AddComponent<platform::RectTransform>();
    ui->ball = counter->AddComponent<platform::Text>();
    guide = scene().CreateObject("Guide", &go->transform());
    ui->guide.emplace_back(guide);
    touch = scene().CreateObject("TouchArea")->AddComponent<EventTest>();
  }
  void Press() { touch->OnClickDown(&touch->gameObject()); }
  void Release() { touch->OnClickUp(&touch->gameObject()); }
  size_t InPlay() const { return Active(*pool).size(); }

  BallManager* pool = nullptr;
  MainGameUI* ui = nullptr;
  GameObject* guide = nullptr;
  EventTest* touch = nullptr;
};

TEST_F(DropTest, NothingDropsBeforeTheFirstPressAndItsReleaseDrops) {
  Build(5, 0);
  EXPECT_FALSE(guide->activeSelf()) << "guide objects start hidden";
  Steps(1);
  EXPECT_TRUE(guide->activeSelf()) << "the first guide shows once loading is done";
  ui->DropBall();
  EXPECT_EQ(InPlay(), 0u);
  EXPECT_EQ(PDM::Ball(), 5);

  Press();
  EXPECT_EQ(PDM::MainGameGuideProgress(), 1);
  EXPECT_EQ(PDM::ClickMainNum(), 1);
  Release();
  EXPECT_EQ(InPlay(), 1u);
  EXPECT_EQ(PDM::Ball(), 4);
  Steps(2);
  EXPECT_FALSE(guide->activeSelf());

  Press();  // a later press leaves the progress alone
  Release();
  EXPECT_EQ(PDM::MainGameGuideProgress(), 1);
  EXPECT_EQ(PDM::ClickMainNum(), 2);
}

TEST_F(DropTest, EachDropPaysOneBallAndMovesTheCounters) {
  Build(3, 1);
  Steps(1);
  EXPECT_EQ(ui->ball->text(), "3");
  ui->DropBall();
  ui->DropBall();
  EXPECT_EQ(PDM::Ball(), 1);
  EXPECT_EQ(ui->ball->text(), "1");
  EXPECT_EQ(InPlay(), 2u);
  for (int v : {PDM::SlotMachineCostBallCount(), PDM::DlTotal_ball_count(), PDM::CoinTotal_ball_count(),
                PDM::RainBowStepCount(), PDM::DropBallCount(), PDM::CumulativeUseBallCount(),
                PDM::TodayUseBallCount()})
    EXPECT_EQ(v, 2);
  EXPECT_TRUE(ui->isUseBall);
}

TEST_F(DropTest, HoldDropsOneEveryThirdOfASecondAndOneOnRelease) {
  Build(100, 1);
  Steps(1);
  Press();
  RunFor(0.30);
  EXPECT_EQ(InPlay(), 0u);
  RunFor(0.10);  // past 0.333 s
  EXPECT_EQ(InPlay(), 1u);
  RunFor(0.50);  // 0.9 s held in all
  EXPECT_EQ(InPlay(), 2u);
  Release();
  EXPECT_EQ(InPlay(), 3u);
  EXPECT_EQ(PDM::Ball(), 97);
  RunFor(1.0);
  EXPECT_EQ(InPlay(), 3u) << "the repeat ends with the release";
}

TEST_F(DropTest, ANewPressReplacesTheEarlierRepeat) {
  Build(100, 1);
  Steps(1);
  Press();
  RunFor(0.2);
  Press();  // no release between: one repeat must remain, not two
  RunFor(0.9);
  EXPECT_EQ(InPlay(), 2u) << "one repeat at the 0.333 s rate";
  Release();
  EXPECT_EQ(InPlay(), 3u);
}

TEST_F(DropTest, HoldWithNoBallsDropsNothingAndTheReleaseOffersBalls) {
  Build(0, 1);
  Steps(1);
  Press();
  RunFor(1.5);
  EXPECT_EQ(InPlay(), 0u);
  EXPECT_EQ(ui->clickScreenTimes, 0);
  Release();
  EXPECT_EQ(InPlay(), 0u);
  EXPECT_EQ(ui->clickScreenTimes, 1);
  EXPECT_EQ(PDM::Ball(), 0);
  EXPECT_EQ(PDM::DropBallCount(), 0);
}

TEST_F(DropTest, EmptyTapsCycleSuperGiftPresentBallAndPlainForms) {
  Build(0, 1);
  Steps(1);
  struct Tap {
    bool superGift;
    bool presentBall;
    int today;  // TodayShowBuy30BallTimes after the tap
    bool event;
  };
  const std::vector<Tap> taps{
      {true, false, 0, false},  // 1st
      {false, true, 1, true},   // 2nd
      {false, true, 2, true},   // 3rd
      {true, false, 2, true},   // 4th
      {false, false, 3, true},  // 5th: plain
      {false, true, 4, true},   // 6th
      {true, false, 4, true},   // 7th
      {false, false, 5, true},  // 8th
      {false, true, 6, true},   // 9th
  };
  for (size_t i = 0; i < taps.size(); ++i) {
    const MainGameUI::AddBallOffer offer = ui->OfferForEmptyTap();
    EXPECT_EQ(offer.isSuperGift, taps[i].superGift) << "tap " << i + 1;
    EXPECT_EQ(offer.isPresentBall, taps[i].presentBall) << "tap " << i + 1;
    EXPECT_EQ(offer.sendsEvent, taps[i].event) << "tap " << i + 1;
    EXPECT_EQ(PDM::TodayShowBuy30BallTimes(), taps[i].today) << "tap " << i + 1;
  }
  EXPECT_EQ(ui->clickScreenTimes, 9);
  EXPECT_EQ(ui->ShowAddBallTimes, 8);
}

TEST_F(DropTest, TodayCountWithAMidDayStartKeepsThePresentBallDays) {
  Build(0, 1);
  Steps(1);
  PDM::TodayShowBuy30BallTimes(7);  // earlier offers today, from another run
  ui->OfferForEmptyTap();           // super gift
  const MainGameUI::AddBallOffer eighth = ui->OfferForEmptyTap();
  EXPECT_TRUE(eighth.isPresentBall);
  const MainGameUI::AddBallOffer ninth = ui->OfferForEmptyTap();
  EXPECT_FALSE(ninth.isPresentBall);
  EXPECT_FALSE(ninth.isSuperGift);
}

// The real board: a tap where the autoplayer taps drops a ball that falls through the pegs and
// leaves at the bottom in 3 to 5 seconds.
class BoardSceneTest : public BoardTest {};

TEST_F(BoardSceneTest, TapDropsABallThatFallsThroughInThreeToFiveSeconds) {
  // The cells' types are drawn; a fixed draw keeps the board the same on every run.
  platform::Random::Seed(3);
  PDM::Ball(20);
  PDM::MainGameGuideProgress(1);
  BallManager* balls = nullptr;
  {
    platform::Scene::BuildScope build(scene());
    MakeCamera();
    scene().CreateObject("EventSystem")->AddComponent<platform::EventSystem>();
    balls = BoardScene::Build(scene(), nullptr);
  }
  ASSERT_NE(balls, nullptr);
  Steps(2);

  // Taps where the autoplayer taps, across the board's width. Single falls scatter widely (that is
  // the game); their mean is what the designer sets.
  int drops = 0, falls = 0, bounced = 0;
  double total = 0;
  const std::vector<platform::Vec2> taps{{100, 700}, {160, 620}, {230, 800}, {270, 700},
                                         {330, 650}, {390, 780}, {440, 700}, {300, 610}};
  // The refill would add balls while we count; holes may pay balls too, so each tap is counted
  // against the stock just before it.
  GameManager::ins->StopRoutine(GameManager::ins->addOneBallLoop);
  for (const platform::Vec2 tap : taps) {
    const float tapX = tap.x;
    const int before = PDM::Ball();
    engine.PushPointer({platform::PointerEvent::Type::Down, tap, 0});
    engine.PushPointer({platform::PointerEvent::Type::Up, tap, 0});
    Steps(2);
    ++drops;
    ASSERT_EQ(Active(*balls).size(), 1u) << "the tap at x " << tapX << " did not drop one ball";
    EXPECT_EQ(PDM::Ball(), before - 1);
    GameObject* ball = Active(*balls)[0];
    const float expectX = platform::Camera::main()->ScreenToWorldPoint(tap).x;
    EXPECT_NEAR(ball->transform().position().x, expectX, 0.05f);

    double seconds = 0;
    float lowestX = expectX, highestX = expectX, lastY = ball->transform().position().y;
    while (ball->activeSelf() && seconds < 12) {
      lastY = ball->transform().position().y;
      engine.Step(1.0 / 60);
      seconds += 1.0 / 60;
      lowestX = std::min(lowestX, ball->transform().position().x);
      highestX = std::max(highestX, ball->transform().position().x);
    }
    EXPECT_FALSE(ball->activeSelf()) << "the ball never left the board";
    // A bomb cell ends a ball where it touches it; only falls to the bottom tell the fall time.
    if (lastY > -6.0f) continue;
    ++falls;
    EXPECT_GE(seconds, 1.5) << "tap x " << tapX;
    EXPECT_LE(seconds, 8.0) << "tap x " << tapX;
    total += seconds;
    if (highestX - lowestX > 0.3f) ++bounced;
  }
  ASSERT_GE(falls, 5) << "most balls reach the bottom";
  // A ball may find a lane of emptied cells; most bounce sideways off the cells.
  EXPECT_GE(bounced * 2, falls);
  const double mean = total / static_cast<double>(falls);
  EXPECT_GE(mean, 3.0);
  EXPECT_LE(mean, 5.0);
  EXPECT_EQ(balls->ballPool.size(), 1u) << "each drop reused the ball that left";
  EXPECT_NE(plonq::Summary::Line({}).find("drops=8"), std::string::npos) << plonq::Summary::Line({});
}

}  // namespace
}  // namespace Plonq::test
