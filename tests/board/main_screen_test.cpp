#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/BoardScene.h"
#include "framework/core/Vanta.h"
#include "platform/engine/Input.h"
#include "platform/resources/AssetStore.h"
#include "platform/sdk/Analytics.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "shell/LocMoney.h"
#include "shell/M_SDK.h"
#include "shell/ShellScene.h"
#include "shell/UIManager.h"
#include "tests/board/BoardTestSupport.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using nlohmann::json;
using platform::GameObject;

// Analytics on file, so the events the screen sends can be read back.
class AnalyticsBoardTest : public BoardTest {
 public:
  AnalyticsBoardTest() {
    analytics = platform::Context::Set(std::make_unique<platform::Analytics>(dir.path().string()));
  }
  ~AnalyticsBoardTest() override {
    engine.scene().Clear();
    platform::Context::Remove<platform::Analytics>();
  }
  void SetGate(bool open) {
    PlayerStateHooks::Current().isRewardClosed = [open] { return !open; };
  }
  // The properties of every tracked event of this name, in order.
  std::vector<json> Events(const std::string& name) const {
    std::vector<json> out;
    std::ifstream in(analytics->path());
    const std::string full = M_SDK::PrefixedEventName(name);
    for (std::string line; std::getline(in, line);) {
      json j = json::parse(line, nullptr, false);
      if (j.is_object() && j.value("event", "") == full) out.push_back(j.value("properties", json::object()));
    }
    return out;
  }

  platform::Analytics* analytics = nullptr;
};

// The main screen alone, with the references the scene sets: one guide object, the side buttons, the
// hint skeleton on a child of the redeem button and the two tip bubbles.
class MainScreenTest : public AnalyticsBoardTest {
 public:
  void Build(int guideProgress = 1) {
    PDM::MainGameGuideProgress(guideProgress);
    platform::Scene::BuildScope build(scene());
    MakeCamera();
    game = scene().CreateObject("GameManager")->AddComponent<GameManager>();
    GameObject* go = scene().CreateObject("MainGameUI");
    ui = go->AddComponent<MainGameUI>();
    auto button = [&](const char* name) {
      GameObject* b = scene().CreateObject(name, &go->transform());
      b->AddComponent<platform::RectTransform>();
      return b->AddComponent<platform::Button>();
    };
    ui->btnBall = button("btnBall");
    ui->btnPowerBall = button("btnPowerBall");
    ui->btnRedeem = button("btnRedeem");
    ui->btnMore = button("btnMore");
    ui->freite_btn = button("freite_btn");
    ui->NiuDan_btn = button("NiuDan_btn");
    GameObject* hintGo = scene().CreateObject("Hint", &ui->btnRedeem->transform());
    hintGo->AddComponent<platform::RectTransform>();
    hint = hintGo->AddComponent<platform::SkeletonGraphic>();
    guide = scene().CreateObject("Guide", &go->transform());
    ui->guide.emplace_back(guide);
    ui->coinsTips = scene().CreateObject("coinsTips", &go->transform());
    ui->moneyTips = scene().CreateObject("moneyTips", &go->transform());
    GameObject* text = scene().CreateObject("Text", &ui->moneyTips->transform());
    text->AddComponent<platform::RectTransform>();
    ui->txtMoneyCountOutTip = text->AddComponent<platform::Text>();
    ui->coinsTips->SetActive(false);
    ui->moneyTips->SetActive(false);
  }

  MainGameUI* ui = nullptr;
  GameObject* guide = nullptr;
  platform::SkeletonGraphic* hint = nullptr;
};

TEST_F(MainScreenTest, CoinTipPopsAtEachHalfMillionStepWhileTheGateIsOpen) {
  Build();
  Steps(1);
  GameObject* tip = ui->coinsTips.get();
  SetGate(false);
  ui->ShowCoinCashOutTip();
  EXPECT_FALSE(tip->activeSelf()) << "closed gate";
  EXPECT_EQ(PDM::CoinCashOutTipProcess(), 0);

  SetGate(true);
  // A fresh install's first credit shows it: step 0 needs 0 coins.
  ui->ShowCoinCashOutTip();
  EXPECT_TRUE(tip->activeSelf());
  EXPECT_EQ(PDM::CoinCashOutTipProcess(), 1);
  EXPECT_EQ(PDM::TodayShowCashOutTipTimes(), 1);
  EXPECT_FLOAT_EQ(tip->transform().localScale().x, 0) << "grows from nothing";
  RunFor(0.6);
  EXPECT_NEAR(tip->transform().localScale().x, 1, 1e-4);
  RunFor(3.0);
  EXPECT_TRUE(tip->activeSelf()) << "still held at 3.6 s";
  RunFor(1.0);
  EXPECT_FALSE(tip->activeSelf()) << "shrunk and hidden after 4.5 s";

  struct Case {
    int coin;
    bool shows;
    int processAfter;
  };
  // The balance is capped below a million, so the third step is never reached.
  for (Case c :
       {Case{499999, false, 1}, Case{500000, true, 2}, Case{999999, false, 2}, Case{1000000, false, 2}}) {
    PDM::Coin(c.coin);
    ui->ShowCoinCashOutTip();
    EXPECT_EQ(tip->activeSelf(), c.shows) << c.coin;
    EXPECT_EQ(PDM::CoinCashOutTipProcess(), c.processAfter) << c.coin;
    RunFor(5);
  }
  EXPECT_EQ(PDM::TodayShowCashOutTipTimes(), 2);
}

TEST_F(MainScreenTest, CoinCreditsAskForTheTipOnlyWhileItsSwitchIsOn) {
  Build();
  GameManager* gm = game;
  SetGate(true);
  Steps(1);
  GameObject* tip = ui->coinsTips.get();
  PDM::isShowSignCoinCashOutTip(false);
  gm->AddCoin(10, "test");
  EXPECT_FALSE(tip->activeSelf());
  EXPECT_EQ(PDM::CoinCashOutTipProcess(), 0);
  PDM::isShowSignCoinCashOutTip(true);
  gm->AddCoin(10, "test");
  EXPECT_TRUE(tip->activeSelf());
  EXPECT_EQ(PDM::CoinCashOutTipProcess(), 1);
}

TEST_F(MainScreenTest, ARepeatedCoinTipRestartsItsAnimation) {
  Build();
  SetGate(true);
  Steps(1);
  GameObject* tip = ui->coinsTips.get();
  ui->ShowCoinCashOutTip();
  RunFor(3.8);  // into the closing scale
  PDM::Coin(500000);
  ui->ShowCoinCashOutTip();
  RunFor(1.0);
  EXPECT_TRUE(tip->activeSelf()) << "the earlier hide must not run over the new show";
  EXPECT_NEAR(tip->transform().localScale().x, 1, 1e-4);
}

TEST_F(MainScreenTest, MoneyTipNeedsTheFirstBigGiftAndTenDollarSteps) {
  Build();
  Steps(1);
  GameObject* tip = ui->moneyTips.get();
  GameObject* mgr = scene().CreateObject("NewTiXianManager");
  auto* cashOut = mgr->AddComponent<NewTiXianManager>();
  Steps(1);  // it wakes naming the first ladder amount
  cashOut->curTipTiXianCount = 50000;

  SetGate(true);
  ui->ShowMoneyCashOutTip();
  EXPECT_FALSE(tip->activeSelf()) << "no first big gift yet";
  PDM::isGetFirstBigGift(true);
  SetGate(false);
  ui->ShowMoneyCashOutTip();
  EXPECT_FALSE(tip->activeSelf()) << "closed gate";
  EXPECT_EQ(PDM::MoneyCashOutTipProcess(), 0);

  SetGate(true);
  ui->ShowMoneyCashOutTip();
  EXPECT_TRUE(tip->activeSelf());
  EXPECT_EQ(PDM::MoneyCashOutTipProcess(), 1);
  const std::string text = ui->txtMoneyCountOutTip->text();
  EXPECT_NE(text.find(LocMoney::MoneyFormatWithLogo(50000)), std::string::npos) << text;
  EXPECT_EQ(text.find("{0}"), std::string::npos) << text;
  RunFor(5);
  EXPECT_FALSE(tip->activeSelf());

  PDM::Money(9999);
  ui->ShowMoneyCashOutTip();
  EXPECT_FALSE(tip->activeSelf()) << "short of ten dollars";
  PDM::Money(10000);
  ui->ShowMoneyCashOutTip();
  EXPECT_TRUE(tip->activeSelf());
  EXPECT_EQ(PDM::MoneyCashOutTipProcess(), 2);
  EXPECT_EQ(PDM::TodayShowCashOutTipTimes(), 2);
}

TEST_F(MainScreenTest, WakeFinishesALotteryGuideBegunInAnEarlierRun) {
  struct Case {
    int saved;
    bool published;
    int expected;
  };
  for (Case c : {Case{2, true, 4}, Case{1, true, 4}, Case{0, true, 0}, Case{2, false, 2}}) {
    PDM::BlColorBallGuideProgress(c.saved);
    if (c.published) MainGameUI::lotteryGuideSteps = [] { return 4; };
    Build();
    EXPECT_EQ(PDM::BlColorBallGuideProgress(), c.expected) << c.saved << " published " << c.published;
    MainGameUI::lotteryGuideSteps = nullptr;
    scene().Clear();
  }
}

TEST_F(MainScreenTest, PlusButtonOffersBallsUnlessTheScratchCardIsOpen) {
  Build();
  Steps(1);
  UIManager::IsGuaGuaka = true;
  ui->btnBall->onClick.Invoke();
  UIManager::IsGuaGuaka = false;
  EXPECT_TRUE(Events("btnClick").empty()) << "nothing at all while the scratch card is open";

  ui->btnBall->onClick.Invoke();
  ui->btnPowerBall->onClick.Invoke();
  ui->btnRedeem->onClick.Invoke();
  const std::vector<json> clicks = Events("btnClick");
  ASSERT_EQ(clicks.size(), 3u);
  const char* ids[] = {"btnBall", "btnPowerBall", "btnRedeem"};
  for (size_t i = 0; i < clicks.size(); ++i) {
    EXPECT_EQ(clicks[i].value("button_id", ""), ids[i]);
    EXPECT_EQ(clicks[i].value("button_scene", ""), "plinkoScene");
  }
}

TEST_F(MainScreenTest, SideButtonsWithoutTheirScreensLeaveTheBoardAsItIs) {
  Build();
  Steps(1);
  // No lottery screen here: entering the lottery would hide the board with no way back.
  ui->btnPowerBall->onClick.Invoke();
  EXPECT_EQ(game->currentGameViewType, GameViewType::MainGame);
  // Their target screens are not part of the board; a click is logged and changes nothing.
  ui->btnMore->onClick.Invoke();
  ui->freite_btn->onClick.Invoke();
  ui->NiuDan_btn->onClick.Invoke();
  Steps(2);
  EXPECT_EQ(game->currentGameViewType, GameViewType::MainGame);
  EXPECT_FALSE(game->IsJiLi());
}

TEST_F(MainScreenTest, RedeemHintLoopsForAMinuteOrUntilTheButtonIsPressed) {
  Build();
  Steps(1);
  ASSERT_NE(hint->state().GetCurrent(0), nullptr);
  EXPECT_EQ(hint->currentAnimation(), "redeem_tishi");
  EXPECT_TRUE(hint->state().GetCurrent(0)->loop);
  RunFor(59);
  EXPECT_NE(hint->state().GetCurrent(0), nullptr);
  RunFor(1.5);
  EXPECT_EQ(hint->state().GetCurrent(0), nullptr) << "cleared after 60 s";

  scene().Clear();
  Build();
  Steps(1);
  ASSERT_NE(hint->state().GetCurrent(0), nullptr);
  ui->btnRedeem->onClick.Invoke();
  EXPECT_EQ(hint->state().GetCurrent(0), nullptr) << "the press clears it";
}

TEST_F(MainScreenTest, Guide1GoesOutWithItsDurationSinceTheSceneStarted) {
  Build(0);
  Steps(1);
  EXPECT_TRUE(guide->activeSelf());
  RunFor(2);
  PDM::MainGameGuideProgress(1);
  Steps(2);
  EXPECT_FALSE(guide->activeSelf());
  const std::vector<json> events = Events("Guide1");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].value("step_id", ""), "1");
  EXPECT_EQ(events[0].value("step_name", ""), "Guide1");
  ASSERT_TRUE(events[0].contains("$duration"));
  EXPECT_NEAR(events[0]["$duration"].get<double>(), 2.0, 0.1);
}

// The built board under the real hub: the side buttons sit outside the band the autoplayer taps,
// and a click on one reaches its handler, not the board.
class BuiltMainScreenTest : public AnalyticsBoardTest {
 public:
  BuiltMainScreenTest() {
    platform::Context::Set(std::make_unique<platform::AssetStore>())->Attach(engine);
    Corlane::Vanta::Initialize();
  }
  ~BuiltMainScreenTest() override {
    engine.scene().Clear();
    Corlane::Vanta::Shutdown();
    platform::Context::Remove<platform::AssetStore>();
  }
  void Tap(platform::Vec2 at) {
    engine.PushPointer({platform::PointerEvent::Type::Down, at, 0});
    engine.PushPointer({platform::PointerEvent::Type::Up, at, 0});
    RunFor(0.45);
  }
};

TEST_F(BuiltMainScreenTest, SideButtonsStayOutOfTheBoardsTapBand) {
  PDM::Ball(100);
  PDM::MainGameGuideProgress(1);
  UIManager* hub = nullptr;
  {
    platform::Scene::BuildScope build(scene());
    MakeCamera();
    scene().CreateObject("EventSystem")->AddComponent<platform::EventSystem>();
    hub = ShellScene::BuildHub(scene());
    BoardScene::Build(scene(), hub);
  }
  ASSERT_NE(hub, nullptr);
  MainGameUI* ui = MainGameUI::ins;
  ASSERT_NE(ui, nullptr);
  for (platform::Button* b : {ui->btnBall.get(), ui->btnPowerBall.get(), ui->btnRedeem.get(),
                              ui->btnMore.get(), ui->freite_btn.get(), ui->NiuDan_btn.get()})
    EXPECT_NE(b, nullptr);
  ASSERT_TRUE(ui->coinsTips && ui->moneyTips && ui->txtMoneyCountOutTip);
  EXPECT_FALSE(ui->coinsTips->activeSelf());
  EXPECT_FALSE(ui->moneyTips->activeSelf());
  RunFor(8);  // past the loading screen

  // The corners and edges of the autoplayer's band (screen pixels, origin lower left).
  int taps = 0;
  for (float x : {90.f, 92.f, 270.f, 448.f, 450.f})
    for (float y : {600.f, 710.f, 820.f}) {
      Tap({x, y});
      ++taps;
    }
  EXPECT_EQ(PDM::DropBallCount(), taps);
  ASSERT_NE(GameManager::ins, nullptr);
  EXPECT_EQ(GameManager::ins->currentGameViewType, GameViewType::MainGame);
  EXPECT_TRUE(Events("btnClick").empty());

  // The lottery button's centre: x 85, 420 below the top of the 1080x1920 canvas, at half scale.
  Tap({42.5f, 960 - 210});
  EXPECT_EQ(PDM::DropBallCount(), taps) << "a button press is not a board tap";
  const std::vector<json> clicks = Events("btnClick");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].value("button_id", ""), "btnPowerBall");
  // No lottery screen is built yet: the board stays, rather than hiding with no way back.
  EXPECT_EQ(GameManager::ins->currentGameViewType, GameViewType::MainGame);
  EXPECT_FALSE(GameManager::ins->IsJiLi());
}

}  // namespace
}  // namespace Plonq::test
