/*
 * Runs the lottery screen: showing and hiding it, starting a draw, the cool-down between draws,
 * the ad that skips it, the guide and the match animation. The saved cool-down end is the state
 * that ties these together, and an empty one means that a draw may start. Run stores it once the
 * drum accepts a draw, and Update counts it down and clears it. A completed ad, or leaving before
 * the guide is finished, clears it early. Matched numbers are counted in the saved progress, which
 * also picks the next slot to fill.
 */
#include "minigames/lottery/BlColorBallGameUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

#include "board/AUDIOTYPE.h"
#include "board/GameManager.h"
#include "board/M_AudioManager.h"
#include "board/MainGameUI.h"
#include "minigames/lottery/BlColorBallGameView.h"
#include "minigames/lottery/LotteryClock.h"
#include "minigames/lottery/PowerBallBarrageUI.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/sdk/Analytics.h"
#include "platform/timer/Timer.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "shell/EVENTLOG.h"
#include "shell/M_AdController.h"
#include "shell/M_SDK.h"

namespace Plonq {
using platform::Log;
using PDM = PlayerDataManager;

namespace {

void Play(AUDIOTYPE type) {
  if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(type);
}

// Connects a button to a member function through a weak reference, so a click that arrives after
// the screen is gone does nothing. A button that the scene lacks is skipped.
template <class T>
void Bind(platform::Button* button, BlColorBallGameUI* owner, void (BlColorBallGameUI::*handler)()) {
  if (!button) return;
  platform::Ref<BlColorBallGameUI> self(owner);
  button->onClick.AddListener([self, handler] {
    if (BlColorBallGameUI* ui = self.get()) (ui->*handler)();
  });
}

// Looks at direct children only and returns the first that has a Text, or null when none has.
platform::Transform* TextChildOf(platform::Transform& t) {
  for (platform::Transform* c : t.children())
    if (c->gameObject().GetComponent<platform::Text>()) return c;
  return nullptr;
}

void SetSlotText(platform::Image* slot, int number) {
  if (!slot) return;
  if (platform::Transform* t = TextChildOf(slot->transform()))
    t->gameObject().GetComponent<platform::Text>()->setText(std::to_string(number));
}

// Reads a per-step layout value. Steps outside the list get the fallback, which callers set to the
// present value so that the element stays where it is.
float At(const std::vector<float>& v, int i, float fallback) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : fallback;
}

}  // namespace

// Finds the group on first use and keeps it. The result is null when the object has no
// CanvasGroup, so callers check it.
platform::CanvasGroup* BlColorBallGameUI::Cg() {
  if (!cg) cg = GetComponent<platform::CanvasGroup>();
  return cg.get();
}

void BlColorBallGameUI::Awake() { ins = this; }

void BlColorBallGameUI::OnDestroy() {
  // The shared pointer and the guide hook are cleared only by the instance that still owns them. A
  // newer screen that has already registered itself keeps its own.
  if (ins == this) {
    ins = nullptr;
    MainGameUI::lotteryGuideSteps = nullptr;
  }
  // The controller it asked, if it is still there; none is created while the scene goes away.
  if (M_AdController* ads = adPending_ ? ads_.get() : nullptr) {
    ads->onRewardVideoComplete.Remove(adCompleteId_);
    ads->onRewardVideoError.Remove(adErrorId_);
  }
}

void BlColorBallGameUI::Start() {
  // Starts the timers of the first two guide events; the names match those that ShowGuide logs for
  // steps 1 and 2.
  if (auto* analytics = platform::Context::Get<platform::Analytics>()) {
    analytics->TimeEvent(M_SDK::PrefixedEventName("Guide2_1"));
    analytics->TimeEvent(M_SDK::PrefixedEventName("Guide2_2"));
  }
  if (platform::Button* info = btnInfoContent.get()) {
    info->transform().setLocalScale({0, 0, 0});
    info->gameObject().SetActive(false);
  }
  Bind<void>(btnPlay.get(), this, &BlColorBallGameUI::OnPlayClick);
  Bind<void>(btnFree.get(), this, &BlColorBallGameUI::OnFreeClick);
  Bind<void>(btnBack.get(), this, &BlColorBallGameUI::OnBackClick);
  Bind<void>(btnBk.get(), this, &BlColorBallGameUI::OnBkClick);
  Bind<void>(btnInfo.get(), this, &BlColorBallGameUI::OnInfoClick);
  Bind<void>(btnInfoContent.get(), this, &BlColorBallGameUI::OnInfoClick);
  StartRoutine(DailyAdCheck());
  StartRoutine(WaitForLottery());
}

// Checks once a second for as long as the screen exists, so a change of day is noticed while the
// game stays open, not only at the next start.
platform::Routine BlColorBallGameUI::DailyAdCheck() {
  for (;;) {
    co_await platform::WaitForSeconds{1.0};
    CheckAdFreeDay();
  }
}

// The saved day is compared as text with the server's day. When they differ, the count of free ad
// plays starts again at 0 and the new day is stored, so the reset happens once per day.
void BlColorBallGameUI::CheckAdFreeDay() {
  const std::string day = PlayerStateHooks::ServerDateTime();
  if (day == PDM::BlColorBallAdFreeDateTime()) return;
  PDM::BlColorBallAdFreeTimes(0);
  PDM::BlColorBallAdFreeDateTime(day);
}

// Waits for the first time the board switches to the lottery and then starts the ticker. The
// routine ends after that, so later visits do not pass through here.
platform::Routine BlColorBallGameUI::WaitForLottery() {
  co_await platform::WaitUntil{[] {
    return GameManager::ins && GameManager::ins->currentGameViewType == GameViewType::BlColorBallGame;
  }};
  if (PowerBallBarrageUI* ticker = powerBallBarrageUI.get())
    ticker->gameObject().SetActive(true);
  else
    Log::Warning("lottery screen: no ticker to start");
}

// --- opening and closing ---

void BlColorBallGameUI::WriteSlotNumbers() {
  // The labels are written once per screen. The loop stops at the shorter list, so 6 slots with 5
  // numbers leave the last label as it was.
  if (slotsWritten_) return;
  slotsWritten_ = true;
  const std::vector<int> win = PDM::BlColorBallWinNum();
  for (size_t i = 0; i < ProgressBalls.size() && i < win.size(); ++i)
    SetSlotText(ProgressBalls[i].get(), win[i]);
}

void BlColorBallGameUI::Show(bool autoRun) {
  // The numbers are drawn on their first read; reading them at the first showing rather than when
  // the scene starts leaves the board's random draws as they were for players who never play.
  WriteSlotNumbers();
  if (platform::Button* info = btnInfoContent.get()) {
    // A tween left over from an earlier opening would go on changing the scale after the reset
    // below, so it is stopped first.
    platform::Tweens::Kill(info->transform());
    info->transform().setLocalScale({0, 0, 0});
    info->gameObject().SetActive(false);
    btnInfoOpen = false;
  }
  ShowGuide();
  BlColorBallGameView* view = BlColorBallGameView::ins;
  if (view) view->ShowBigMoney();
  if (platform::Button* play = btnPlay.get()) play->gameObject().SetActive(false);
  platform::CanvasGroup* group = Cg();
  if (group) {
    platform::Tweens::Kill(group);
    // Input stays blocked and the play button hidden until the fade is over, 0.5 s of delay plus
    // 0.3 s of fading, so nothing can be tapped on a half visible screen.
    group->blocksRaycasts = false;
    group->setAlpha(0);
    platform::Ref<BlColorBallGameUI> self(this);
    platform::DOFade(group, 1, 0.3f).SetDelay(0.5f).OnComplete([self, autoRun] {
      BlColorBallGameUI* ui = self.get();
      if (!ui) return;
      // With `autoRun` the draw starts by itself one second after the fade. Input stays blocked
      // and the play button hidden on this path, since the player has nothing to press.
      if (autoRun) {
        platform::Timer::Register(
            1.0f,
            [self] {
              if (self) self->Run();
            },
            ui);
        return;
      }
      if (platform::CanvasGroup* g = ui->Cg()) g->blocksRaycasts = true;
      if (platform::Button* play = ui->btnPlay.get()) {
        play->gameObject().SetActive(true);
        if (play->transform().childCount() > 0) {
          platform::Transform& face = *play->transform().GetChild(0);
          // The pulse loops without end, so the old one is stopped and the scale reset before a
          // new one starts. Otherwise repeated showings would stack loops on the same face.
          platform::Tweens::Kill(face);
          face.setLocalScale({1, 1, 1});
          platform::DOScale(face, 0.95f, 1.0f)
              .SetEase(platform::Ease::InOutQuad)
              .SetLoops(-1, platform::LoopType::Yoyo);
        }
      }
      if (BlColorBallGameView* v = BlColorBallGameView::ins) v->ShowBigMoney();
    });
  }
  UpdateProgressBallsUI();
}

// Blocks input at once but clears the drum only when the fade ends, so the balls do not vanish
// while the screen is still visible. Stopping the group's tweens also cancels a Show that has not
// finished, along with its completion step.
void BlColorBallGameUI::Hide() {
  platform::CanvasGroup* group = Cg();
  if (!group) return;
  platform::Tweens::Kill(group);
  group->blocksRaycasts = false;
  platform::Ref<BlColorBallGameUI> self(this);
  platform::DOFade(group, 0, 0.3f).OnComplete([self] {
    BlColorBallGameUI* ui = self.get();
    if (!ui) return;
    if (platform::Button* play = ui->btnPlay.get())
      if (play->transform().childCount() > 0) {
        platform::Transform& face = *play->transform().GetChild(0);
        platform::Tweens::Kill(face);
        face.setLocalScale({1, 1, 1});
      }
    if (BlColorBallGameView* v = BlColorBallGameView::ins) v->DeleteAllBall();
  });
}

// --- a draw ---

bool BlColorBallGameUI::CanRun() const { return PDM::BlColorBallCd().empty(); }

// Starts a draw if the drum is idle and a number is still open. It does not look at the cool-down
// itself: Update enforces that by making the play button inactive.
void BlColorBallGameUI::Run() {
  BlColorBallGameView* view = BlColorBallGameView::ins;
  if (!view) {
    Log::Error("lottery screen: no drum to draw from");
    return;
  }
  if (view->isRun) return;
  // Without any slots in the scene the limit falls back to 6.
  const int slots = ProgressBalls.empty() ? 6 : static_cast<int>(ProgressBalls.size());
  if (PDM::BlColorBallProgress() >= slots) {
    // Every number is matched: there is no slot left to fly to, so nothing starts and nothing locks.
    Log::Warning("lottery screen: every number is matched; the draw is refused");
    return;
  }
  Play(AUDIOTYPE::ButtonClick);
  platform::Ref<BlColorBallGameUI> self(this);
  // The drum can still refuse. Everything below depends on its acceptance, so a refused draw
  // starts no cool-down and does not move the guide on.
  if (!view->Run([self] {
        if (self) self->ShowGuide();
      }))
    return;
  view->HideBigMoney();
  if (platform::Button* play = btnPlay.get()) play->gameObject().SetActive(false);
  if (std::optional<DateTime> end = LotteryClock::AddSeconds(DateTime::Now(), kCooldownSeconds))
    PDM::BlColorBallCd(end->ToString());
  // Each accepted draw moves the guide on by one step. The count may run past the last step;
  // ShowGuide then shows none.
  PDM::BlColorBallGuideProgress(PDM::BlColorBallGuideProgress() + 1);
}

void BlColorBallGameUI::OnPlayClick() {
  // The cash-out tip is removed at once, and its running sequence stopped, so it does not stay
  // over the draw.
  if (platform::RectTransform* tip = powerballTips.get())
    if (tip->gameObject().activeSelf()) {
      platform::Tweens::Kill(tip->transform());
      tip->transform().setLocalScale({0, 0, 0});
      tip->gameObject().SetActive(false);
    }
  Run();
  M_SDK::TaSetUserPropertiesAdd({{"usePowerBall", 1}});
}

// --- per frame ---

std::string BlColorBallGameUI::CountdownLabel(double secondsLeft) {
  const int64_t total = secondsLeft <= 0 ? 0 : static_cast<int64_t>(std::floor(secondsLeft));
  char buf[96];
  std::snprintf(buf, sizeof buf, "Next free in <color=#FFFF00>%02lld:%02lld:%02lld</color>",
                static_cast<long long>(total / 3600), static_cast<long long>(total / 60 % 60),
                static_cast<long long>(total % 60));
  return buf;
}

void BlColorBallGameUI::SetPlayLabel(const std::string& text) {
  // Update calls this every frame, so an unchanged text is filtered out here and the Text
  // component is touched only when the label changes.
  if (text == label_) return;
  label_ = text;
  if (platform::Text* t = playLabel.get()) t->setText(text);
}

platform::Transform* BlColorBallGameUI::BoardBadge(const char* name) {
  // Looked up once: the board's button and its badges live as long as the scene.
  if (!badgesLooked_) {
    // Set before the search, so a miss is not looked for again. The board's button therefore has
    // to exist by the first call.
    badgesLooked_ = true;
    MainGameUI* main = MainGameUI::ins;
    if (platform::Button* btn = main ? main->btnPowerBall.get() : nullptr) {
      if (platform::Transform* t = btn->transform().Find("Tips")) badgeTips_ = &t->gameObject();
      if (platform::Transform* t = btn->transform().Find("Light")) badgeLight_ = &t->gameObject();
    }
  }
  // Any name other than "Tips" selects the light.
  platform::GameObject* go = std::string_view(name) == "Tips" ? badgeTips_.get() : badgeLight_.get();
  return go ? &go->transform() : nullptr;
}

// Switches between two states by the saved cool-down. In the ready state the play button is
// usable, the free button shrinks away and the board's badges appear; during the wait these are
// reversed and the countdown runs.
void BlColorBallGameUI::Update() {
  platform::Button* play = btnPlay.get();
  platform::Button* free = btnFree.get();
  if (CanRun()) {
    SetPlayLabel("TAP TO PLAY");
    if (play) play->setInteractable(true);
    // The tweens below may start only once per change to ready. The waiting branch resets the
    // flag, so the next finished cool-down plays them again.
    if (!readyShown_) {
      readyShown_ = true;
      if (free) {
        platform::Transform& t = free->transform();
        platform::Tweens::Kill(t);
        free->gameObject().SetActive(true);
        t.setLocalScale({1, 1, 1});
        // The tween may end after the button is destroyed, so its callback holds a weak reference.
        platform::Ref<platform::Button> held(free);
        platform::DOScale(t, 0.0f, 0.3f).SetEase(platform::Ease::InBack).OnComplete([held] {
          if (held) held->gameObject().SetActive(false);
        });
      }
      if (platform::Transform* tips = BoardBadge("Tips")) {
        platform::Tweens::Kill(*tips);
        tips->gameObject().SetActive(true);
        tips->setLocalScale({0, 0, 0});
        platform::DOScale(*tips, 1.0f, 0.3f).SetEase(platform::Ease::OutBack);
      }
      if (platform::Transform* light = BoardBadge("Light")) {
        light->gameObject().SetActive(true);
        platform::Tweens::Kill(*light);
        // FastBeyond360 makes the tween turn the full circle. The shortest way from 0 to -360
        // degrees would be no movement at all.
        LightTn = platform::DOLocalRotate(*light, -360.0f, 3.0f, platform::RotateMode::FastBeyond360)
                      .SetEase(platform::Ease::Linear)
                      .SetLoops(-1, platform::LoopType::Restart);
      }
    }
  } else {
    // Only an inactive button is popped in, which keeps this from restarting the tween every
    // frame. Once the day's free plays are used up, it stays off.
    if (free && !free->gameObject().activeSelf()) {
      free->transform().setLocalScale({0, 0, 0});
      if (PDM::BlColorBallAdFreeTimes() < dailyFreeMaxTimes) {
        free->gameObject().SetActive(true);
        platform::Tweens::Kill(free->transform());
        platform::DOScale(free->transform(), 1.0f, 0.3f).SetEase(platform::Ease::OutBack);
      }
    }
    if (platform::Transform* tips = BoardBadge("Tips")) tips->gameObject().SetActive(false);
    // The spin loops without end, so it is stopped before the rotation is set back to 0 below;
    // otherwise it would go on turning the light.
    if (LightTn.IsActive()) LightTn.Kill();
    LightTn = {};
    readyShown_ = false;
    if (platform::Transform* light = BoardBadge("Light")) {
      light->gameObject().SetActive(false);
      light->setLocalRotation(0);
    }
    const std::optional<DateTime> end = DateTime::Parse(PDM::BlColorBallCd());
    double left = 0;
    // The clock gives milliseconds, and the division keeps the fraction: 90500 ms left become 90.5
    // s, which the label shows as 00:01:30.
    if (end) left = static_cast<double>(LotteryClock::ToMillis(*end) - LotteryClock::NowMillis()) / 1000.0;
    // An unreadable end would never count down; it ends the wait like a finished one.
    if (!end)
      Log::Warning("lottery screen: the saved cool-down \"" + PDM::BlColorBallCd() + "\" is unreadable");
    SetPlayLabel(CountdownLabel(left));
    if (play) play->setInteractable(false);
    // Clearing the end time is what unlocks the draw. It takes effect on the next frame, when
    // CanRun finds it empty and the ready branch runs.
    if (left <= 0) PDM::BlColorBallCd(std::string());
  }
#ifdef PLONQ_DEV_TOOLS
  if (platform::Keyboard::GetKeyDown('a')) TestCashOutTip();
#endif
}

// --- the ad play ---

void BlColorBallGameUI::OnFreeClick() {
  // One video pays once: the button waits for the outcome of the video it asked for.
  if (adPending_) return;
  Play(AUDIOTYPE::ButtonClick);
  M_AdController* ads = M_AdController::Instance();
  if (!ads) {
    Log::Error("lottery screen: no ad controller");
    return;
  }
  platform::Ref<BlColorBallGameUI> self(this);
  ads_ = ads;
  adPending_ = true;
  if (platform::Button* free = btnFree.get()) free->setInteractable(false);
  // Both outcomes are subscribed before the video is requested, so one that is reported during the
  // call itself is not missed.
  adErrorId_ = ads->onRewardVideoError.Add([self](const std::string&) {
    if (self) self->OnAdDone(false);
  });
  adCompleteId_ = ads->onRewardVideoComplete.Add([self](const std::string&) {
    if (self) self->OnAdDone(true);
  });
  PDM::BlColorBallGameViewClickAdFreeTimes(PDM::BlColorBallGameViewClickAdFreeTimes() + 1);
  ads->ShowRewardVideoAd(ToString(EVENTLOG::PowerballFreeBtn));
}

// Only one of the two outcomes arrives per video, so both handlers are removed here; the one left
// behind would react to the next video. The button is released for either outcome, but only a
// completed video counts as a free play and ends the cool-down.
void BlColorBallGameUI::OnAdDone(bool complete) {
  if (M_AdController* ads = ads_.get()) {
    ads->onRewardVideoComplete.Remove(adCompleteId_);
    ads->onRewardVideoError.Remove(adErrorId_);
  }
  adPending_ = false;
  if (platform::Button* free = btnFree.get()) free->setInteractable(true);
  M_SDK::EventLog(EVENTLOG::PowerballGameView, "is", complete ? "complete" : "error");
  if (!complete) return;
  M_SDK::TaSetUserPropertiesAdd({{"getAdReward", 1}});
  PDM::BlColorBallAdFreeTimes(PDM::BlColorBallAdFreeTimes() + 1);
  PDM::PbFrom_powerballADS_count(PDM::PbFrom_powerballADS_count() + 1);
  PDM::BlColorBallCd(std::string());
}

// --- leaving ---

void BlColorBallGameUI::OnBackClick() {
  Play(AUDIOTYPE::ButtonClick);
  if (GameManager* game = GameManager::ins)
    game->InMainGame();
  else
    Log::Error("lottery screen: no board to go back to");
  PDM::CarzyBallLeaveAll(PDM::CarzyBallLeaveAll() + 1);
  const int steps = static_cast<int>(guides.size());
  // Leaving before all guide steps are done skips the rest. The cool-down from the guided draw is
  // dropped too, so the next visit starts ready, and the board's lottery button is switched on.
  // With no guide steps in the scene nothing here runs.
  if (PDM::BlColorBallGuideProgress() < steps) {
    PDM::BlColorBallGuideProgress(steps);
    PDM::BlColorBallCd(std::string());
    if (MainGameUI* main = MainGameUI::ins)
      if (platform::Button* btn = main->btnPowerBall.get()) btn->gameObject().SetActive(true);
  }
}

// --- slots, guide, tip ---

void BlColorBallGameUI::UpdateProgressBallsUI() {
  const int slots = static_cast<int>(ProgressBalls.size());
  // All slots are dimmed first and the matched ones lit afterwards, so the result depends only on
  // the progress and not on what was shown before.
  for (auto& slot : ProgressBalls)
    if (platform::Image* img = slot.get()) {
      platform::Color c = img->color();
      c.a = 0.5f;
      img->setColor(c);
    }
  int progress = PDM::BlColorBallProgress();
  // A saved progress above the slot count is cut down and written back, which also keeps the loop
  // below inside the list. With 6 slots, 8 becomes 6.
  if (progress > slots) {
    progress = slots;
    PDM::BlColorBallProgress(progress);
  }
  for (int i = 0; i < progress; ++i)
    if (platform::Image* img = ProgressBalls[static_cast<size_t>(i)].get()) {
      platform::Color c = img->color();
      c.a = 1;
      img->setColor(c);
    }
}

void BlColorBallGameUI::ShowGuide() {
  for (auto& g : guides)
    if (platform::GameObject* go = g.get()) go->SetActive(false);
  const int p = PDM::BlColorBallGuideProgress();
  // The saved progress is the index of the step to show. Past the last step the guide is over, and
  // the loop above has already hidden everything.
  if (p < 0 || p >= static_cast<int>(guides.size())) return;
  platform::GameObject* step = guides[static_cast<size_t>(p)].get();
  if (!step) return;
  step->SetActive(true);
  platform::Transform& t = step->transform();
  platform::Tweens::Kill(t);
  platform::DOLocalMoveY(t, t.localPosition().y + 10, 1.0f)
      .SetEase(platform::Ease::InOutCubic)
      .SetLoops(-1, platform::LoopType::Yoyo);
  // Steps are counted from 0 here but from 1 in the event, so index 0 is logged as Guide2_1 with
  // step id 2_1.
  const std::string n = std::to_string(p + 1);
  M_SDK::TaEventLog("Guide2_" + n,
                    {{"step_id", "2_" + n}, {"step_name", "Guide2_" + n}, {"rewards_list", nullptr}});
}

// Answers a background tap only while the second guide step, index 1, is visible. A temporary hand
// then moves from the centre of the screen to the back button to show where to tap.
void BlColorBallGameUI::OnBkClick() {
  if (PDM::BlColorBallGuideProgress() != 1 || guides.size() < 2 || !guides[1] || !guides[1]->activeSelf())
    return;
  platform::GameObject* hand = gameObject().scene().Instantiate(nodeGuide2, &transform());
  if (!hand) return;
  platform::Transform& t = hand->transform();
  platform::Tweens::Kill(t);
  t.setLocalPosition({0, 0, 0});
  t.setLocalScale({1, 1, 1});
  platform::Vec3 to{};
  if (platform::Button* back = btnBack.get()) {
    // The hand is a child of this screen and moves in its local space, so the button's world
    // position is converted first. The target is then set 100 units lower.
    to = transform().InverseTransformPoint(back->transform().position());
    to.y -= 100;
  }
  platform::Ref<platform::GameObject> held(hand);
  auto move = platform::Tweens::Sequence();
  move.Append(platform::DOLocalMove(t, to, 1.0f));
  move.AppendInterval(0.3f);
  move.AppendCallback([held] {
    if (platform::GameObject* h = held.get()) h->scene().Destroy(h);
  });
  // Runs beside the movement: 0.2 + 0.6 + 0.2 = 1.0 s of scaling ends before the other sequence
  // destroys the hand at 1.3 s.
  auto scale = platform::Tweens::Sequence();
  scale.Append(platform::DOScale(t, 2.0f, 0.2f));
  scale.AppendInterval(0.6f);
  scale.Append(platform::DOScale(t, 1.0f, 0.2f));
}

void BlColorBallGameUI::OnInfoClick() {
  // The panel's object is switched off while it is shrunk away, so its text draws nothing.
  platform::Button* panel = btnInfoContent.get();
  if (panel) {
    platform::Transform& t = panel->transform();
    platform::Tweens::Kill(t);
    platform::Ref<platform::Button> held(panel);
    auto hide = [held] {
      if (held) held->gameObject().SetActive(false);
    };
    if (btnInfoOpen) {
      platform::DOScale(t, 0.0f, 0.3f).SetEase(platform::Ease::InBack).OnComplete(hide);
    } else {
      panel->gameObject().SetActive(true);
      platform::Ref<BlColorBallGameUI> self(this);
      // The panel closes by itself after 0.3 + 3.0 + 0.3 = 3.6 s. The last callback also resets
      // `btnInfoOpen`, so the next tap opens the panel instead of trying to close it.
      auto seq = platform::Tweens::Sequence();
      seq.Append(platform::DOScale(t, 1.0f, 0.3f).SetEase(platform::Ease::OutBack));
      seq.AppendInterval(3.0f);
      seq.Append(platform::DOScale(t, 0.0f, 0.3f).SetEase(platform::Ease::InBack));
      seq.AppendCallback([self, hide] {
        if (self) self->btnInfoOpen = false;
        hide();
      });
      seq.SetTarget(&t.gameObject());
    }
  }
  btnInfoOpen = !btnInfoOpen;
}

// Places the tip for one step by its pivot, position and triangle offset, then shows it for 0.5 +
// 3.5 + 0.5 = 4.5 s. Only the x values change with the step; the y values stay as the scene set
// them.
void BlColorBallGameUI::ShowTipAt(int step) {
  platform::RectTransform* tip = powerballTips.get();
  if (!tip) return;
  platform::Transform& t = tip->transform();
  platform::Tweens::Kill(t);
  t.setLocalScale({0, 0, 0});
  tip->setPivot({At(CashOutTipPivotX, step, tip->pivot().x), tip->pivot().y});
  tip->setAnchoredPosition(
      {At(CashOutTipAnchoredPosX, step, tip->anchoredPosition().x), tip->anchoredPosition().y});
  if (platform::RectTransform* tri = Triangle.get())
    tri->setAnchoredPosition(
        {At(TriangleAnchoredPosX, step, tri->anchoredPosition().x), tri->anchoredPosition().y});
  tip->gameObject().SetActive(true);
  platform::Ref<platform::RectTransform> held(tip);
  auto seq = platform::Tweens::Sequence();
  seq.Append(platform::DOScale(t, 1.0f, 0.5f));
  seq.AppendInterval(3.5f);
  seq.Append(platform::DOScale(t, 0.0f, 0.5f));
  seq.AppendCallback([held] {
    if (held) held->gameObject().SetActive(false);
  });
  seq.SetTarget(&t.gameObject());
}

void BlColorBallGameUI::ShowPowerBallCashOutTip() {
  const int t = PDM::PowerBallCashOutTipProcess();
  // While rewards are closed the step counts as done without being shown, so its tip does not
  // appear later.
  if (PlayerStateHooks::IsRewardClosed()) {
    PDM::PowerBallCashOutTipProcess(t + 1);
    return;
  }
  // A step's tip is due only after its number is matched. With both counts at 0 nothing shows;
  // when the progress becomes 1, step 0 is shown and the tip count moves to 1.
  if (t >= PDM::BlColorBallProgress()) return;
  ShowTipAt(t);
  PDM::PowerBallCashOutTipProcess(t + 1);
  PDM::TodayShowCashOutTipTimes(PDM::TodayShowCashOutTipTimes() + 1);
}

void BlColorBallGameUI::TestCashOutTip() {
  // Past the last position the walk starts again from the first.
  const int n = static_cast<int>(CashOutTipPivotX.size());
  if (n > 0 && index >= n) index = 0;
  ShowTipAt(index);
  ++index;
}

// Logs how long the newest match took since the one before. The day count is a fraction: 129600 s
// / 86400 = 1.5 days.
void BlColorBallGameUI::UnLockPbBuryPoint() {
  const std::optional<DateTime> day = DateTime::Parse(PlayerStateHooks::ServerDateTime());
  const DateTime now = day.value_or(DateTime::Now().Date());
  const double seconds = static_cast<double>(now.SecondsSince(PDM::UnlockLastPowerballTime()));
  PDM::PbFrom_last_time(seconds);
  PDM::PbFrom_last_day_count(seconds / 86400.0);
  M_SDK::TaEventLog("unlock_key_powerball", {{"from_last_time", PDM::PbFrom_last_time()},
                                             {"from_last_num", PDM::PbFrom_last_num()},
                                             {"from_last_day_count", PDM::PbFrom_last_day_count()},
                                             {"from_powerballADS_count", PDM::PbFrom_powerballADS_count()}});
  // The stored time and counters are reset only after the event has read them, so the next match
  // measures from this one.
  PDM::UnlockLastPowerballTime(now);
  PDM::PbFrom_last_day_count(0);
  PDM::PbFrom_powerballADS_count(0);
}

// --- the match ---

void BlColorBallGameUI::PlayProgressBallWinAni(std::function<void()> action) {
  const int p = PDM::BlColorBallProgress();
  platform::Ref<BlColorBallGameUI> self(this);
  auto finish = [self, p, action](platform::GameObject* copy) {
    BlColorBallGameUI* ui = self.get();
    if (ui) {
      platform::Scene& scene = ui->gameObject().scene();
      if (p >= 0 && p < static_cast<int>(ui->ProgressBalls.size()) &&
          ui->ProgressBalls[static_cast<size_t>(p)]) {
        if (platform::GameObject* fx =
                scene.Instantiate(ui->winAniPref, &ui->ProgressBalls[static_cast<size_t>(p)]->transform())) {
          fx->transform().setLocalPosition({0, 0, 0});
          platform::Ref<platform::GameObject> held(fx);
          platform::Timer::Register(1.0f, [held] {
            if (platform::GameObject* f = held.get()) f->scene().Destroy(f);
          });
        }
      }
      // The progress goes up before the calls below because they read it: the tip check needs the
      // new count to find its step due, and the slot display lights the slot just filled.
      PDM::BlColorBallProgress(PDM::BlColorBallProgress() + 1);
      ui->ShowPowerBallCashOutTip();
      ui->UnLockPbBuryPoint();
      ui->UpdateProgressBallsUI();
      if (copy) scene.Destroy(copy);
      // Gives input back to the screen, since Show leaves it blocked when it starts a draw by
      // itself.
      if (platform::CanvasGroup* g = ui->Cg()) g->blocksRaycasts = true;
      ui->ShowGuide();
    }
    if (action) action();
  };
  platform::Image* slot = p >= 0 && p < static_cast<int>(ProgressBalls.size())
                              ? ProgressBalls[static_cast<size_t>(p)].get()
                              : nullptr;
  platform::GameObject* copy =
      slot ? gameObject().scene().Instantiate(ProgressAniBallPre, &transform()) : nullptr;
  if (!copy) {
    finish(nullptr);
    return;
  }
  platform::Transform& t = copy->transform();
  // The flight starts at the slot's "Pos" child. Without one it starts at the slot itself, and
  // only the scaling is visible.
  platform::Transform* pos = slot->transform().Find("Pos");
  t.setPosition((pos ? pos : &slot->transform())->position());
  t.setLocalScale({1.5f, 1.5f, 1.5f});
  const std::vector<int> win = PDM::BlColorBallWinNum();
  if (platform::Transform* text = TextChildOf(t))
    text->gameObject().GetComponent<platform::Text>()->setText(
        p < static_cast<int>(win.size()) ? std::to_string(win[static_cast<size_t>(p)]) : "");
  platform::Ref<platform::GameObject> held(copy);
  // The copy grows for 0.5 s, travels for 1.0 s and settles in 0.1 s, so the match is recorded 1.6
  // s after the start. The weak handle passes null to `finish` if the copy has been destroyed in
  // the meantime.
  auto seq = platform::Tweens::Sequence();
  seq.Append(platform::DOScale(t, 2.0f, 0.5f));
  seq.Append(platform::DOMove(t, slot->transform().position(), 1.0f));
  seq.Append(platform::DOScale(t, 1.0f, 0.1f).SetEase(platform::Ease::InBounce));
  seq.AppendCallback([held, finish] { finish(held.get()); });
}

}  // namespace Plonq
