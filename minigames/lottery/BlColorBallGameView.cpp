/*
 * Runs a lottery draw on the drum scene, from filling the drum with balls to deciding whether the
 * drawn number matches. A draw passes through Run, OnMaskDown, OnPipeUp, Decide and AfterDraw,
 * each stage started by a tween, a timer or a direct call when a scene part is absent. The stages
 * share isRun, which refuses a second draw, currentValue, the number drawn, and bigBall_, the ball
 * being shown. Tween and timer callbacks hold a Ref to the view and test it first, since the view
 * may be gone by then. Progress, run count and winning numbers live in PlayerDataManager, and the
 * screen is reached through its static instance.
 */
#include "minigames/lottery/BlColorBallGameView.h"

#include <cmath>

#include "board/AUDIOTYPE.h"
#include "board/GameManager.h"
#include "board/M_AudioManager.h"
#include "framework/res/BuiltinAssets.h"
#include "minigames/lottery/BlColorBallGameUI.h"
#include "minigames/lottery/PowerBallBarrageUI.h"
#include "minigames/lottery/WindComponent.h"
#include "platform/android/Vibrator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/timer/Timer.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "player_state/PlayerDataManager.h"
#include "shell/UIManager.h"

namespace Plonq {
using platform::Log;
using PDM = PlayerDataManager;

namespace {
constexpr int kSlots = 6;

void Play(AUDIOTYPE type) {
  if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(type);
}

platform::CanvasGroup* ScreenGroup() {
  BlColorBallGameUI* ui = BlColorBallGameUI::ins;
  return ui ? ui->Cg() : nullptr;
}

void SetScreenTouches(bool on) {
  if (platform::CanvasGroup* g = ScreenGroup()) g->blocksRaycasts = on;
}

void SetTickerAlpha(float a) {
  if (PowerBallBarrageUI* t = PowerBallBarrageUI::ins)
    if (platform::CanvasGroup* g = t->cg.get()) g->setAlpha(a);
}

// Falls back to kSlots while the screen is absent or has no slots, so the colour choice in Init
// and the limit in Run still work.
int SlotCount() {
  BlColorBallGameUI* ui = BlColorBallGameUI::ins;
  return ui && !ui->ProgressBalls.empty() ? static_cast<int>(ui->ProgressBalls.size()) : kSlots;
}

void PlayChild(platform::GameObject* ball, const char* name, bool on) {
  if (!ball) return;
  platform::Transform* fx = ball->transform().Find(name);
  if (!fx) return;
  fx->gameObject().SetActive(on);
  if (on)
    for (platform::ParticleEffect* p :
         fx->gameObject().GetComponentsInChildren<platform::ParticleEffect>(true))
      p->Play();
}
}  // namespace

// The resting places of mask and pipe are recorded here, before any tween moves them. Init sends
// the mask back to oldMaskPos and OnPipeUp shrinks the pipe to oldPipeSize, so recording them
// later could keep a position from the middle of a draw.
void BlColorBallGameView::Awake() {
  ins = this;
  if (platform::GameObject* m = mask.get()) oldMaskPos = m->transform().position();
  if (platform::SpriteRenderer* p = pipe.get()) oldPipeSize = p->size();
  blColorBallConfig.clear();
  auto asset = Corlane::Res::BuiltinAssets::Load(kConfigAsset);
  if (asset && asset->json.is_array()) {
    // Entries that are not strings are dropped, which moves the later ones up: the run count
    // indexes the filtered list, not the raw asset.
    for (const auto& e : asset->json)
      if (e.is_string()) blColorBallConfig.push_back(e.get<std::string>());
  }
  // Play goes on with an empty list, but BallValueFor then gives 0 and every draw loses.
  if (blColorBallConfig.empty())
    Log::Error("lottery: the draw list \"BlColorBallConfig\" is missing or empty");
  if (platform::SpriteRenderer* b = bigMoney.get()) b->setColor(platform::Color::white());
  if (platform::SpriteRenderer* w = Win.get()) w->gameObject().SetActive(true);
  // The view switch enters and leaves the lottery through this view.
  GameManager::viewParts().showLotteryView = [](bool autoRun) {
    // The hook looks up ins when it is called instead of capturing this, so it does nothing once
    // the view is gone.
    if (ins) ins->Show(autoRun);
  };
  GameManager::viewParts().hideLotteryView = [] {
    if (ins) ins->Hide();
  };
}

void BlColorBallGameView::OnDestroy() {
  // Only the registered view clears the hooks; an older instance destroyed late must not remove
  // those of its successor.
  if (ins != this) return;
  ins = nullptr;
  GameManager::viewParts().showLotteryView = nullptr;
  GameManager::viewParts().hideLotteryView = nullptr;
}

namespace {
// Show and Hide switch this child on and off and leave the view's own object alone.
platform::GameObject* FirstChild(platform::GameObject& go) {
  return go.transform().childCount() > 0 ? &go.transform().GetChild(0)->gameObject() : nullptr;
}
}  // namespace

void BlColorBallGameView::Show(bool autoRun) {
  if (platform::GameObject* drum = FirstChild(gameObject())) drum->SetActive(true);
  Init();
  if (UIManager* hub = UIManager::ins)
    hub->ShowBlColorBallGameUI(autoRun);
  else
    Log::Error("lottery: no screen hub to show the lottery screen");
}

void BlColorBallGameView::Hide() {
  HideBigMoney();
  if (platform::GameObject* drum = FirstChild(gameObject())) drum->SetActive(false);
  DeleteAllBall();
}

void BlColorBallGameView::Init() {
  SetScreenTouches(true);
  // Red balls appear when only the last slot is left. With six slots, progress 0 to 4 gives white
  // and progress 5 gives red.
  CreateBlColorBallByType(PDM::BlColorBallProgress() + 1 >= SlotCount() ? BlColorBallType::red
                                                                        : BlColorBallType::white);
  if (WindComponent* w = wind.get()) w->StopWind();
  if (platform::GameObject* m = mask.get()) {
    // The old tween is killed first so that two do not pull the mask at once. The mask then starts
    // at its local origin, the height where a draw leaves it, waits half a second and returns to
    // its resting place.
    platform::Tweens::Kill(m->transform());
    m->transform().setLocalPosition({0, 0, 0});
    platform::DOMove(m->transform(), oldMaskPos, 0.5f).SetDelay(0.5f);
  }
}

void BlColorBallGameView::ShowBigMoney() {
  if (platform::SpriteRenderer* w = Win.get()) w->gameObject().SetActive(true);
  for (platform::SpriteRenderer* s : {bigMoneyStreamer.get(), bigMoney.get()}) {
    // Killing the running fade lets a show that follows a hide win; otherwise both tweens would
    // write the same alpha.
    if (!s) continue;
    platform::Tweens::Kill(s);
    platform::DOFade(s, 1, 0.2f);
  }
}

void BlColorBallGameView::HideBigMoney() {
  if (platform::SpriteRenderer* w = Win.get()) w->gameObject().SetActive(false);
  for (platform::SpriteRenderer* s : {bigMoneyStreamer.get(), bigMoney.get()}) {
    if (!s) continue;
    platform::Tweens::Kill(s);
    platform::DOFade(s, 0, 0.2f);
  }
}

void BlColorBallGameView::DeleteAllBall() {
  // The wind's list is emptied before the balls are destroyed, so it keeps no entry for a ball
  // that is on its way out.
  if (WindComponent* w = wind.get()) w->objects.clear();
  if (!blColorBallPrefParent) return;
  platform::Scene& scene = gameObject().scene();
  for (platform::Transform* child : blColorBallPrefParent->children()) scene.Destroy(&child->gameObject());
}

// Balls marked for destruction can still hang under the holder, so they are skipped. Right after a
// refill this counts the new balls only.
int BlColorBallGameView::ballCount() const {
  if (!blColorBallPrefParent) return 0;
  int n = 0;
  for (platform::Transform* child : blColorBallPrefParent->children())
    if (!child->gameObject().destroyRequested()) ++n;
  return n;
}

void BlColorBallGameView::CreateBlColorBallByType(BlColorBallType type) {
  // The type is kept even if no ball can be made, because OnMaskDown picks the drawn ball's sprite
  // from it.
  currentBlColorBallType = type;
  DeleteAllBall();
  int count = 0;
  std::string look;
  if (type == BlColorBallType::white) {
    count = whiteCount;
    look = whiteImg;
  } else if (type == BlColorBallType::red) {
    count = redCount;
    look = redImg;
  }
  if (count <= 0) return;
  if (!blColorBallPrefParent) {
    Log::Error("lottery: no holder for the drum balls");
    return;
  }
  platform::Scene& scene = gameObject().scene();
  for (int i = 0; i < count; ++i) {
    platform::GameObject* ball = scene.Instantiate(blColorBallPref, blColorBallPrefParent);
    // Stops at the first failure, which logs the missing template once instead of once per ball.
    if (!ball) {
      Log::Error("lottery: no drum ball template \"" + blColorBallPref + "\"");
      return;
    }
    if (auto* sr = ball->GetComponent<platform::SpriteRenderer>()) sr->setSprite(look);
    // Uniform over the disc of radius 2 around the world origin.
    const float r = 2.0f * std::sqrt(platform::Random::Range(0.0f, 1.0f));
    // The square root above keeps the density even: a random 0.25 gives radius 1, which encloses a
    // quarter of the disc's area.
    const float a = platform::Random::Range(0.0f, 6.2831853f);
    ball->transform().setPosition({r * std::cos(a), r * std::sin(a), 0});
  }
}

// Turns the list entry for this run into a number. A1 to A5 and R1 give the winning number of that
// slot, so A3 yields winNum[2]; M1 and M2 give a random miss. An empty list or an unknown entry
// gives 0, which Decide counts as a loss.
int BlColorBallGameView::BallValueFor(const std::vector<std::string>& config, int runTimes,
                                      const std::vector<int>& winNum) {
  if (config.empty()) return 0;
  const size_t k = runTimes < 0 ? 0 : static_cast<size_t>(runTimes);
  // Runs past the end repeat the last entry: with three entries, run count 5 reads config[2]. A
  // negative count reads the first.
  const std::string& entry = k < config.size() ? config[k] : config.back();
  auto slot = [&](size_t i) { return i < winNum.size() ? winNum[i] : 0; };
  static const char* const kNames[] = {"A1", "A2", "A3", "A4", "A5", "R1"};
  for (size_t i = 0; i < 6; ++i)
    if (entry == kNames[i]) return slot(i);
  // An M1 miss avoids every winning number, the sixth included, so it matches no slot. An M2 miss
  // avoids the sixth number only and may equal one of the first five.
  auto isWinning = [&](int v, bool redOnly) {
    if (redOnly) return v == slot(5);
    for (int w : winNum)
      if (w == v) return true;
    return false;
  };
  if (entry == "M1" || entry == "M2") {
    const bool red = entry == "M2";
    const int top = red ? 26 : 69;
    // Bounded: at most six of the 26 or 69 numbers are excluded.
    for (int tries = 0; tries < 1000; ++tries) {
      // The upper bound is exclusive, hence top + 1: values run from 1 to 69, or from 1 to 26 for
      // M2.
      const int v = platform::Random::Range(1, top + 1);
      if (!isWinning(v, red)) return v;
    }
    return 0;
  }
  return 0;
}

// Must be read before OnMaskDown's start callback raises the run count, or the draw would use the
// next entry.
int BlColorBallGameView::GetBallValue() const {
  return BallValueFor(blColorBallConfig, PDM::BlColorBallRunTimes(), PDM::BlColorBallWinNum());
}

void BlColorBallGameView::SetPipeSize(platform::Vec2 size) {
  platform::SpriteRenderer* p = pipe.get();
  if (!p) return;
  p->setSize(size);
  platform::Vec3 at = p->transform().localPosition();
  // Half the height as local y keeps the foot of a centred sprite at 0 while it grows: height 5
  // puts the centre at 2.5 and the top at 5.
  at.y = size.y * 0.5f;
  p->transform().setLocalPosition(at);
}

// Returns true once a draw has begun and false if it is refused. The callback runs only after a
// losing draw; a win goes to the screen's PlayProgressBallWinAni instead.
bool BlColorBallGameView::Run(std::function<void()> runOverAction) {
  if (isRun) return false;
  if (PDM::BlColorBallProgress() >= SlotCount()) {
    Log::Warning("lottery: every number is matched already; no draw is started");
    return false;
  }
  SetTickerAlpha(0);
  Play(AUDIOTYPE::BlColorBallRun);
  isRun = true;
  currentValue = 0;
  if (BlColorBallGameUI* ui = BlColorBallGameUI::ins)
    if (platform::CanvasGroup* title = ui->title.get()) {
      platform::Tweens::Kill(title);
      platform::DOFade(title, 0, 0.2f);
    }
  // Touches stay blocked through the draw. They come back when a losing ball has fallen, or when
  // Init runs.
  SetScreenTouches(false);
  if (WindComponent* w = wind.get()) w->StartWind();
  platform::Ref<BlColorBallGameView> self(this);
  platform::GameObject* m = mask.get();
  if (!m) {
    Log::Error("lottery: no pay line; the draw goes straight to its number");
    OnMaskDown(std::move(runOverAction));
    return true;
  }
  // Also stops Init's return move, which may still be waiting or running if the player starts
  // quickly.
  platform::Tweens::Kill(m->transform());
  // One second of delay and five of travel, so the number is decided about six seconds after Run.
  // The mask's arrival is what triggers OnMaskDown.
  platform::DOLocalMoveY(m->transform(), 0, 5.0f)
      .SetDelay(1.0f)
      .SetEase(platform::Ease::Linear)
      .OnComplete([self, runOverAction] {
        if (self) self->OnMaskDown(runOverAction);
      });
  return true;
}

void BlColorBallGameView::OnMaskDown(std::function<void()> runOverAction) {
  if (WindComponent* w = wind.get()) w->StopWind();
  currentValue = GetBallValue();
  Play(AUDIOTYPE::BlColorBallOpenPrize);
  platform::Ref<BlColorBallGameView> self(this);
  platform::SpriteRenderer* p = pipe.get();
  // Creates the drawn ball and advances the counters. It is kept apart so that it can run from the
  // pipe's tween or directly when there is no pipe.
  auto onStart = [self] {
    BlColorBallGameView* v = self.get();
    if (!v) return;
    if (BlColorBallGameUI* ui = BlColorBallGameUI::ins)
      if (platform::CanvasGroup* title = ui->title.get()) {
        platform::Tweens::Kill(title);
        platform::DOFade(title, 1, 0.2f);
      }
    platform::SpriteRenderer* pipeSr = v->pipe.get();
    platform::Transform* base = pipeSr ? pipeSr->transform().parent() : nullptr;
    platform::GameObject* ball = v->gameObject().scene().Instantiate(v->pipeBigBallPref, base);
    if (!ball) {
      Log::Error("lottery: no drawn-ball template \"" + v->pipeBigBallPref + "\"");
    } else {
      if (auto* sr = ball->GetComponent<platform::SpriteRenderer>())
        sr->setSprite(v->currentBlColorBallType == BlColorBallType::red ? v->redImg : v->whiteImg);
      const std::string number = std::to_string(v->currentValue);
      if (platform::Transform* value = ball->transform().Find("Value"))
        if (auto* t = value->gameObject().GetComponent<platform::WorldText>()) {
          t->setText(number);
          // Order 10 puts the number in front of its outline copies, which use 9.
          t->setSortingOrder(10);
        }
      if (platform::Transform* outline = ball->transform().Find("OutLine"))
        for (platform::Transform* c : outline->children())
          if (auto* t = c->gameObject().GetComponent<platform::WorldText>()) {
            t->setText(number);
            t->setSortingOrder(9);
          }
      // The ball hangs under the pipe's parent, not the pipe, so it shares the space in which the
      // pipe's foot is at 0. The pipe's height plus 0.25 therefore sets it just above the top, at
      // 5.25 when the pipe is fully up.
      ball->transform().setLocalPosition({0, (pipeSr ? pipeSr->size().y : 0) + 0.25f, 0});
      v->bigBall_ = ball;
    }
    // Counted for wins and losses alike, after the value was taken, so the next draw moves on to
    // the next list entry.
    PDM::BlColorBallRunTimes(PDM::BlColorBallRunTimes() + 1);
    PDM::PbFrom_last_num(PDM::PbFrom_last_num() + 1);
  };
  if (!p) {
    Log::Error("lottery: no pipe; the drawn ball is decided where it is");
    // Called by hand because no tween will do it; OnPipeUp expects the ball and the counters to be
    // ready.
    onStart();
    OnPipeUp(std::move(runOverAction));
    return;
  }
  const platform::Vec2 to{p->size().x, 5.0f};
  platform::Tweens::To<platform::Vec2>(
      p, [self] { return self && self->pipe ? self->pipe->size() : platform::Vec2{}; },
      [self](platform::Vec2 v) {
        if (!self) return;
        self->SetPipeSize(v);
        // The ball follows the pipe's top at each step, so it seems to be pushed up.
        if (platform::GameObject* ball = self->bigBall_.get())
          ball->transform().setLocalPosition({0, v.y + 0.25f, 0});
      },
      to, 1.0f)
      .SetDelay(1.5f)
      .OnStart(onStart)
      .OnComplete([self, runOverAction] {
        if (self) self->OnPipeUp(runOverAction);
      });
}

// The pipe's retreat and the ball's flight run side by side. Only the flight leads on to Decide,
// so a missing pipe does not hold up the draw.
void BlColorBallGameView::OnPipeUp(std::function<void()> runOverAction) {
  platform::Ref<BlColorBallGameView> self(this);
  if (platform::SpriteRenderer* p = pipe.get()) {
    platform::Tweens::To<platform::Vec2>(
        p, [self] { return self && self->pipe ? self->pipe->size() : platform::Vec2{}; },
        [self](platform::Vec2 v) {
          if (self) self->SetPipeSize(v);
        },
        oldPipeSize, 1.0f)
        .SetDelay(1.0f);
  }
  platform::GameObject* ball = bigBall_.get();
  PlayChild(ball, "Fx1", true);
  // Progress is the index of the next slot to match, and Decide compares against the same index.
  const int i = PDM::BlColorBallProgress();
  BlColorBallGameUI* ui = BlColorBallGameUI::ins;
  // Starting from the ball's own position means that without a slot or camera it stays in place
  // for the two seconds and the draw still finishes.
  platform::Vec3 target = ball ? ball->transform().position() : platform::Vec3{};
  if (ui && i >= 0 && i < static_cast<int>(ui->ProgressBalls.size()) && ui->ProgressBalls[i]) {
    platform::Transform& slot = ui->ProgressBalls[i]->transform();
    platform::Transform* pos = slot.Find("Pos");
    // The slot's position is taken as screen coordinates and converted through the main camera,
    // since the ball lives in the world. The depth is set to 0.
    const platform::Vec3 screen = (pos ? pos : &slot)->position();
    if (platform::Camera* cam = platform::Camera::main()) {
      const platform::Vec2 w = cam->ScreenToWorldPoint({screen.x, screen.y});
      target = {w.x, w.y, 0};
    }
  }
  auto arrive = [self, runOverAction] {
    BlColorBallGameView* v = self.get();
    if (!v) return;
    PlayChild(v->bigBall_.get(), "Fx2", true);
    platform::Timer::Register(
        1.0f,
        [self, runOverAction] {
          if (self) self->Decide(runOverAction);
        },
        v);
  };
  // Without a ball the flight is skipped but the result is still decided; otherwise isRun would
  // stay set and block later draws.
  if (!ball) {
    arrive();
    return;
  }
  platform::Tweens::Kill(ball->transform());
  platform::DOMove(ball->transform(), target, 2.0f).OnComplete(arrive);
}

// Only the number of the current slot counts. With winning numbers 5, 12, 30 and progress 1, a
// drawn 12 wins while 30 loses. A value of 0 is a loss even if the stored number is 0.
void BlColorBallGameView::Decide(std::function<void()> runOverAction) {
  const std::vector<int> win = PDM::BlColorBallWinNum();
  const int i = PDM::BlColorBallProgress();
  const bool won = currentValue != 0 && i >= 0 && i < static_cast<int>(win.size()) && currentValue == win[i];
  platform::Ref<BlColorBallGameView> self(this);
  platform::GameObject* ball = bigBall_.get();
  if (won) {
    Play(AUDIOTYPE::BlColorBallWin);
    if (ball) gameObject().scene().Destroy(ball);
    bigBall_ = nullptr;
    // Passed to the win animation, so isRun stays set until the screen calls it; without a screen
    // it runs at once.
    auto done = [self] {
      SetTickerAlpha(1);
      if (self) self->isRun = false;
    };
    if (BlColorBallGameUI* ui = BlColorBallGameUI::ins)
      ui->PlayProgressBallWinAni(done);
    else
      done();
  } else {
    platform::Vibrator::Vibrate(50);
    Play(AUDIOTYPE::BlColorBallFail);
    PlayChild(ball, "Fx1", false);
    PlayChild(ball, "Fx2", false);
    // Ends a losing draw. isRun is cleared last, so a Run called from inside runOverAction is
    // refused.
    auto fallen = [self, runOverAction] {
      BlColorBallGameView* v = self.get();
      if (!v) return;
      if (platform::GameObject* b = v->bigBall_.get()) v->gameObject().scene().Destroy(b);
      v->bigBall_ = nullptr;
      SetScreenTouches(true);
      if (runOverAction) runOverAction();
      SetTickerAlpha(1);
      v->isRun = false;
    };
    if (!ball) {
      fallen();
    } else {
      platform::Transform& t = ball->transform();
      platform::Tweens::Kill(t);
      platform::DOShakePosition(t, 0.5f, 0.5f, 100, 100, true);
      // The ball may be destroyed during the shake. The timer then finds the Ref empty and still
      // calls fallen, which gives back touches and ends the draw.
      platform::Ref<platform::GameObject> held(ball);
      platform::Timer::Register(
          0.5f,
          [held, fallen] {
            platform::GameObject* b = held.get();
            if (!b) {
              fallen();
              return;
            }
            // Starts when the half-second shake is over and takes one second, so a loss ends about
            // 1.5 seconds after Decide.
            platform::DOMoveY(b->transform(), -10, 1.0f).SetEase(platform::Ease::InCubic).OnComplete(fallen);
          },
          this);
    }
  }
  // Reached for both results while their animations are still playing.
  AfterDraw();
}

void BlColorBallGameView::AfterDraw() {
  BlColorBallGameUI* ui = BlColorBallGameUI::ins;
  const int steps = ui ? static_cast<int>(ui->guides.size()) : 0;
  // While the guide runs, the guide's next step refills nothing here.
  if (PDM::BlColorBallGuideProgress() < steps) return;
  platform::Ref<BlColorBallGameView> self(this);
  // Two seconds outlast the roughly 1.5 seconds of a loss, so isRun is normally clear by then. If
  // a draw is still running or a new one has begun, the refill is skipped, because Init would
  // delete its balls and move its mask.
  platform::Timer::Register(
      2.0f,
      [self] {
        BlColorBallGameView* v = self.get();
        if (!v || v->isRun) return;
        // The player may have gone back to the board meanwhile; the lottery music and refill must
        // not start there.
        if (GameManager::ins && GameManager::ins->currentGameViewType == GameViewType::MainGame) return;
        if (BlColorBallGameUI* screen = BlColorBallGameUI::ins)
          if (platform::Button* play = screen->btnPlay.get()) play->gameObject().SetActive(true);
        v->ShowBigMoney();
        Play(AUDIOTYPE::BlColorBallBGM);
        // Reads the progress again, so the refill turns red once only the last slot remains.
        v->Init();
      },
      this);
}

}  // namespace Plonq
