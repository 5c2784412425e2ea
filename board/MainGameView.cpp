/*
 * Slides the board's borders with the view switch and drives the pipe as a chain of callbacks.
 * GuanDaoShow lowers the pipe, PlayBall drops one ball and nudges it, and AfterDrop starts
 * PlayBall again or raises the pipe. Awake has to run first: it stores the home positions the
 * slides are measured from and hooks Show and Hide into GameManager's view parts. The static
 * IsGuandaoShow stays true through the whole chain and blocks a second run.
 */
#include "board/MainGameView.h"

#include "board/BallManager.h"
#include "board/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using platform::Log;

constexpr float kBorderMove = 0.75f;
constexpr float kBorderOut = 2;
constexpr float kPipeMove = 1;
constexpr float kPipeNudge = 11.3f;
}  // namespace

void MainGameView::Awake() {
  ins = this;
  IsGuandaoShow = false;
  if (leftBorder) oldLeftBorderPos = leftBorder->position();
  if (rightBorder) oldRightBorderPos = rightBorder->position();
  if (GuanDao_tr) startGuanDaoY = GuanDao_tr->localPosition().y;
  auto& parts = GameManager::viewParts();
  // The hooks look up ins when called, so they hold no pointer to a view that may be gone.
  parts.showMainView = [] {
    if (ins) ins->Show();
  };
  parts.hideMainView = [] {
    if (ins) ins->Hide();
  };
}

void MainGameView::OnDestroy() {
  // An instance that ins no longer names leaves the newer one's hooks alone.
  if (ins != this) return;
  ins = nullptr;
  IsGuandaoShow = false;
  auto& parts = GameManager::viewParts();
  parts.showMainView = nullptr;
  parts.hideMainView = nullptr;
}

void MainGameView::Update() {
#ifdef PLONQ_DEV_TOOLS
  if (platform::Keyboard::GetKeyDown('z')) GuanDaoShow();
#else
  // Nothing to do each frame: the engine stops calling.
  Behaviour::Update();
#endif
}

platform::Transform* MainGameView::View() const {
  const auto& children = transform().children();
  return children.empty() ? nullptr : children.front();
}

void MainGameView::Show() {
  if (platform::Transform* view = View()) view->gameObject().SetActive(true);
  if (UIManager* hub = UIManager::ins) hub->ShowMainGameUI();
  for (auto [border, home] :
       {std::pair{leftBorder, oldLeftBorderPos}, std::pair{rightBorder, oldRightBorderPos}}) {
    if (!border) continue;
    // The running slide is stopped first, so a Show in the middle of a Hide turns the border back
    // from where it is.
    platform::Tweens::Kill(*border);
    platform::DOMove(*border, home, kBorderMove);
  }
}

// Targets are measured from the stored home, so a repeated Hide does not push the borders further:
// a home x of -3 gives -5 both times. The view is switched off when the right border arrives, or
// at once if there is none.
void MainGameView::Hide() {
  if (leftBorder) {
    platform::Tweens::Kill(*leftBorder);
    platform::DOMove(*leftBorder, oldLeftBorderPos + platform::Vec3{-kBorderOut, 0, 0}, kBorderMove);
  }
  platform::Ref<MainGameView> self(this);
  auto hideView = [self] {
    if (MainGameView* v = self.get())
      if (platform::Transform* view = v->View()) view->gameObject().SetActive(false);
  };
  if (rightBorder) {
    platform::Tweens::Kill(*rightBorder);
    platform::DOMove(*rightBorder, oldRightBorderPos + platform::Vec3{kBorderOut, 0, 0}, kBorderMove)
        .OnComplete(hideView);
  } else {
    hideView();
  }
}

void MainGameView::StartMachineSlotsShow(bool isShow) {
  if (platform::Transform* hole = transform().Find("View/StartMachineSlots"))
    hole->gameObject().SetActive(isShow);
  else
    Log::Error("MainGameView: no View/StartMachineSlots");
}

void MainGameView::GuanDaoShow() {
  if (IsGuandaoShow) return;
  if (!GuanDao_tr) {
    Log::Error("MainGameView: no pipe");
    return;
  }
  ballNum = kPipeBalls;
  IsGuandaoShow = true;
  platform::Ref<MainGameView> self(this);
  platform::Tweens::Kill(*GuanDao_tr);
  platform::DOLocalMoveY(*GuanDao_tr, endGuanDaoY, kPipeMove)
      .SetEase(platform::Ease::Linear)
      .OnComplete([self] {
        if (MainGameView* v = self.get()) v->playBall_ = v->StartRoutine(v->PlayBall());
      });
}

// One ball per call: a 0.5 s wait, then a nudge from 11 to 11.3 and back in 0.2 s, so a run of 30
// balls takes about 21 s.
platform::Routine MainGameView::PlayBall() {
  if (!GuanDao_tr) co_return;
  if (BallManager* balls = BallManager::ins) {
    balls->DropBallGreen(GuanDao_tr->position().x);
    ++pipeBallsDropped_;
  } else {
    Log::Error("MainGameView: no ball pool for the pipe");
  }
  co_await platform::WaitForSeconds(0.5f);
  platform::Ref<MainGameView> self(this);
  platform::DOLocalMoveY(*GuanDao_tr, kPipeNudge, 0.1f)
      .SetEase(platform::Ease::Linear)
      .SetLoops(2, platform::LoopType::Yoyo)
      .OnComplete([self] {
        if (MainGameView* v = self.get()) v->AfterDrop();
      });
}

void MainGameView::AfterDrop() {
  --ballNum;
  if (ballNum > 0) {
    playBall_ = StartRoutine(PlayBall());
    return;
  }
  if (!GuanDao_tr) return;
  // The flag drops only when the pipe is back at rest, so a new run cannot begin while it is
  // rising.
  platform::DOLocalMoveY(*GuanDao_tr, startGuanDaoY, kPipeMove)
      .SetEase(platform::Ease::Linear)
      .OnComplete([] { IsGuandaoShow = false; });
}

}  // namespace Plonq
