/*
 * Runs a ball from the moment the pool hands it out until it falls off the board. BallManager sets
 * the type and calls StartCheckBlock on each handout, which starts a coroutine that pushes the
 * ball whenever it has barely moved. Kill clears isCheck, which ends that coroutine, and
 * deactivates the object, which marks it as free for the pool.
 */
#include "board/BallController.h"

#include "board/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace Plonq {

void BallController::Awake() {
  if (!spriteRenderer) spriteRenderer = GetComponent<platform::SpriteRenderer>();
}

void BallController::SetBallType(BallType type) {
  ballType_ = type;
  if (platform::SpriteRenderer* sr = spriteRenderer.get())
    sr->setSprite(sprites[type == BallType::Green ? 1 : 0]);
}

void BallController::StartCheckBlock() {
  isCheck = true;
  // Stops the previous watchdog on the object that hosts it. A ball reused within 0.1 s has
  // isCheck true again before the old routine wakes, so both would otherwise keep running.
  if (platform::Behaviour* host = checkHost_.get()) host->StopRoutine(syncCheckBlockIE);
  // Without the board's singleton (tests, a half-built scene) the ball hosts its own watchdog.
  platform::Behaviour* host = GameManager::ins ? static_cast<platform::Behaviour*>(GameManager::ins) : this;
  checkHost_ = platform::Ref<platform::Behaviour>(host);
  syncCheckBlockIE = host->StartRoutine(CheckBlock(platform::Ref<BallController>(this)));
}

void BallController::Kill() {
  isCheck = false;
  gameObject().SetActive(false);
}

void BallController::Update() {
  if (transform().position().y <= kDeathLineY) Kill();
}

// Takes a Ref because the ball can be destroyed during the wait, so the pointer is fetched again
// afterwards.
platform::Routine BallController::CheckBlock(platform::Ref<BallController> self) {
  for (;;) {
    BallController* ball = self.get();
    if (!ball || !ball->isCheck) co_return;
    ball->lastPos = ball->transform().position();
    co_await platform::WaitForSeconds{kCheckSeconds};
    ball = self.get();
    if (!ball || !ball->isCheck) co_return;
    platform::Vec3 now = ball->transform().position();
    const float dx = now.x - ball->lastPos.x, dy = now.y - ball->lastPos.y;
    // Compares squares to avoid a root: a move of (0.003, 0.004) is 0.005 long, under 0.01, and
    // earns a push.
    if (dx * dx + dy * dy <= kStuckDistance * kStuckDistance) {
      if (auto* body = ball->GetComponent<platform::Rigidbody2D>()) {
        // Upward-biased, so a ball resting on a peg top rolls off.
        body->AddForce({platform::Random::Range(-1.0f, 1.0f), platform::Random::Range(0.0f, 1.0f)},
                       platform::ForceMode2D::Impulse);
      }
    }
  }
}

}  // namespace Plonq
