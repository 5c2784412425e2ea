/*
 * Counts caught balls until the collector is full, then draws attention to the fire button, and on
 * a fire hands the whole count to the bottom holes. Catches come in through OnHoleCatch and
 * ChangeProcessBar; a tap runs FireBtnEvent and one button animation, then goes to CompleteFire
 * directly or through AskVideo. `waitingForVideo_` is held from the tap until CompleteFire, an ad
 * error or a wait that ran out, and keeps out a second fire. Tweens, timers and ad callbacks hold
 * a Ref and check it, since the collector may be gone when they run.
 */
#include "board/CollectBallUI.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "board/BallController.h"
#include "board/BottomSlotsManager.h"
#include "board/SlotsType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/timer/Timer.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "shell/EVENTLOG.h"
#include "shell/M_AdController.h"
#include "shell/M_SDK.h"

namespace Plonq {
using platform::Log;
using PDM = PlayerDataManager;

namespace {
constexpr float kGuideDelay = 10.35f;
constexpr int kSpinnerTurns = 6;
constexpr float kSpinnerTurnSeconds = 0.5f;
constexpr float kFrameForward = 0.06f;
constexpr float kFrameBack = 0.03f;
constexpr float kHandTop = 115;
constexpr float kHandLow = 100;
}  // namespace

void CollectBallUI::Awake() { ins = this; }

void CollectBallUI::Start() {
  UpdateUI();
  if (platform::RectTransform* shine = moveProcessBar.get()) {
    // The resting x is taken before any sweep moves the shine; BarMoveAni and CompleteFire put it
    // back there.
    moveProcessBarStartX = shine->transform().localPosition().x;
    shine->gameObject().SetActive(false);
  }
  if (platform::Button* b = fireBtn.get()) {
    platform::Ref<CollectBallUI> self(this);
    b->onClick.AddListener([self] {
      if (CollectBallUI* c = self.get()) c->FireBtnEvent();
    });
  }
}

void CollectBallUI::Update() {
#ifdef PLONQ_DEV_TOOLS
  // N previews the repeating button animation; M fires along the same path as a tap, click counter
  // included.
  if (platform::Keyboard::GetKeyDown('n')) ShowRepetitiveFireBtnAni();
  if (platform::Keyboard::GetKeyDown('m')) FireBtnEvent();
#else
  Behaviour::Update();
#endif
}

void CollectBallUI::OnDestroy() {
  RemoveAdHandlers();
  if (guideTimer_) guideTimer_->Cancel();
  // Another collector may have taken `ins` in its own Awake; its entry must survive this one.
  if (ins == this) ins = nullptr;
}

void CollectBallUI::UpdateUI() {
  // The scene can set a count out of range, so it is clamped before it is shown: 20 balls give a
  // fill of 0.4 and the text "20/50".
  collectBallCount = std::clamp(collectBallCount, 0, maxCountInventory);
  if (platform::Image* bar = processBar.get())
    bar->setFillAmount(static_cast<float>(collectBallCount) / maxCountInventory);
  if (platform::Text* t = processText.get()) {
    std::string text = std::to_string(collectBallCount);
    text.append("/").append(std::to_string(maxCountInventory));
    t->setText(text);
  }
}

// A null `ball` skips the colour test and still counts when `type` is in `fillTypes`.
void CollectBallUI::OnHoleCatch(SlotsType type, const BallController* ball) {
  // Green balls come from the pipes and the bonus waves; counting them would feed the pipes themselves.
  if (ball && ball->GetBallType() == BallType::Green) return;
  if (std::find(fillTypes.begin(), fillTypes.end(), type) == fillTypes.end()) return;
  ChangeProcessBar();
}

void CollectBallUI::ChangeProcessBar() {
  // Full is a latch: further catches are ignored until CompleteFire clears it, so the effects
  // below start once per fill.
  if (isArriveMax) return;
  ++collectBallCount;
  UpdateUI();
  // UpdateUI has already clamped the count, so a scene that starts at 50 goes to 51, back to 50,
  // and still sets off the effects on its first catch.
  if (collectBallCount != maxCountInventory) return;
  isArriveMax = true;
  // While the stored flag is set the hand appears at once; later fills show it only after
  // kGuideDelay seconds.
  if (PDM::IsFirstShowFireGuide()) {
    ShowGuide();
    PDM::IsFirstShowFireGuide(false);
  } else {
    InvokeShowGuideHand();
  }
  BarMoveAni();
  ShowRepetitiveFireBtnAni();
}

void CollectBallUI::InvokeShowGuideHand() {
  // Keeps a single hand timer pending.
  if (guideTimer_) guideTimer_->Cancel();
  platform::Ref<CollectBallUI> self(this);
  guideTimer_ = platform::Timer::Register(
      kGuideDelay,
      [self] {
        if (CollectBallUI* c = self.get()) c->ShowGuide();
      },
      this);
}

void CollectBallUI::SwitchFireBtn(bool isOpen) {
  if (platform::Button* b = fireBtn.get()) b->setInteractable(isOpen);
}

void CollectBallUI::FireBtnEvent() {
  // One fire at a time: a tap while a video is awaited is not a second fire.
  if (waitingForVideo_) return;
  // Counted before the empty check, so taps on an empty collector are in the day's number too.
  PDM::TodayClickFireBtnTimes(PDM::TodayClickFireBtnTimes() + 1);
  if (collectBallCount <= 0) return;
  waitingForVideo_ = true;
  CloseGuideHand();
  // The repeating and the single animation write the same image, so the first must end before the
  // second starts.
  StopRepetitiveFireBtnAni();
  platform::Ref<CollectBallUI> self(this);
  ShowOnceFireBtnAni([self] {
    CollectBallUI* c = self.get();
    if (!c) return;
    if (PDM::IsFirstUseFireBtn()) {
      PDM::IsFirstUseFireBtn(false);
      c->CompleteFire();
    } else {
      c->AskVideo();
    }
  });
}

// Checks for a ready video at the end of each half-second spinner turn, not at the start, so even
// a loaded ad waits for the first turn. A turn that finds none starts the next, until
// kSpinnerTurns checks have failed.
void CollectBallUI::AskVideo() {
  Log::Info("CollectBallUI: waiting for a rewarded video for the pipe jet");
  StartLoadingSetting();
  spinnerTurns_ = 0;
  platform::GameObject* spinner = loadingImage.get();
  platform::Ref<CollectBallUI> self(this);
  auto onTurnEnd = [self] {
    CollectBallUI* c = self.get();
    if (!c) return;
    M_AdController* ads = M_AdController::Instance();
    if (ads && ads->IsRewardedVideoReady()) {
      // The button becomes interactable again here, but `waitingForVideo_` stays true, so taps are
      // still refused while the ad is up.
      c->EndLoadingSetting();
      // A handler left subscribed beside the new one would complete the fire twice.
      c->RemoveAdHandlers();
      c->okId_ = ads->onRewardVideoComplete.Add([self](const std::string&) {
        if (CollectBallUI* cc = self.get()) cc->CompleteFire();
      });
      c->errId_ = ads->onRewardVideoError.Add([self](const std::string&) {
        if (CollectBallUI* cc = self.get()) {
          // Nothing granted; the balls stay.
          cc->RemoveAdHandlers();
          cc->waitingForVideo_ = false;
        }
      });
      // Shown only after both handlers are in place, so a result raised during this call is not
      // missed.
      ads->ShowRewardVideoAd(ToString(EVENTLOG::PipeJetBall));
      return;
    }
    Log::Info("CollectBallUI: no rewarded video ready yet");
    // With 6 turns of 0.5 s the checks fall at 0.5, 1.0 and so on; the sixth, at 3 s, gives up and
    // leaves the balls in the collector.
    if (++c->spinnerTurns_ >= kSpinnerTurns) {
      c->EndLoadingSetting();
      c->waitingForVideo_ = false;
      return;
    }
    if (platform::GameObject* s = c->loadingImage.get())
      platform::DOLocalRotate(s->transform(), -180, kSpinnerTurnSeconds, platform::RotateMode::FastBeyond360)
          .SetRelative()
          .SetEase(platform::Ease::Linear)
          .OnComplete([self] {
            if (CollectBallUI* cc = self.get(); cc && cc->onSpinnerTurn_) cc->onSpinnerTurn_();
          });
  };
  // Stored in a member so that the tween each check starts can call the same check again.
  onSpinnerTurn_ = onTurnEnd;
  if (spinner) {
    platform::DOLocalRotate(spinner->transform(), -180, kSpinnerTurnSeconds,
                            platform::RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(platform::Ease::Linear)
        .OnComplete([self] {
          if (CollectBallUI* c = self.get(); c && c->onSpinnerTurn_) c->onSpinnerTurn_();
        });
  } else {
    // Without a spinner the six turns still take their time.
    for (int i = 1; i <= kSpinnerTurns; ++i)
      platform::Timer::Register(
          kSpinnerTurnSeconds * static_cast<float>(i),
          [self] {
            // All six timers are registered up front, so the later ones must do nothing once the
            // wait has ended or an ad has been subscribed to.
            if (CollectBallUI* c = self.get(); c && c->waitingForVideo_ && !c->okId_ && c->onSpinnerTurn_)
              c->onSpinnerTurn_();
          },
          this);
  }
}

void CollectBallUI::RemoveAdHandlers() {
  // An id of 0 means not subscribed.
  if (!okId_ && !errId_) return;
  if (M_AdController* ads = M_AdController::Instance()) {
    if (okId_) ads->onRewardVideoComplete.Remove(okId_);
    if (errId_) ads->onRewardVideoError.Remove(errId_);
  }
  okId_ = 0;
  errId_ = 0;
}

// The common end of the free fire and the rewarded one. The count is read here, not at the tap, so
// balls caught during the wait are jetted as well.
void CollectBallUI::CompleteFire() {
  RemoveAdHandlers();
  waitingForVideo_ = false;
  // Logged before the jet and the reset, while the count still holds the balls about to leave.
  M_SDK::TaEventLog("ClickFireBtn", {{"todayClickFireBtnTimes", PDM::TodayClickFireBtnTimes()},
                                     {"curJetBallCount", collectBallCount},
                                     {"curMoney", PDM::Money()},
                                     {"curRemainingBallCount", PDM::Ball()}});
  if (BottomSlotsManager::ins)
    BottomSlotsManager::ins->PipelineJetBall(collectBallCount);
  else
    Log::Error("CollectBallUI: no bottom holes to jet the balls");
  collectBallCount = 0;
  isArriveMax = false;
  UpdateUI();
  if (platform::RectTransform* shine = moveProcessBar.get()) {
    shine->gameObject().SetActive(false);
    platform::Tweens::Kill(shine->transform());
    shine->transform().setLocalPosition({moveProcessBarStartX, 0, 0});
  }
  StopOnceFireBtnAni();
}

// --- animations ---

void CollectBallUI::BarMoveAni() {
  platform::RectTransform* rt = moveProcessBar.get();
  if (!rt) return;
  platform::Transform& shine = rt->transform();
  rt->gameObject().SetActive(true);
  platform::Tweens::Kill(shine);
  shine.setLocalPosition({moveProcessBarStartX, 0, 0});
  const float startX = moveProcessBarStartX;
  platform::Ref<platform::RectTransform> held(rt);
  // For a start left of zero the sweep covers exactly the bar's width: from -120 with a width of
  // 400 it ends at 280.
  platform::DOLocalMoveX(shine, moveProcessBarRectWidth - std::abs(moveProcessBarStartX), 3)
      .SetEase(platform::Ease::Linear)
      .SetLoops(-1)
      .OnStepComplete([held, startX] {
        if (platform::RectTransform* t = held.get()) t->transform().setLocalPosition({startX, 0, 0});
      });
}

void CollectBallUI::ShowGuide() {
  platform::GameObject* hand = GuideHand.get();
  if (!hand) return;
  isShowGuideHand = true;
  hand->SetActive(true);
  platform::Transform& t = hand->transform();
  platform::Tweens::Kill(t);
  t.setLocalPosition({0, kHandTop, 0});
  // The sequence is tied to the hand object rather than its transform, which is why CloseGuideHand
  // kills tweens on both.
  platform::Tweens::Sequence()
      .Append(platform::DOLocalMoveY(t, kHandLow, 0.3f))
      .Append(platform::DOLocalMoveY(t, kHandTop, 0.24f))
      .SetLoops(-1)
      .SetTarget(hand);
}

void CollectBallUI::CloseGuideHand() {
  if (!isShowGuideHand) return;
  if (guideTimer_) guideTimer_->Cancel();
  if (platform::GameObject* hand = GuideHand.get()) {
    platform::Tweens::Kill(hand);
    platform::Tweens::Kill(hand->transform());
    hand->transform().setLocalPosition({0, kHandTop, 0});
    hand->SetActive(false);
  }
  isShowGuideHand = false;
}

// Ignores a missing image or an index past the list, so callers may ask for frame 0 even without
// frames.
void CollectBallUI::SetFrame(size_t index) {
  platform::Image* img = fireBtnImg.get();
  if (!img || index >= fireBtnSprites.size()) return;
  img->setSprite(fireBtnSprites[index]);
}

// Runs the frames up and back down to 1, showing the last one in both directions, then rests on 0.
// Five frames take 5 x 0.06 + 4 x 0.03 = 0.42 s.
platform::Routine CollectBallUI::FireBtnPass() {
  const size_t n = fireBtnSprites.size();
  for (size_t i = 0; i < n; ++i) {
    SetFrame(i);
    co_await platform::WaitForSeconds{kFrameForward};
  }
  for (size_t i = n; i-- > 1;) {
    SetFrame(i);
    co_await platform::WaitForSeconds{kFrameBack};
  }
  SetFrame(0);
}

platform::Routine CollectBallUI::OnceFireBtnAni(std::function<void()> action) {
  co_await FireBtnPass();
  // Cleared before the action because CompleteFire calls StopOnceFireBtnAni, which would otherwise
  // stop the routine that is still running the action.
  onceAni_ = {};
  if (action) action();
}

platform::Routine CollectBallUI::RepetitiveFireBtnAni() {
  for (;;) co_await FireBtnPass();
}

// Starting again stops a pass in progress, and its action is then never run.
void CollectBallUI::ShowOnceFireBtnAni(std::function<void()> action) {
  StopOnceFireBtnAni();
  onceAni_ = StartRoutine(OnceFireBtnAni(std::move(action)));
}

void CollectBallUI::StopOnceFireBtnAni() {
  StopRoutine(onceAni_);
  SetFrame(0);
}

void CollectBallUI::ShowRepetitiveFireBtnAni() {
  StopRepetitiveFireBtnAni();
  repeatAni_ = StartRoutine(RepetitiveFireBtnAni());
}

void CollectBallUI::StopRepetitiveFireBtnAni() {
  StopRoutine(repeatAni_);
  // The routine can be stopped on any frame, so the resting look is put back.
  SetFrame(0);
}

void CollectBallUI::StartLoadingSetting() {
  SwitchFireBtn(false);
  if (platform::Image* img = fireBtnImg.get(); img && !emptyBtnSpr.empty()) img->setSprite(emptyBtnSpr);
  if (platform::GameObject* spinner = loadingImage.get()) {
    spinner->SetActive(true);
    // The turns are relative, so they need a known starting angle.
    spinner->transform().setLocalRotation(0);
  }
}

void CollectBallUI::EndLoadingSetting() {
  if (platform::GameObject* spinner = loadingImage.get()) {
    // Stops a turn in progress, which would otherwise keep rotating the hidden spinner.
    platform::Tweens::Kill(spinner->transform());
    spinner->transform().setLocalRotation(0);
    spinner->SetActive(false);
  }
  SwitchFireBtn(true);
  SetFrame(0);
}

}  // namespace Plonq
