/*
 * Plays the lottery inside the whole composed game and checks both what the screen shows and what
 * is saved. A test calls Boot first, because the other helpers and the checks rely on h, view and
 * ui, which it fills; Enter then moves from the board to the drum, and FinishDraw lets game time
 * pass until a draw is over. Starting points are made by writing saved values through PDM, and
 * results are read back from the same values as well as from the live view and buttons. Time
 * passes only as the harness is told: in frames through Step and RunFor, or in one jump through
 * AdvanceRealTime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/GameManager.h"
#include "board/MainGameUI.h"
#include "minigames/lottery/BlColorBallGameUI.h"
#include "minigames/lottery/BlColorBallGameView.h"
#include "minigames/lottery/LotteryClock.h"
#include "minigames/lottery/PowerBallBarrageUI.h"
#include "minigames/lottery/PowerBallUI.h"
#include "minigames/lottery/WindComponent.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "player_state/PropertyManager.h"
#include "shell/M_AdController.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"
#include "tests/support/Harness.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using plonq::test::Harness;

constexpr int64_t kHourMs = 3600LL * 1000;

// The composed game past its loading screen, entered into the lottery from the board's button.
class LotteryViewTest : public ::testing::Test {
 protected:
  // The callback runs after the harness exists but before its first frame here, so saved values it
  // writes are in place while the game is still loading. The wait is capped at 1200 steps, so a
  // loading screen that never goes away fails the assertion instead of hanging. A failed ASSERT in
  // a helper leaves only that helper; the calling test carries on.
  void Boot(const std::function<void()>& before = {}) {
    h = std::make_unique<Harness>();
    if (before) before();
    for (int i = 0; i < 60 * 20 && !M_SDK::LoadingScreenGone(); ++i) h->Step();
    ASSERT_TRUE(M_SDK::LoadingScreenGone());
    h->RunFor(0.5);
    ASSERT_NE(BlColorBallGameView::ins, nullptr);
    ASSERT_NE(BlColorBallGameUI::ins, nullptr);
    view = BlColorBallGameView::ins;
    ui = BlColorBallGameUI::ins;
  }
  // The game is destroyed first, while the hooks a test installed still stand. Only then are the
  // hooks reset, so that a gate set by SetGate does not leak into the next test.
  void TearDown() override {
    h.reset();
    PlayerStateHooks::Reset();
  }
  // The hook asks whether rewards are closed, hence the negation. The flag is captured by value
  // because the hook is called long after this method has returned.
  void SetGate(bool open) {
    PlayerStateHooks::Current().isRewardClosed = [open] { return !open; };
  }
  // The server time has arrived (the scene's owner of the server day, added when the scene has none).
  void ServerTimeArrived() {
    // An owner already in the scene is kept, since a second one would compete for the same static
    // ins. The frame that follows lets a newly added one start before its flag is set.
    if (!PropertyManager::ins) h->scene().CreateObject("PropertyManager")->AddComponent<PropertyManager>();
    h->Step();
    ASSERT_NE(PropertyManager::ins, nullptr);
    PropertyManager::ins->isGetServerTime = true;
  }
  // Invokes the button's listeners directly, without any hit test, so it works wherever the button
  // lies. The last test of the file covers the way through real taps.
  void Enter() {
    ASSERT_TRUE(MainGameUI::ins && MainGameUI::ins->btnPowerBall);
    MainGameUI::ins->btnPowerBall->onClick.Invoke();
    h->RunFor(1.0);  // the screen's 0.5 s delay and 0.3 s fade
  }
  // Drops z and uses the world x and y as the tap point.
  static platform::Vec2 ScreenCentre(const platform::Transform& t) {
    const platform::Vec3 p = t.position();
    return {p.x, p.y};
  }
  std::string Label() const { return ui->playLabel ? ui->playLabel->text() : std::string(); }
  GameViewType View() const { return GameManager::ins->currentGameViewType; }
  // Runs until the draw has ended (or `limit` seconds went by).
  void FinishDraw(double limit = 30) {
    // Advances in slices of 0.1 s, so it stops at most about one slice after the draw ends.
    // Running out of time is not reported here: a test that depends on the end has to check isRun
    // or the draw's results.
    for (double t = 0; t < limit && view->isRun; t += 0.1) h->RunFor(0.1);
  }

  // Owns the running game. The two pointers below are borrowed from it: they dangle once it is
  // reset, and each Boot fetches them again.
  std::unique_ptr<Harness> h;
  BlColorBallGameView* view = nullptr;
  BlColorBallGameUI* ui = nullptr;
};

TEST_F(LotteryViewTest, TheLottoButtonOpensTheDrumADrawWinsTheFirstNumberAndBackReturnsToTheBoard) {
  Boot();
  EXPECT_EQ(view->ballCount(), 0) << "the drum is empty until the lottery is entered";
  Enter();
  ASSERT_EQ(View(), GameViewType::BlColorBallGame);
  EXPECT_TRUE(GameManager::ins->IsJiLi());
  EXPECT_EQ(view->ballCount(), view->whiteCount);
  EXPECT_EQ(view->currentBlColorBallType, BlColorBallType::white);
  ASSERT_TRUE(ui->btnPlay && ui->btnPlay->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(ui->Cg()->alpha(), 1);
  EXPECT_EQ(Label(), "TAP TO PLAY");
  EXPECT_FALSE(ui->btnFree->gameObject().activeSelf()) << "no ad button while a free play is ready";

  ui->btnPlay->onClick.Invoke();
  ASSERT_TRUE(view->isRun);
  const std::string cd = PDM::BlColorBallCd();
  ui->Run();  // a second draw while one runs is ignored
  EXPECT_EQ(PDM::BlColorBallGuideProgress(), 3);
  EXPECT_EQ(PDM::BlColorBallCd(), cd);
  h->Step();
  // The wait is two hours, 7200 s. One frame later slightly less than that remains, and whole
  // seconds are shown, so the label reads 01:59:59 and not 02:00:00.
  EXPECT_EQ(Label(), "Next free in <color=#FFFF00>01:59:59</color>");
  EXPECT_FALSE(ui->btnPlay->gameObject().activeSelf());

  // The wind blows the balls about: a few seconds in, many are well off the drum's floor and moving.
  h->RunFor(4.0);
  // Height and speed are counted apart, since a ball may hang high and slow or race along the
  // floor. The limits are loose because the exact paths of the balls are not what is tested.
  int aloft = 0, moving = 0;
  for (platform::Transform* b : view->blColorBallPrefParent->children()) {
    if (b->position().y > -1.0f) ++aloft;
    if (auto* rb = b->gameObject().GetComponent<platform::Rigidbody2D>();
        rb && std::hypot(rb->velocity().x, rb->velocity().y) > 1)
      ++moving;
  }
  EXPECT_GE(aloft, 6) << "balls in the wind";
  EXPECT_GE(moving, 6);
  EXPECT_GT(view->wind->currentForce.y, 0);

  FinishDraw();
  EXPECT_FALSE(view->isRun);
  EXPECT_EQ(PDM::BlColorBallRunTimes(), 1);
  EXPECT_EQ(PDM::BlColorBallProgress(), 1) << "the first scripted draw names the first slot";
  EXPECT_FLOAT_EQ(ui->ProgressBalls[0]->color().a, 1);
  EXPECT_FLOAT_EQ(ui->ProgressBalls[1]->color().a, 0.5f);
  // The refill comes some time after isRun falls, so it needs this extra wait. The guide test
  // below waits longer than this to show that no refill happens there.
  h->RunFor(2.5);
  EXPECT_EQ(view->ballCount(), view->whiteCount) << "the drum is refilled after the draw";
  EXPECT_TRUE(ui->btnPlay->gameObject().activeSelf());
  EXPECT_TRUE(ui->btnFree->gameObject().activeSelf()) << "the ad button offers to end the wait";

  ui->btnBack->onClick.Invoke();
  h->RunFor(1.0);
  EXPECT_EQ(View(), GameViewType::MainGame);
  EXPECT_FALSE(GameManager::ins->IsJiLi());
  EXPECT_EQ(view->ballCount(), 0);
  EXPECT_FLOAT_EQ(ui->Cg()->alpha(), 0);
  EXPECT_FALSE(ui->Cg()->blocksRaycasts);
  EXPECT_FLOAT_EQ(MainGameUI::ins->Cg()->alpha(), 1);
  EXPECT_EQ(PDM::CarzyBallLeaveAll(), 1);
}

TEST_F(LotteryViewTest, TheCooldownEndsAfterTwoHoursAndALostDrawCallsItsEnd) {
  // The saved number of draws selects the script entry: 0 selects the first, which wins, and 1 the
  // second, which loses. A lost draw still raises the count to 2 but leaves the progress at 0.
  Boot([] { PDM::BlColorBallRunTimes(1); });  // the second scripted draw loses
  Enter();
  ui->btnPlay->onClick.Invoke();
  FinishDraw();
  EXPECT_EQ(PDM::BlColorBallProgress(), 0);
  EXPECT_EQ(PDM::BlColorBallRunTimes(), 2);
  EXPECT_TRUE(ui->Cg()->blocksRaycasts) << "the screen takes touches again after the fall";
  h->RunFor(1.0);
  EXPECT_NE(Label(), "TAP TO PLAY");
  // Jumps 7170 s, so at most 30 s of the wait remain, less whatever the draw itself took. The
  // seconds are therefore not fixed, and the check compares only the 33 characters up to the
  // minutes: 13 of text, 15 of colour tag and 5 for "00:00". The next jump brings the total to
  // 7210 s, past the end in any case.
  h->AdvanceRealTime(2 * 3600 - 30);
  h->Step();
  EXPECT_EQ(Label().substr(0, 33), "Next free in <color=#FFFF00>00:00");
  h->AdvanceRealTime(40);
  h->Step(2);
  EXPECT_TRUE(PDM::BlColorBallCd().empty());
  EXPECT_EQ(Label(), "TAP TO PLAY");
}

TEST_F(LotteryViewTest, AdPlaysEndTheWaitPayOncePerVideoAndAreCappedPerServerDay) {
  Boot();
  Enter();
  // Writes a wait that ends in an hour straight into the saved state. The ad button is offered
  // only during a wait, and this way no draw has to be played first.
  PDM::BlColorBallCd(LotteryClock::AddSeconds(DateTime::Now(), 3600)->ToString());
  h->Step(2);
  ASSERT_TRUE(ui->btnFree->gameObject().activeSelf());
  M_AdController* ads = M_AdController::Instance();
  ASSERT_NE(ads, nullptr);
  // Gives a video up to 60 s of game time to load. The loop ends silently, so the assertion after
  // it reports a video that never came.
  for (int i = 0; i < 600 && !ads->IsRewardedVideoReady(); ++i) h->RunFor(0.1);
  ASSERT_TRUE(ads->IsRewardedVideoReady());
  ui->OnFreeClick();
  // Called as a method, this bypasses the button's own interactable flag, so the handler itself
  // has to refuse the second tap.
  ui->OnFreeClick();  // a second tap while the video plays asks for nothing more
  EXPECT_EQ(PDM::BlColorBallGameViewClickAdFreeTimes(), 1);
  EXPECT_FALSE(ui->btnFree->interactable());
  for (int i = 0; i < 900 && !ui->btnFree->interactable(); ++i) h->RunFor(0.1);
  ASSERT_TRUE(ui->btnFree->interactable()) << "the video's outcome unlocks the button";
  EXPECT_EQ(PDM::BlColorBallAdFreeTimes(), 1);
  EXPECT_EQ(PDM::PbFrom_powerballADS_count(), 1);
  EXPECT_TRUE(PDM::BlColorBallCd().empty()) << "a paid video ends the wait";
  // Repeats the completion event by hand. The play count staying at 1 shows that the handler was
  // removed after the first outcome, so one video cannot pay twice.
  ads->onRewardVideoComplete.Invoke("PowerballFreeBtn");  // the screen listens no more
  EXPECT_EQ(PDM::BlColorBallAdFreeTimes(), 1);

  // Ten plays today: during the next wait the button stays away, until the server day changes.
  PDM::BlColorBallAdFreeTimes(10);
  // The paid video cleared the earlier wait, so a new one is needed; otherwise the button would be
  // hidden for lack of a wait and the cap would not be tested.
  PDM::BlColorBallCd(LotteryClock::AddSeconds(DateTime::Now(), 3600)->ToString());
  h->RunFor(1.5);
  EXPECT_FALSE(ui->btnFree->gameObject().activeSelf());
  // Makes the saved day differ from the server day. The next check then sets the count from 10
  // back to 0 and stores the current server day.
  PDM::BlColorBallAdFreeDateTime("2026-12-30");
  h->RunFor(1.5);
  EXPECT_EQ(PDM::BlColorBallAdFreeTimes(), 0);
  EXPECT_EQ(PDM::BlColorBallAdFreeDateTime(), PlayerStateHooks::ServerDateTime());
  EXPECT_TRUE(ui->btnFree->gameObject().activeSelf());
}

TEST_F(LotteryViewTest, SlotsShowTheProgressClampedToSixAndAFullCardRefusesADraw) {
  Boot([] { PDM::BlColorBallProgress(3); });
  ui->UpdateProgressBallsUI();
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(ui->ProgressBalls[i]->color().a, i < 3 ? 1.0f : 0.5f) << i;
  // Out of range on purpose: entering the screen has to bring 8 down to 6 and also save the
  // corrected value.
  PDM::BlColorBallProgress(8);
  Enter();
  EXPECT_EQ(PDM::BlColorBallProgress(), 6) << "shown and saved as six";
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(ui->ProgressBalls[i]->color().a, 1.0f);
  EXPECT_EQ(view->currentBlColorBallType, BlColorBallType::red);
  ui->btnPlay->onClick.Invoke();
  EXPECT_FALSE(view->isRun);
  EXPECT_TRUE(PDM::BlColorBallCd().empty()) << "a refused draw costs no free play";
  EXPECT_TRUE(ui->btnPlay->gameObject().activeSelf());
}

TEST_F(LotteryViewTest, ALostDrawDuringTheGuideShowsItsNextStepAndLeavingFinishesItWithAFreePlay) {
  // Both values matter: guide progress 0 starts the guide at its first step, and one draw already
  // made selects the losing script entry. The guide then goes to 1 when the draw starts and to 2
  // on leaving.
  Boot([] {
    PDM::BlColorBallGuideProgress(0);
    PDM::BlColorBallRunTimes(1);  // a losing entry
  });
  Enter();
  ASSERT_EQ(ui->guides.size(), 2u);
  EXPECT_TRUE(ui->guides[0]->activeSelf());
  ui->btnPlay->onClick.Invoke();
  EXPECT_EQ(PDM::BlColorBallGuideProgress(), 1);
  // Keeps the ball pointers themselves, taken during the draw. An equal list later means that no
  // ball was removed, added or replaced, which a mere count would not prove.
  std::vector<platform::Transform*> balls = view->blColorBallPrefParent->children();
  FinishDraw();
  EXPECT_EQ(PDM::BlColorBallProgress(), 0);
  EXPECT_TRUE(ui->guides[1]->activeSelf())
      << "the lost draw's end shows the step that points at the way back";
  h->RunFor(3);
  EXPECT_EQ(view->blColorBallPrefParent->children(), balls) << "no refill while the guide runs";
  EXPECT_FALSE(PDM::BlColorBallCd().empty());
  // The checks follow without a frame in between, so the click itself must finish the guide and
  // clear the wait.
  ui->btnBack->onClick.Invoke();
  EXPECT_EQ(PDM::BlColorBallGuideProgress(), 2);
  EXPECT_TRUE(PDM::BlColorBallCd().empty());
}

// Progress counts the numbers already matched, so at 4 the fifth is sought and the drum is white,
// and at 5 the sixth is sought and it is red. A full card at 6 also shows red, as the slots test
// checks.
TEST_F(LotteryViewTest, TheDrumIsRedOnlyWhileTheSixthNumberIsSought) {
  for (int progress : {4, 5}) {
    SCOPED_TRACE(progress);
    Boot([progress] { PDM::BlColorBallProgress(progress); });
    Enter();
    EXPECT_EQ(view->currentBlColorBallType, progress == 5 ? BlColorBallType::red : BlColorBallType::white);
    EXPECT_EQ(view->ballCount(), progress == 5 ? view->redCount : view->whiteCount);
    // Ends this game before the next pass. Boot creates the new harness before its assignment
    // destroys the old one, so without this two games would overlap and share the static ins
    // pointers.
    h.reset();
  }
}

TEST_F(LotteryViewTest, ANewTimeListHoldsFifteenTimesThreeToTenHoursApartAndARefreshAgesIt) {
  Boot();
  auto* prefs = platform::Context::Get<platform::PrefsStore>();
  ASSERT_FALSE(prefs->HasKey("timeList"));
  // With no saved list, this call makes one and saves it as a side effect. Times run from newest
  // to oldest, so each gap is the earlier entry minus the later one, from 10800000 ms up to but
  // not including 36000000 ms.
  const std::vector<int64_t> list = PowerBallBarrageUI::PowerBallBarrageTimeList();
  ASSERT_EQ(list.size(), 15u);
  EXPECT_TRUE(prefs->HasKey("timeList"));
  for (size_t i = 1; i < list.size(); ++i) {
    const int64_t gap = list[i - 1] - list[i];
    EXPECT_GE(gap, 3 * kHourMs);
    EXPECT_LT(gap, 10 * kHourMs);
  }
  EXPECT_EQ(PowerBallBarrageUI::PowerBallBarrageTimeList(), list) << "read back as saved";

  PowerBallBarrageUI::UpdateTimeList();
  const std::vector<int64_t> aged = PowerBallBarrageUI::PowerBallBarrageTimeList();
  ASSERT_EQ(aged.size(), 15u);
  // A refresh drops the newest time and appends an older one, so the length stays 15 and aged[0]
  // equals the former list[1].
  EXPECT_EQ(std::vector<int64_t>(aged.begin(), aged.end() - 1),
            std::vector<int64_t>(list.begin() + 1, list.end()));
  // The appended time lies only 3 to 10 minutes before the former last one, both ends included,
  // unlike the gaps of hours in a new list.
  const int64_t step = list.back() - aged.back();
  EXPECT_GE(step, 180000);
  EXPECT_LE(step, 600000);

  const std::string line = PowerBallBarrageUI::BarrageLine(aged, 0);
  const std::string when = LotteryClock::FromMillis(aged[0])->TimeOfDayText();
  // Only the length and the fixed pieces are compared: 30 characters up to the time and 8 for the
  // time, 38 in all. The stars start at index 7, after the 4 characters of "ID: " and 3 more.
  EXPECT_EQ(line.size(), std::string("ID: 123***456 Win iPhone12 at ").size() + 8) << line;
  EXPECT_EQ(line.substr(0, 4), "ID: ");
  EXPECT_EQ(line.substr(7, 3), "***");
  EXPECT_EQ(line.substr(line.size() - 8), when);

  prefs->SetString("timeList", "[\"garbage\"]");
  EXPECT_EQ(PowerBallBarrageUI::PowerBallBarrageTimeList().size(), 15u) << "an unreadable list is made anew";
}

TEST_F(LotteryViewTest, TheTickerStaysEmptyWhenTheGateIsClosedAtTheFirstVisit) {
  Boot();
  SetGate(false);
  // The server time is supplied even though the gate is closed, so that its absence cannot be the
  // reason why the ticker stays empty.
  ServerTimeArrived();
  Enter();
  PowerBallBarrageUI* ticker = ui->powerBallBarrageUI.get();
  ASSERT_TRUE(ticker && ticker->gameObject().activeSelf());
  SetGate(true);  // opening later in the run changes nothing
  h->RunFor(8);
  EXPECT_FALSE(ticker->scrolling());
  EXPECT_EQ(ticker->lineCount(), 0);
  EXPECT_TRUE(PDM::IsFirstShowPowerballBarrage());
}

TEST_F(LotteryViewTest, WithTheGateOpenTheTickerScrollsTheNewestTimeFirst) {
  Boot();
  SetGate(true);
  ServerTimeArrived();
  Enter();
  PowerBallBarrageUI* ticker = ui->powerBallBarrageUI.get();
  ASSERT_TRUE(ticker->scrolling());
  EXPECT_FALSE(PDM::IsFirstShowPowerballBarrage());
  h->RunFor(1.7);
  // Exactly one line must be on the panel here: the loop below keeps the last match it finds,
  // which is the first line only while there is no second.
  ASSERT_EQ(ticker->lineCount(), 1);
  const std::vector<int64_t> list = PowerBallBarrageUI::PowerBallBarrageTimeList();
  std::string first;
  for (platform::Transform* c : ticker->barragePanel->transform().children())
    if (c->gameObject().name() == "BarrageLine")
      first = c->gameObject().GetComponent<platform::Text>()->text();
  EXPECT_NE(first.find(LotteryClock::FromMillis(list[0])->TimeOfDayText()), std::string::npos) << first;
  h->RunFor(6);
  EXPECT_GE(ticker->lineCount(), 1);
}

TEST_F(LotteryViewTest, TheNumbersPanelMarksTheMatchedNumbersAndRedeemPaysNothing) {
  Boot([] { PDM::BlColorBallProgress(5); });
  UIManager* hub = UIManager::ins;
  ASSERT_TRUE(hub && hub->powerBallUI);
  PowerBallUI* panel = hub->powerBallUI.get();
  hub->AniOpenOtherUI(panel->Cg());
  h->Step();
  const std::vector<int> win = PDM::BlColorBallWinNum();
  for (int i = 0; i < 6; ++i) {
    // With progress 5, the marks are on for indexes 0 to 4 and off for 5, while all six slots show
    // their winning number.
    platform::Transform& e = panel->progressList[i]->transform();
    EXPECT_EQ(e.Find("Value")->gameObject().GetComponent<platform::Text>()->text(), std::to_string(win[i]));
    EXPECT_EQ(e.Find("Have")->gameObject().activeSelf(), i < 5) << i;
  }
  const int64_t money = PDM::Money();
  panel->OnRedeemClick();
  h->RunFor(0.5);
  // The tip grows from nothing, so half a second in only a lower bound on its scale is checked. By
  // 4 s after the click it has shrunk back to exactly 0.
  EXPECT_GT(panel->tips->transform().localScale().x, 0.5f);
  EXPECT_EQ(PDM::Money(), money);
  h->RunFor(3.5);
  EXPECT_FLOAT_EQ(panel->tips->transform().localScale().x, 0);
  panel->Close();
  h->RunFor(0.5);
  EXPECT_FALSE(panel->gameObject().activeSelf());
}

// The saved process is the last step dealt with, and a call moves it on by one while it is below
// the numbers matched. Step n uses entry n - 1 of the position lists, so step 2 is placed by entry
// 1.
TEST_F(LotteryViewTest, TheCashOutTipShowsEachStepOnceAndAClosedGateOnlyAdvancesIt) {
  Boot();
  platform::RectTransform* tip = ui->powerballTips.get();
  ASSERT_NE(tip, nullptr);
  ASSERT_EQ(ui->CashOutTipPivotX.size(), 6u);
  SetGate(false);
  PDM::BlColorBallProgress(1);
  ui->ShowPowerBallCashOutTip();
  EXPECT_EQ(PDM::PowerBallCashOutTipProcess(), 1);
  EXPECT_FALSE(tip->gameObject().activeSelf());

  SetGate(true);
  PDM::BlColorBallProgress(2);
  // Taken as a baseline, so the check measures the one showing that follows and does not depend on
  // earlier calls.
  const int shownToday = PDM::TodayShowCashOutTipTimes();
  ui->ShowPowerBallCashOutTip();
  EXPECT_EQ(PDM::PowerBallCashOutTipProcess(), 2);
  EXPECT_EQ(PDM::TodayShowCashOutTipTimes(), shownToday + 1);
  EXPECT_TRUE(tip->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(tip->pivot().x, ui->CashOutTipPivotX[1]) << "the step the closed gate skipped is not shown";
  EXPECT_FLOAT_EQ(tip->anchoredPosition().x, ui->CashOutTipAnchoredPosX[1]);
  ui->ShowPowerBallCashOutTip();
  EXPECT_EQ(PDM::PowerBallCashOutTipProcess(), 2) << "no step beyond the numbers matched";
  h->RunFor(4.6);
  EXPECT_FALSE(tip->gameObject().activeSelf());

  // The developer key A walks the tip's positions without touching the player's state.
  platform::Keyboard::PushKeyDown('a');
  h->Step(2);
  EXPECT_TRUE(tip->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(tip->pivot().x, ui->CashOutTipPivotX[0]);
  // The key walks with its own counter, which now points at the next position, while the saved
  // process stays at 2.
  EXPECT_EQ(ui->index, 1);
  EXPECT_EQ(PDM::PowerBallCashOutTipProcess(), 2);
}

TEST_F(LotteryViewTest, AMatchReportsTheTimeSinceTheLastOneAndStartsTheCountsAgain) {
  Boot();
  // The counts below start from values other than zero, so that a reset can be told from a count
  // that was never touched. From December 30 to January 1 is two whole days, 172800 s, because the
  // saved match time is a date without a time of day.
  PDM::UnlockLastPowerballTime(*DateTime::FromParts(2026, 12, 30));
  PDM::PbFrom_powerballADS_count(4);
  PDM::PbFrom_last_num(7);
  ui->UnLockPbBuryPoint();
  EXPECT_EQ(PDM::UnlockLastPowerballTime(), DateTime::Parse(PlayerStateHooks::ServerDateTime())->Date());
  EXPECT_DOUBLE_EQ(PDM::PbFrom_last_time(), 2 * 86400.0) << "from 2026-12-30 to the board's day 2027-01-01";
  EXPECT_DOUBLE_EQ(PDM::PbFrom_last_day_count(), 0);
  EXPECT_EQ(PDM::PbFrom_powerballADS_count(), 0);
  EXPECT_EQ(PDM::PbFrom_last_num(), 7) << "the draws made are not reset";
}

TEST_F(LotteryViewTest, TapsOnTheBoardsLottoButtonAndOnTheBackButtonSwitchTheViews) {
  // Enter is not used here, since the taps have to find the buttons through the input path. The
  // lottery screen must therefore block touches while shown and let them pass once hidden.
  Boot();
  // Where a player sees them on the 540x960 screen (origin lower left).
  h->Tap(ScreenCentre(MainGameUI::ins->btnPowerBall->transform()));
  h->RunFor(1.0);
  ASSERT_EQ(View(), GameViewType::BlColorBallGame);
  EXPECT_TRUE(ui->Cg()->blocksRaycasts);
  h->Tap(ScreenCentre(ui->btnBack->transform()));
  h->RunFor(1.0);
  EXPECT_EQ(View(), GameViewType::MainGame);
  EXPECT_FALSE(ui->Cg()->blocksRaycasts) << "the hidden screen lets presses through to the board";
}

}  // namespace
}  // namespace Plonq::test
