#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/BoardScene.h"
#include "framework/core/Vanta.h"
#include "framework/res/BuiltinAssets.h"
#include "platform/engine/Input.h"
#include "platform/localization/Localization.h"
#include "platform/render/TextMeasure.h"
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
#include "tests/board/MainScreenRects.h"
#include "tests/support/TrackedEvents.h"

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
    return plonq::test::TrackedEvents(analytics, name);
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
  void BuildScreen() {
    platform::Scene::BuildScope build(scene());
    MakeCamera();
    scene().CreateObject("EventSystem")->AddComponent<platform::EventSystem>();
    UIManager* hub = ShellScene::BuildHub(scene());
    ASSERT_NE(hub, nullptr);
    BoardScene::Build(scene(), hub);
  }
  // The walls' inner faces, as the board's scene data sets them.
  static float WallFace() {
    auto board = Corlane::Res::BuiltinAssets::Load("scene/board");
    return board ? board->json["walls"].value("halfWidth", 0.0f) : 0.0f;
  }
  // The hub shows the cash entry when the rewards gate opens; without the reward-card service here
  // the gate stays closed, so the test shows it as the hub would.
  void ShowCashEntry() {
    ASSERT_TRUE(MainGameUI::ins && MainGameUI::ins->btnRedeem);
    MainGameUI::ins->btnRedeem->gameObject().SetActive(true);
    Steps(1);
  }
  // The hint bubbles as they stand once popped; they are hidden again when the test ends.
  void ShowTipsAtFullSize() {
    UIManager* hub = UIManager::ins;
    MainGameUI* ui = MainGameUI::ins;
    ASSERT_TRUE(hub && ui && hub->coinTip && hub->moneyTip && ui->coinsTips && ui->moneyTips);
    for (platform::Transform* t :
         {hub->coinTip, hub->moneyTip, &ui->coinsTips->transform(), &ui->moneyTips->transform()}) {
      t->setLocalScale({1, 1, 1});
      t->gameObject().SetActive(true);
    }
    Steps(1);
  }
};

TEST_F(BuiltMainScreenTest, SideButtonsStayOutOfTheBoardsTapBand) {
  PDM::Ball(100);
  PDM::MainGameGuideProgress(1);
  BuildScreen();
  MainGameUI* ui = MainGameUI::ins;
  ASSERT_NE(ui, nullptr);
  for (platform::Button* b : {ui->btnBall.get(), ui->btnPowerBall.get(), ui->btnRedeem.get(),
                              ui->btnMore.get(), ui->freite_btn.get(), ui->NiuDan_btn.get()})
    EXPECT_NE(b, nullptr);
  ASSERT_TRUE(ui->coinsTips && ui->moneyTips && ui->txtMoneyCountOutTip);
  EXPECT_FALSE(ui->coinsTips->activeSelf());
  EXPECT_FALSE(ui->moneyTips->activeSelf());
  RunFor(8);  // past the loading screen
  ShowCashEntry();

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

  // A press beside the field (the side columns) drops nothing.
  Tap({30, 480});
  Tap({510, 480});
  EXPECT_EQ(PDM::DropBallCount(), taps) << "beside the walls is not the board";

  // Each entry, pressed where it is drawn (the middle and near each corner), is the button's.
  struct Entry {
    platform::Button* button;
    const char* click;  // its btnClick id, or null when it sends none
  };
  const Entry entries[] = {{ui->btnPowerBall.get(), "btnPowerBall"},
                           {ui->freite_btn.get(), nullptr},
                           {ui->NiuDan_btn.get(), nullptr},
                           {ui->btnMore.get(), nullptr}};
  size_t clicks = 0;
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.button->gameObject().name());
    ASSERT_TRUE(e.button->gameObject().activeInHierarchy());
    int pressed = 0;
    const int id = e.button->onClick.AddListener([&] { ++pressed; });
    const platform::Rect r = e.button->GetComponent<platform::RectTransform>()->screenRect();
    const platform::Vec2 points[] = {r.center(), {r.x + 3, r.y + 3}, {r.x + r.width - 3, r.y + r.height - 3}};
    for (platform::Vec2 at : points) Tap(at);
    e.button->onClick.RemoveListener(id);
    EXPECT_EQ(pressed, 3);
    EXPECT_EQ(PDM::DropBallCount(), taps) << "a button press is not a board tap";
    if (e.click) clicks += 3;
    const std::vector<json> sent = Events("btnClick");
    ASSERT_EQ(sent.size(), clicks);
    if (e.click) {
      EXPECT_EQ(sent.back().value("button_id", ""), e.click);
    }
    // No side screen is built here: the board stays, rather than hiding with no way back.
    EXPECT_EQ(GameManager::ins->currentGameViewType, GameViewType::MainGame);
    EXPECT_FALSE(GameManager::ins->IsJiLi());
  }
  ASSERT_TRUE(ui->btnRedeem->gameObject().activeInHierarchy());
  int pressed = 0;
  ui->btnRedeem->onClick.AddListener([&] { ++pressed; });
  Tap(ui->btnRedeem->GetComponent<platform::RectTransform>()->screenRect().center());
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(PDM::DropBallCount(), taps);
}

// A press held on the field and dragged out over a side column keeps dropping, inside the walls.
TEST_F(BuiltMainScreenTest, AHeldPressDraggedPastTheWallDropsInsideTheField) {
  PDM::Ball(100);
  PDM::MainGameGuideProgress(1);
  BuildScreen();
  RunFor(8);
  ASSERT_NE(BallManager::ins, nullptr);
  const float face = WallFace();
  ASSERT_GT(face, 1);
  for (float edge : {535.f, 5.f}) {
    SCOPED_TRACE(edge);
    const int before = PDM::DropBallCount();
    engine.PushPointer({platform::PointerEvent::Type::Down, {270, 700}, 0});
    Steps(2);
    engine.PushPointer({platform::PointerEvent::Type::Move, {edge, 700}, 0});
    RunFor(0.8);
    engine.PushPointer({platform::PointerEvent::Type::Up, {edge, 700}, 0});
    Steps(2);
    EXPECT_GE(PDM::DropBallCount() - before, 2) << "the hold repeats and the release drops";
    int seen = 0;
    for (auto& b : BallManager::ins->ballPool) {
      if (!b || !b->activeSelf()) continue;
      ++seen;
      const float x = b->transform().position().x;
      EXPECT_LT(std::abs(x), face) << "a ball at x " << x << " is outside the walls";
    }
    EXPECT_GE(seen, 2);
    RunFor(6);  // the balls fall out
  }
}

// At the default size with every entry shown: no button over a cell or inside the
// field, no hint bubble over a counter. The window tests check the same at other sizes.
TEST_F(BuiltMainScreenTest, NoButtonOverTheBoardAndNoHintOverACounter) {
  PDM::Ball(100);
  PDM::MainGameGuideProgress(1);
  BuildScreen();
  RunFor(8);
  ShowCashEntry();
  ExpectButtonsClearOfTheBoard(scene(), WallFace());
  ShowTipsAtFullSize();
  ExpectTipsClearOfTheCounters();
}

// Every hint's text, with the longest number it can carry, fits inside its bubble in each language.
TEST_F(BuiltMainScreenTest, EveryHintFitsItsBubbleInEachLanguage) {
  BuildScreen();
  RunFor(8);
  UIManager* hub = UIManager::ins;
  MainGameUI* ui = MainGameUI::ins;
  ASSERT_TRUE(hub && ui && hub->coinTipText && hub->moneyTipText && ui->txtMoneyCountOutTip);
  platform::Text* coinsTipText =
      ui->coinsTips->transform().Find("Text")->gameObject().GetComponent<platform::Text>();
  ASSERT_NE(coinsTipText, nullptr);
  ShowTipsAtFullSize();
  const std::string money = LocMoney::MoneyFormatWithLogo(PDM::LimitMoney());
  if (platform::Localization::languages().empty()) {
    ASSERT_TRUE(platform::Localization::Load());
  }
  for (const char* language : {"English", "Tagalog", "Indonesian"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(platform::Localization::SetCurrentLanguage(language));
    auto with = [](const char* term, const std::string& value) {
      std::string s = platform::Localization::GetTranslation(term);
      const auto at = s.find("{0}");
      return at == std::string::npos ? s + " " + value : s.replace(at, 3, value);
    };
    hub->coinTipText->setText(with("CollectMoreCoin", "5,000,000"));
    hub->moneyTipText->setText(with("CollectMore", money));
    ui->txtMoneyCountOutTip->setText(with("CollectMore", money));
    for (platform::Text* text :
         {hub->coinTipText.get(), hub->moneyTipText.get(), ui->txtMoneyCountOutTip.get(), coinsTipText}) {
      SCOPED_TRACE(text->text());
      const platform::Rect box = text->GetComponent<platform::RectTransform>()->rect();
      const float size = text->resolvedFontSize();
      const platform::Vec2 drawn = platform::TextMeasure::Measure(text->text(), size, text->bold,
                                                                  text->wrap ? box.width : 0, text->richText);
      EXPECT_LE(drawn.x, box.width + 0.5f) << "at font size " << size;
      EXPECT_LE(drawn.y, box.height + 0.5f) << "at font size " << size;
      EXPECT_GE(size, 24) << "still readable";
      // The text box lies inside its bubble.
      const platform::Rect inner = text->GetComponent<platform::RectTransform>()->screenRect();
      const platform::Rect bubble =
          text->transform().parent()->gameObject().GetComponent<platform::RectTransform>()->screenRect();
      EXPECT_GE(inner.x, bubble.x - 0.5f);
      EXPECT_GE(inner.y, bubble.y - 0.5f);
      EXPECT_LE(inner.x + inner.width, bubble.x + bubble.width + 0.5f);
      EXPECT_LE(inner.y + inner.height, bubble.y + bubble.height + 0.5f);
    }
  }
  platform::Localization::SetCurrentLanguage("English");
}

}  // namespace
}  // namespace Plonq::test
