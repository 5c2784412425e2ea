/*
 * Runs the board's main screen: a tap either spends a ball from the saved stock and drops it, or
 * offers more balls when the stock is empty. Balances, guide progress and daily counts live in
 * PlayerDataManager, while the run's own tap counters are members of the screen. A change of the
 * stock comes back as a ChangeBall event, which rewrites the counter text. Awake publishes the
 * instance and hides the guide objects, Start adds the event listeners and starts the first guide,
 * and OnDestroy undoes the subscriptions. Managers are looked up at each use and may be absent, so
 * most handlers check for null first.
 */
#include "board/MainGameUI.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "ad_offers/BtnAdType.h"
#include "board/BallManager.h"
#include "board/EventTest.h"
#include "board/EventTriggerListener.h"
#include "board/GameManager.h"
#include "board/M_AudioManager.h"
#include "helpers/event/M_Event.h"
#include "helpers/event/M_EventManager.h"
#include "minigames/capsule_machine/NiuDanContro.h"
#include "minigames/fruits/FruitsManager.h"
#include "minigames/lottery/BlColorBallGameUI.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/localization/Localization.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/sdk/Analytics.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/timer/Timer.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "shell/EVENTLOG.h"
#include "shell/LoadingUI.h"
#include "shell/LocMoney.h"
#include "shell/M_AdController.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"

namespace Plonq {
using platform::Log;
using PDM = PlayerDataManager;

namespace {
// Takes the day's count after it has been raised, so the first counted offer passes 1. Counts 1
// and 2 give true, 3 false, 4 true, 5 false, and everything above 8 is false.
bool PresentBallDay(int todayTimes) {
  return todayTimes == 1 || todayTimes == 2 || todayTimes == 4 || todayTimes == 6 || todayTimes == 8;
}

constexpr const char* kRedeemHint = "redeem_tishi";
constexpr float kRedeemHintSeconds = 60;
// A tip is due once the balance reaches the saved tip count times this step: a count of 3 waits
// for 1,500,000 coins.
constexpr int64_t kCoinTipStep = 500000;
constexpr int64_t kMoneyTipStep = 10000;  // thousandths of a dollar

void ClickSound() {
  if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(AUDIOTYPE::ButtonClick);
}

void BtnClickEvent(const char* buttonId) {
  M_SDK::TaEventLog("btnClick", {{"button_id", buttonId}, {"button_scene", "plinkoScene"}});
}

// A press held and dragged past the field's side still drops between the walls.
float ClampToField(float x) {
  if (!BallManager::ins) return x;
  for (EventTest* area : BallManager::ins->gameObject().scene().FindObjectsOfType<EventTest>()) {
    const auto* box = area->GetComponent<platform::BoxCollider2D>();
    // An area without a box is passed over; the first one that has a box decides the limits.
    if (!box) continue;
    const float centre = area->transform().position().x;
    // The box size is local, so it is scaled to world units; abs keeps the width positive when the
    // area is mirrored. A size of 10 at scale 0.5 with an inset of 0.2 gives 2.3 to each side of
    // the centre.
    const float half = 0.5f * box->size().x * std::abs(area->transform().lossyScale().x) - area->dropInset;
    // An inset as wide as the half width leaves no room, and std::clamp must not get a low bound
    // above its high one, so the centre is used.
    if (half <= 0) return centre;
    return std::clamp(x, centre - half, centre + half);
  }
  return x;
}

// A localised format with one "{0}" placeholder; a term without one gets the value appended.
std::string FormatOne(const std::string& format, const std::string& value) {
  // Only the first placeholder is replaced, and the 3 below is its length. "Get {0} more" with
  // "$5" becomes "Get $5 more", while plain "Get" becomes "Get $5".
  const auto at = format.find("{0}");
  if (at == std::string::npos) return format + " " + value;
  return format.substr(0, at) + value + format.substr(at + 3);
}
}  // namespace

// Can still return null when the object has no CanvasGroup, which is why Show and Hide test the
// result.
platform::CanvasGroup* MainGameUI::Cg() {
  if (!cg) cg = GetComponent<platform::CanvasGroup>();
  return cg.get();
}

void MainGameUI::Show() {
  platform::CanvasGroup* group = Cg();
  if (!group) return;
  // A fade left running by Hide would go on pulling alpha down to 0 after it is set to 1 here.
  platform::Tweens::Kill(group);
  group->blocksRaycasts = true;
  group->setAlpha(1);
}

void MainGameUI::Hide() {
  platform::CanvasGroup* group = Cg();
  if (!group) return;
  platform::Tweens::Kill(group);
  // Rays are released before the fade starts, so the screen takes no presses during the 0.3 s in
  // which it is still visible.
  group->blocksRaycasts = false;
  group->setAlpha(1);
  platform::DOFade(group, 0, 0.3f);
}

void MainGameUI::Awake() {
  ins = this;
  // A lottery guide begun in an earlier run counts as finished.
  if (PDM::BlColorBallGuideProgress() > 0) {
    if (lotteryGuideSteps)
      PDM::BlColorBallGuideProgress(lotteryGuideSteps());
    else
      Log::Info("MainGameUI: the lottery screen has no guide steps yet; its guide progress is kept");
  }
  for (auto& g : guide)
    if (platform::GameObject* go = g.get()) go->SetActive(false);
  BindClick(freite_btn.get(), &MainGameUI::OnFruitClick);
  BindClick(NiuDan_btn.get(), &MainGameUI::OnNiuDanClick);
  InitSlider();
}

void MainGameUI::BindClick(platform::Button* button, void (MainGameUI::*handler)()) {
  if (!button) return;
  // The listener keeps a handle rather than a bare pointer and checks it on every click, so a
  // click that comes after this screen has gone does nothing.
  platform::Ref<MainGameUI> self(this);
  button->onClick.AddListener([self, handler] {
    if (MainGameUI* ui = self.get()) (ui->*handler)();
  });
}

platform::SkeletonGraphic* MainGameUI::RedeemHint() const {
  platform::Button* redeem = btnRedeem.get();
  return redeem ? redeem->gameObject().GetComponentInChildren<platform::SkeletonGraphic>(true) : nullptr;
}

void MainGameUI::Start() {
  if (auto* analytics = platform::Context::Get<platform::Analytics>())
    analytics->TimeEvent(M_SDK::PrefixedEventName("Guide1"));  // the name the event goes out under
  else
    Log::Warning("MainGameUI: no analytics service; \"Guide1\" is not timed");
  StartRoutine(FirstGuide());
  BindClick(btnBall.get(), &MainGameUI::OnPlusClick);
  auto& bus = M_EventManager::Instance();
  // OnDestroy builds its handlers from the same object and methods to remove these two; a listener
  // added here needs its counterpart there.
  bus.AddEventListener(M_EventID::ChangeAddBallCd,
                       M_EventManager::OnEventHandler(this, &MainGameUI::UpdateAddBallCd));
  bus.AddEventListener(M_EventID::ChangeBall, M_EventManager::OnEventHandler(this, &MainGameUI::UpdateBall));
  // Tells OnDestroy that there are listeners to remove, since the object can be destroyed before
  // Start has run.
  subscribed_ = true;
  // The event reports only later changes, so the starting count has to be written by hand.
  WriteBall();
  BindClick(btnPowerBall.get(), &MainGameUI::OnPowerBallClick);
  if (platform::SkeletonGraphic* hint = RedeemHint()) {
    hint->SetAnimation(0, kRedeemHint, true);
    platform::Ref<platform::SkeletonGraphic> handle(hint);
    // The hint loops for a minute and then stops, unless a click on the redeem button has cleared
    // it earlier. The skeleton may be gone by then, hence the handle.
    platform::Timer::Register(
        kRedeemHintSeconds,
        [handle] {
          if (platform::SkeletonGraphic* h = handle.get()) h->state().ClearTracks();
        },
        this);
  }
  BindClick(btnRedeem.get(), &MainGameUI::OnRedeemClick);
  BindClick(btnMore.get(), &MainGameUI::OnMoreClick);
  WireBonusTime();
}

void MainGameUI::OnPlusClick() {
  // While this flag is set the press is dropped entirely, with no event, no sound and no dialog.
  if (UIManager::IsGuaGuaka) return;
  BtnClickEvent("btnBall");
  ClickSound();
  if (UIManager* hub = UIManager::ins)
    hub->ShowAdDialogUI(BtnAdType::AddBall, "freeBall_click_plus", false, false);
  else
    Log::Warning("MainGameUI: no screen hub to offer balls");
}

void MainGameUI::OnPowerBallClick() {
  // Logged before the manager is looked up, so the press is counted even when no lottery can open.
  BtnClickEvent("btnPowerBall");
  ClickSound();
  // The view switch refuses the lottery while its screen is not in the scene.
  if (GameManager* game = GameManager::ins)
    game->InBlColorBallGame("click_powerball", false);
  else
    Log::Warning("MainGameUI: no GameManager to open the lottery");
}

void MainGameUI::OnRedeemClick() {
  // Tracks cleared, nothing playing: the skeleton stands in its set-up pose.
  if (platform::SkeletonGraphic* hint = RedeemHint()) hint->state().ClearTracks();
  BtnClickEvent("btnRedeem");
  ClickSound();
  if (UIManager* hub = UIManager::ins)
    hub->ShowTixian("btnRedeem");
  else
    Log::Warning("MainGameUI: no screen hub to open the cash-out page");
}

void MainGameUI::OnMoreClick() {
  ClickSound();
  if (UIManager* hub = UIManager::ins)
    hub->ShowMoreUI();
  else
    Log::Warning("MainGameUI: no screen hub to open the more-games page");
  M_SDK::EventLog(EVENTLOG::MoreUI, "open_from", "click_btn");
}

void MainGameUI::OnFruitClick() {
  FruitsManager* fruits = FruitsManager::ins;
  GameManager* game = GameManager::ins;
  // Both are checked before either is used, so the page never opens without the board switching
  // its view as well.
  if (!fruits || !game) {
    Log::Warning("MainGameUI: no fruit collection in the scene");
    return;
  }
  fruits->OpenUI();
  game->EnterFrust();
}

void MainGameUI::OnNiuDanClick() {
  NiuDanContro* machine = NiuDanContro::ins;
  GameManager* game = GameManager::ins;
  if (!machine || !game) {
    Log::Warning("MainGameUI: no capsule machine in the scene");
    return;
  }
  game->EnterNiuDan();
  machine->Show();
}

void MainGameUI::PopTip(platform::GameObject* tip) {
  if (!tip) return;
  platform::Transform& tr = tip->transform();
  platform::Tweens::Kill(tr);
  tr.setLocalScale({0, 0, 0});
  tip->SetActive(true);
  platform::Ref<platform::GameObject> handle(tip);
  platform::Tweens::Sequence()
      .Append(platform::DOScale(tr, 1, 0.5f))
      .AppendInterval(3.5f)
      .Append(platform::DOScale(tr, 0, 0.5f))
      .AppendCallback([handle] {
        if (platform::GameObject* g = handle.get()) g->SetActive(false);
      })
      .SetTarget(tip);
}

void MainGameUI::ShowCoinCashOutTip() {
  if (PlayerStateHooks::IsRewardClosed()) return;
  // The cast comes before the multiplication because a count of 4295 would already pass the 32-bit
  // limit.
  if (PDM::Coin() < static_cast<int64_t>(PDM::CoinCashOutTipProcess()) * kCoinTipStep) return;
  // Moves one step per call, however far the balance is ahead. With a count of 1 and 1,600,000
  // coins, three calls show a tip and leave the count at 4.
  PDM::CoinCashOutTipProcess(PDM::CoinCashOutTipProcess() + 1);
  PDM::TodayShowCashOutTipTimes(PDM::TodayShowCashOutTipTimes() + 1);
  PopTip(coinsTips.get());
}

void MainGameUI::ShowMoneyCashOutTip() {
  if (PlayerStateHooks::IsRewardClosed() || !PDM::isGetFirstBigGift()) return;
  // With 25000 thousandths and a count of 2 the threshold is 20000, so the tip shows and the next
  // one waits for 30 dollars.
  if (PDM::Money() < static_cast<int64_t>(PDM::MoneyCashOutTipProcess()) * kMoneyTipStep) return;
  PDM::MoneyCashOutTipProcess(PDM::MoneyCashOutTipProcess() + 1);
  // The coin and money tips share this daily tally.
  PDM::TodayShowCashOutTipTimes(PDM::TodayShowCashOutTipTimes() + 1);
  if (platform::Text* t = txtMoneyCountOutTip.get()) {
    // Without a cash-out manager the text shows an amount of 0, and the bubble still appears.
    const int64_t step = NewTiXianManager::ins ? NewTiXianManager::ins->curTipTiXianCount : 0;
    const std::string format = platform::Localization::GetTranslation("CollectMore");
    t->setText(FormatOne(format, LocMoney::MoneyFormatWithLogo(step)));
  }
  PopTip(moneyTips.get());
}

void MainGameUI::OnDestroy() {
  if (subscribed_) {
    auto& bus = M_EventManager::Instance();
    bus.RemoveEventListener(M_EventID::ChangeAddBallCd,
                            M_EventManager::OnEventHandler(this, &MainGameUI::UpdateAddBallCd));
    bus.RemoveEventListener(M_EventID::ChangeBall,
                            M_EventManager::OnEventHandler(this, &MainGameUI::UpdateBall));
  }
  UnwireBonusTime();
  // Another screen may have woken since and taken over the pointer, so it is cleared only while it
  // still names this one.
  if (ins == this) ins = nullptr;
}

void MainGameUI::WriteBall() {
  if (platform::Text* t = ball.get()) t->setText(std::to_string(PDM::Ball()));
}

// The event's content is ignored; the count is read afresh from the saved data.
void MainGameUI::UpdateBall(M_Event&) { WriteBall(); }

void MainGameUI::UpdateAddBallCd(M_Event& e) {
  platform::Text* t = ballCd.get();
  if (!t) return;
  const auto* p = e.m_eventParams.get();
  // An event without parameters shows 0 seconds. For 12 the text is the translated "Next in"
  // followed by ":12s".
  const int seconds = p ? p->int_param1 : 0;
  t->setText(platform::Localization::GetTranslation("Next in") + ":" + std::to_string(seconds) + "s");
}

// Tries the pointer's live position first, then the position recorded by the touch listener, then
// the centre of the camera's view. The result is held between the field's walls.
float MainGameUI::PointerWorldX() {
  const platform::Camera* cam = platform::Camera::main();
  if (!cam) return 0;
  // The pointer that pressed the board, where it is now (it may have moved while held).
  int id = 0;
  platform::Vec2 screen{};
  bool known = false;
  if (BallManager::ins) {
    // Only the first listener found is used. Its pointer id picks the finger to look up below;
    // with no listener the id stays 0.
    for (auto* l : BallManager::ins->gameObject().scene().FindObjectsOfType<EventTriggerListener>()) {
      id = l->lastPointerId;
      screen = l->lastScreenPosition;
      known = true;
      break;
    }
  }
  if (platform::EventSystem* es = platform::EventSystem::current()) {
    // A pointer the event system still knows overrides the recorded position, which is what lets a
    // held press be dragged before the drop.
    if (const platform::PointerEventData* p = es->pointer(id)) {
      screen = p->position;
      known = true;
    }
  }
  const float x = known ? cam->ScreenToWorldPoint(screen).x : cam->viewCenter().x;
  return ClampToField(x);
}

// Empty taps 1, 4 and 7 since launch give the super gift. On a fresh day taps 2 and 3 bring the
// daily count to 1 and 2 (present form), tap 5 to 3 (plain) and tap 6 to 4 (present).
MainGameUI::AddBallOffer MainGameUI::OfferForEmptyTap() {
  AddBallOffer offer;
  if (clickScreenTimes == 0) {
    offer.isSuperGift = true;
  } else {
    offer.sendsEvent = true;
    ++ShowAddBallTimes;
    if (ShowAddBallTimes % 3 == 0) {
      offer.isSuperGift = true;
    } else {
      // Super gifts do not advance the daily count; only the other offers do.
      const int today = PDM::TodayShowBuy30BallTimes() + 1;
      PDM::TodayShowBuy30BallTimes(today);
      offer.isPresentBall = PresentBallDay(today);
    }
  }
  ++clickScreenTimes;
  return offer;
}

void MainGameUI::DropBall() {
  if (PDM::MainGameGuideProgress() < static_cast<int>(guide.size())) return;
  // The board's touch area stays live under a side view; no ball is spent on the hidden board.
  if (GameManager* game = GameManager::ins; game && game->currentGameViewType != GameViewType::MainGame)
    return;
  // An empty stock ends the call here, so none of the drop counters below move for an offer.
  if (PDM::Ball() <= 0) {
    Log::Error("MainGameUI: a drop with no balls left; offering balls");
    const AddBallOffer offer = OfferForEmptyTap();
    // The counters have moved even when the hub refuses the dialog.
    if (UIManager* hub = UIManager::ins)
      hub->ShowAdDialogUI(BtnAdType::AddBall, "freeBall_click_scene", offer.isSuperGift, offer.isPresentBall);
    if (offer.sendsEvent)
      M_SDK::TaEventLog("function_trigger", {{"trigger_from", "ClickDropBallBtn"},
                                             {"trigger_detall", "WithOutBall"},
                                             {"function_result", true}});
    return;
  }
  if (GameManager::ins) {
    GameManager::ins->AddBall(-1, false, "clickScreenDropBall", 0, {}, 0);
  } else {
    Log::Warning("MainGameUI: no GameManager; the ball is taken from the stock directly");
    PDM::Ball(PDM::Ball() - 1);
    // The stock was changed directly here, so the event has to be sent by hand for the counter
    // text to follow.
    M_EventManager::Instance().DispatchEvent(M_EventID::ChangeBall);
  }
  PDM::SlotMachineCostBallCount(PDM::SlotMachineCostBallCount() + 1);
  PDM::DlTotal_ball_count(PDM::DlTotal_ball_count() + 1);
  PDM::CoinTotal_ball_count(PDM::CoinTotal_ball_count() + 1);
  if (BallManager::ins)
    BallManager::ins->DropBall(PointerWorldX());
  else
    Log::Error("MainGameUI: no BallManager to drop the ball");
  PDM::RainBowStepCount(PDM::RainBowStepCount() + 1);
  // OnApplicationQuit reads this to tell whether the run saw a drop.
  isUseBall = true;
  CalTodayUseBallCount();
  PDM::DropBallCount(PDM::DropBallCount() + 1);
  PDM::CumulativeUseBallCount(PDM::CumulativeUseBallCount() + 1);
}

void MainGameUI::CalTodayUseBallCount() {
  const int today = PDM::TodayUseBallCount() + 1;
  PDM::TodayUseBallCount(today);
  // The count rises by one per drop, so each equality matches once a day. If the gate is closed at
  // that drop, the tip is not made up on a later one.
  if ((today == 30 || today == 90 || today == 150) && !PlayerStateHooks::IsRewardClosed() && UIManager::ins)
    UIManager::ins->ShowSmallCashOutTip();
}

platform::Routine MainGameUI::FirstGuide() {
  platform::Ref<MainGameUI> self(this);
  // A missing hub or loading screen counts as loaded; otherwise the guide would wait forever in a
  // scene without one.
  std::function<bool()> loaded = [] {
    UIManager* hub = UIManager::ins;
    LoadingUI* loading = hub ? hub->loadingUI.get() : nullptr;
    return !loading || !loading->gameObject().activeInHierarchy();
  };
  co_await platform::WaitUntil{loaded};
  // Checked after the wait, when progress may have moved. The empty test also protects the
  // guide[0] accesses below.
  if (PDM::MainGameGuideProgress() >= static_cast<int>(guide.size()) || guide.empty()) co_return;
  platform::GameObject* first = guide[0].get();
  if (first) {
    first->SetActive(true);
    // Bobs 20 units from where the object stands, one second each way, without end until it is
    // stopped.
    platform::DOLocalMoveY(first->transform(), 20, 1)
        .SetRelative()
        .SetEase(platform::Ease::InOutCubic)
        .SetLoops(-1, platform::LoopType::Yoyo);
  }
  // Nothing here raises the progress; the routine only watches the saved value until it leaves 0.
  std::function<bool()> pressed = [] { return PDM::MainGameGuideProgress() > 0; };
  co_await platform::WaitUntil{pressed};
  // The handle is read again because the object may have been destroyed during the wait.
  if (platform::GameObject* g = guide[0].get()) {
    platform::Tweens::Kill(g);
    g->SetActive(false);
  }
  M_SDK::TaEventLog("Guide1", {{"step_id", "1"}, {"step_name", "Guide1"}, {"rewards_list", nullptr}});
}

// Counts quits in a row where a ball was dropped and the ad flag was not set. Two such runs give
// 2; a run without a drop, or with the flag set, brings it back to 0.
void MainGameUI::OnApplicationQuit() {
  const bool adAsked = M_AdController::Instance() && M_AdController::Instance()->isAdAction;
  if (!isUseBall || adAsked)
    PDM::PlanBTimes(0);
  else
    PDM::PlanBTimes(PDM::PlanBTimes() + 1);
  // The saved type and the analytics property change together, so the two keep agreeing.
  if (adAsked && PDM::CurUserType() == "TypeB") {
    PDM::CurUserType("TypeA");
    M_SDK::TaSetUserProperties({{"UserType", "TypeA"}});
  }
}

}  // namespace Plonq
