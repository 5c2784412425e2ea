#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "board/BallManager.h"
#include "board/BigMoneyEntity.h"
#include "board/GameManager.h"
#include "board/M_CoinParitcle.h"
#include "board/MainGameUI.h"
#include "framework/res/BuiltinAssets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/localization/Localization.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMeasure.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"
#include "tests/board/MainScreenRects.h"
#include "tests/platform/render/render_test_util.h"
#include "tests/support/WindowSession.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using platform::Color;
using platform::Vec2;
using platform::test::Png;
using plonq::test::WindowOptions;
using plonq::test::WindowSessionTest;

// The ball's look ("ball_white"): its face is this colour, its shine only lighter.
const Color kBallWhite{0xF4 / 255.0f, 0xF7 / 255.0f, 0xFF / 255.0f, 1};
// The autoplayer's tap area holds this point; it is on the board, clear of the side buttons.
const Vec2 kBoardTap{270, 700};

// The real game in a window (under Xvfb), pressed on the board like a player, with screenshots of
// a falling ball, a held press and a coin gain. PLONQ_KEEP_SHOTS=folder keeps the pictures.
class BoardScreenshotTest : public WindowSessionTest {
 protected:
  void SetUp() override {
    OpenWindow(12345, "board");
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NE(BallManager::ins, nullptr);
    ASSERT_NE(MainGameUI::ins, nullptr);
    ASSERT_NE(GameManager::ins, nullptr);
    ASSERT_TRUE(MainGameUI::ins->ball) << "no ball counter";
  }

  static std::vector<platform::GameObject*> BallsInFlight() {
    std::vector<platform::GameObject*> out;
    for (auto& r : BallManager::ins->ballPool)
      if (r && r->activeSelf()) out.push_back(r.get());
    return out;
  }
  static Vec2 ScreenOf(const platform::GameObject& go) { return WindowSessionTest::ScreenOf(go.transform()); }
  static bool OnScreen(Vec2 s) { return s.x > 10 && s.x < 530 && s.y > 10 && s.y < 950; }
  static std::string CounterText() { return MainGameUI::ins->ball->text(); }

  // The ball's colour at its centre, and a point beside it that is not the ball's colour: the
  // ball is drawn where the game says it is.
  static void ExpectBallDrawnAt(const Png& png, Vec2 at) {
    const Color c = png.AtLogical(at);
    EXPECT_TRUE(platform::test::Near(c, kBallWhite, 0.08f))
        << "at " << at.x << "," << at.y << ": " << platform::test::ColorText(c);
  }
};

TEST_F(BoardScreenshotTest, TapDropsAVisibleBallAndAHoldDropsSeveralPaidFromTheCounter) {
  const int32_t stock = PDM::Ball();
  ASSERT_GT(stock, 5) << "a fresh player starts with balls";
  EXPECT_EQ(CounterText(), std::to_string(stock));

  Push(platform::PointerEvent::Type::Down, kBoardTap);
  Frame();
  Push(platform::PointerEvent::Type::Up, kBoardTap);
  Run(0.7);
  std::vector<platform::GameObject*> balls = BallsInFlight();
  ASSERT_EQ(balls.size(), 1u) << "one tap, one ball";
  EXPECT_EQ(PDM::Ball(), stock - 1);
  const Vec2 at = ScreenOf(*balls[0]);
  ASSERT_TRUE(OnScreen(at)) << at.x << "," << at.y;
  EXPECT_NEAR(at.x, kBoardTap.x, 60) << "it falls from the tap's x and has met only a peg or two";
  {
    auto png = Shot("ball_falling");
    ASSERT_TRUE(png->ok());
    ExpectBallDrawnAt(*png, at);
    // A ball is 0.48 units wide, about 14 pixels: 20 pixels aside is the board, not the ball.
    EXPECT_FALSE(platform::test::Near(png->AtLogical({at.x + 20, at.y}), kBallWhite, 0.08f));
    EXPECT_EQ(CounterText(), std::to_string(stock - 1));
  }

  // A held press keeps dropping until the release.
  const int32_t beforeHold = PDM::Ball();
  const int32_t dropsBefore = PDM::DropBallCount();
  Push(platform::PointerEvent::Type::Down, kBoardTap);
  Run(1.5);
  Push(platform::PointerEvent::Type::Up, kBoardTap);
  Run(0.3);
  const int32_t dropped = PDM::DropBallCount() - dropsBefore;
  EXPECT_GE(dropped, 3) << "a hold of 1.5 s repeats";
  EXPECT_EQ(PDM::Ball(), beforeHold - dropped);
  balls = BallsInFlight();
  EXPECT_GE(balls.size(), 3u);
  {
    auto png = Shot("after_hold");
    ASSERT_TRUE(png->ok());
    EXPECT_EQ(CounterText(), std::to_string(beforeHold - dropped));
    int checked = 0;
    for (platform::GameObject* b : balls) {
      const Vec2 s = ScreenOf(*b);
      if (!OnScreen(s)) continue;
      ExpectBallDrawnAt(*png, s);
      ++checked;
    }
    EXPECT_GE(checked, 2);
  }
  Run(0.5);
  EXPECT_EQ(PDM::Ball(), beforeHold - dropped) << "nothing drops after the release";
}

TEST_F(BoardScreenshotTest, ACoinGainShowsFlyingIconsThenRisesIntoTheCounter) {
  const int32_t coins = PDM::Coin();
  M_CoinParitcle* flights = M_CoinParitcle::Instance();
  ASSERT_NE(flights, nullptr);
  GameManager::ins->AddCoin(500, platform::Vec3{0, 2, 0});
  Run(0.9);
  EXPECT_GT(flights->flyingCount(), 10) << "a big gain flies 20 to 30 icons";
  EXPECT_EQ(PDM::Coin(), coins) << "credited when the icons land";
  {
    auto png = Shot("gain_icons");
    ASSERT_TRUE(png->ok());
  }
  for (int i = 0; i < 60 * 4 && PDM::Coin() == coins; ++i) Frame();
  EXPECT_EQ(PDM::Coin(), coins + 500);
  Run(0.15);
  {
    auto png = Shot("gain_rising");
    ASSERT_TRUE(png->ok());
  }
  Run(3);
  EXPECT_EQ(flights->flyingCount(), 0) << "every icon went back to its pool";
  ASSERT_TRUE(UIManager::ins && UIManager::ins->txtCoin);
  EXPECT_EQ(UIManager::ins->txtCoin->text(), std::to_string(coins + 500));
}

// A swaying coin spray from the board's middle to the coin counter, and the big-money display
// that a file of money icons shows.
TEST_F(BoardScreenshotTest, ASwayingSprayAndTheBigMoneyDisplay) {
  M_CoinParitcle* flights = GameManager::ins->coinParitcle.get();
  ASSERT_NE(flights, nullptr);
  ASSERT_TRUE(UIManager::ins && UIManager::ins->transCoinIcon);
  const platform::Vec3 middle = flights->transform().position();
  const platform::Vec3 counter = UIManager::ins->transCoinIcon->position();
  flights->Launch(20, middle, counter, false, false, true, platform::Ease::InSine, 1.2f, 1.4f);
  Run(0.5);
  EXPECT_EQ(flights->flyingCount(), 20);
  {
    auto png = Shot("spray_sway");
    ASSERT_TRUE(png->ok());
  }
  Run(2);
  ASSERT_TRUE(flights->bigMoneyEntity) << "the scene sets the big-money display";
  int steps = 0, finished = 0;
  flights->DirectFlyIcon(
      10, {}, counter, 0.3f, 0.2f, [&] { ++steps; }, [&] { ++finished; });
  Run(1.2);
  EXPECT_TRUE(flights->bigMoneyEntity->gameObject().activeInHierarchy());
  {
    auto png = Shot("big_money");
    ASSERT_TRUE(png->ok());
  }
  Run(2.5);
  EXPECT_EQ(steps, 9);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(flights->bigMoneyEntity->gameObject().activeSelf());
}

// The main screen at three window sizes, with the rewards gate closed and open (money opens it):
// no button over a cell or inside the field, no hint bubble over a counter, and (gate open) the
// counters' hints in Tagalog, the longest of the languages, inside their bubbles. A scale the display
// cannot hold is shrunk to fit (a 1.5 window needs a screen 1440 tall: -screen 0 1280x1600x24).
struct MainScreenCase {
  float scale;
  bool gateOpen;
  const char* name;
};

class MainScreenShotTest : public WindowSessionTest, public ::testing::WithParamInterface<MainScreenCase> {
 protected:
  void SetUp() override {
    WindowOptions options;
    options.scale = GetParam().scale;
    if (GetParam().gateOpen) options.beforeLoading = [] { PDM::Money(100); };
    OpenWindow(2027, std::string("main_") + GetParam().name, options);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(MainGameUI::ins && UIManager::ins);
  }
  void TearDown() override {
    platform::Localization::SetCurrentLanguage("English");
    WindowSessionTest::TearDown();
  }
  static float WallFace() {
    auto board = Corlane::Res::BuiltinAssets::Load("scene/board");
    return board ? board->json["walls"].value("halfWidth", 0.0f) : 0.0f;
  }
  // Every hint bubble at its full size at once (they pop one at a time in play), then hidden again.
  void ExpectAllTipsClear() {
    UIManager* hub = UIManager::ins;
    MainGameUI* ui = MainGameUI::ins;
    ASSERT_TRUE(hub->coinTip && hub->moneyTip && ui->coinsTips && ui->moneyTips);
    std::vector<platform::Transform*> tips{hub->coinTip, hub->moneyTip, &ui->coinsTips->transform(),
                                           &ui->moneyTips->transform()};
    for (platform::Transform* t : tips) {
      t->setLocalScale({1, 1, 1});
      t->gameObject().SetActive(true);
    }
    Frame();
    ExpectTipsClearOfTheCounters();
    for (platform::Transform* t : tips) t->gameObject().SetActive(false);
  }
};

TEST_P(MainScreenShotTest, NothingCoversTheCellsOrTheCounters) {
  MainGameUI* ui = MainGameUI::ins;
  UIManager* hub = UIManager::ins;
  EXPECT_EQ(ui->btnRedeem->gameObject().activeInHierarchy(), GetParam().gateOpen) << "the cash entry";
  ExpectButtonsClearOfTheBoard(session->engine().scene(), WallFace());
  {
    auto png = Shot("screen");
    ASSERT_TRUE(png->ok());
    RecordProperty("window", std::to_string(png->width()) + "x" + std::to_string(png->height()));
    // The window takes the scale unless the display cannot hold it (then it fits the display).
    float expected = GetParam().scale;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
      expected = std::min(expected, std::min(usable.w / 540.0f, usable.h / 960.0f));
    EXPECT_NEAR(png->width() / 540.0f, expected, 0.01f);
    if (expected < GetParam().scale - 0.01f)
      std::cout << "the display holds a window of scale " << expected
                << " only; the layout was checked there\n";
  }
  ExpectAllTipsClear();
  if (!GetParam().gateOpen) return;

  // The counters' hints as the 30th ball pops them: coin first, then money, in Tagalog.
  ASSERT_TRUE(platform::Localization::SetCurrentLanguage("Tagalog"));
  PDM::Coin(0);  // the longest count of coins still to collect
  hub->ShowSmallCashOutTip();
  Run(0.7);
  ASSERT_TRUE(hub->coinTip->gameObject().activeSelf());
  {
    auto png = Shot("coin_hint_tagalog");
    ASSERT_TRUE(png->ok());
  }
  const platform::Text* coinText = hub->coinTipText.get();
  ASSERT_NE(coinText, nullptr);
  EXPECT_NE(coinText->text().find("barya"), std::string::npos) << coinText->text();
  Run(4.0);
  ASSERT_TRUE(hub->moneyTip->gameObject().activeSelf());
  {
    auto png = Shot("money_hint_tagalog");
    ASSERT_TRUE(png->ok());
  }
  for (const platform::Text* text : {coinText, static_cast<const platform::Text*>(hub->moneyTipText.get())}) {
    SCOPED_TRACE(text->text());
    const platform::Rect box = text->GetComponent<platform::RectTransform>()->rect();
    const float size = text->resolvedFontSize();
    const Vec2 drawn =
        platform::TextMeasure::Measure(text->text(), size, text->bold, box.width, text->richText);
    EXPECT_LE(drawn.x, box.width + 0.5f);
    EXPECT_LE(drawn.y, box.height + 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, MainScreenShotTest,
    ::testing::Values(MainScreenCase{0.75f, false, "s075_closed"}, MainScreenCase{0.75f, true, "s075_open"},
                      MainScreenCase{1.0f, false, "s100_closed"}, MainScreenCase{1.0f, true, "s100_open"},
                      MainScreenCase{1.5f, false, "s150_closed"}, MainScreenCase{1.5f, true, "s150_open"}),
    [](const ::testing::TestParamInfo<MainScreenCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Plonq::test
