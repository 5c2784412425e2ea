/*
 * Supplies the board's balls and reuses the ones that have left play. The drop methods turn their
 * input into a position above the screen's top edge; ordinary balls then go through GetGoForPool,
 * which wakes an idle ball or has MakeBall create one, sets its type and starts its watchdog. Pin
 * balls go straight to MakeBall, so they get neither a pool entry nor a watchdog. Counts of ten or
 * more are spread over time by the Waves coroutine, one row per second.
 */
#include "board/BallManager.h"

#include "board/AUDIOTYPE.h"
#include "board/M_AudioManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

namespace Plonq {
using platform::GameObject;
using platform::Log;
using platform::Vec2;
using platform::Vec3;

void BallManager::Awake() { ins = this; }

// Clears the pointer only if it still names this object, so a manager that has since replaced it
// stays registered.
void BallManager::OnDestroy() {
  if (ins == this) ins = nullptr;
}

float BallManager::GetTopBorder() const {
  const platform::Camera* cam = platform::Camera::main();
  if (!cam) {
    // With the edge at 0 a single ball still drops, but from y 1 in the world.
    Log::Warning("BallManager: no main camera; the top edge is taken as y 0");
    return 0;
  }
  return cam->viewCenter().y + cam->viewSize().y * 0.5f;
}

GameObject* BallManager::MakeBall(const std::string& templ, Vec3 pos, float scale) {
  platform::Scene& scene = gameObject().scene();
  if (!scene.HasTemplate(templ)) {
    Log::Error("BallManager: no ball template \"" + templ + "\"");
    return nullptr;
  }
  GameObject* go = scene.Instantiate(templ, &transform());
  if (!go) return nullptr;
  go->transform().setPosition(pos);
  go->transform().setRotation(0);
  go->transform().setLocalScale({scale, scale, scale});
  go->SetActive(true);
  return go;
}

// The active flag alone decides whether a ball is free, so deactivating one is enough to return
// it. Refs whose object is gone are skipped but keep their entry. The result is null only when a
// new ball was needed and could not be made.
GameObject* BallManager::GetGoForPool(Vec3 origin, float scaleRation, BallType type) {
  GameObject* ball = nullptr;
  for (auto& ref : ballPool) {
    GameObject* go = ref.get();
    if (go && !go->activeSelf()) {
      ball = go;
      break;
    }
  }
  if (ball) {
    ball->transform().setPosition(origin);
    ball->transform().setRotation(0);
    ball->transform().setLocalScale({scaleRation, scaleRation, scaleRation});
    // A reused ball must not keep the speed it left the board with.
    if (auto* body = ball->GetComponent<platform::Rigidbody2D>()) {
      body->setVelocity({0, 0});
      body->setAngularVelocity(0);
    }
    ball->SetActive(true);
  } else {
    ball = MakeBall(BallPref, origin, scaleRation);
    if (!ball) return nullptr;
    ballPool.emplace_back(ball);
  }
  if (auto* ctrl = ball->GetComponent<BallController>()) {
    ctrl->SetBallType(type);
    ctrl->StartCheckBlock();
  } else {
    Log::Error("BallManager: the ball template has no BallController");
  }
  return ball;
}

void BallManager::DropBall(float x) { GetGoForPool({x, GetTopBorder() + 1, 0}, 1, BallType::White); }

void BallManager::DropBallGreen(float x) { GetGoForPool({x, GetTopBorder() + 1, 0}, 1, BallType::Green); }

void BallManager::DropBall(Vec2 pos) {
  GetGoForPool({pos.x, pos.y + GetTopBorder() + 2, 0}, 1, BallType::White);
}

void BallManager::DropBall(int count, BallType /*ballType*/) {
  if (count <= 0) return;
  if (count < 10) {
    CreateGreenBall(count);
    return;
  }
  // 25 gives three rows of 10, 10 and 5. 20 also gives three, 10, 10 and 0, and the empty last one
  // still plays the wave sound.
  StartRoutine(Waves(count / 10 + 1, count % 10));
}

platform::Routine BallManager::Waves(int rows, int remainder) {
  for (int i = 0; i < rows; ++i) {
    CreateGreenBall(i == rows - 1 ? remainder : 10);
    co_await platform::WaitForSeconds{1};
  }
}

platform::Routine BallManager::WaveAudioLater() {
  co_await platform::WaitForSeconds{1};
  PlayWaveAudio();
}

// Fills the row from the middle outwards. With a space of 0.5, four balls land at -0.25, 0.25,
// -0.75 and 0.75, and five at 0, 0.5, -0.5, 1 and -1.
float BallManager::GreenRowX(int i, int n, float space) {
  if (n % 2 == 0) {
    const float x = (static_cast<float>(i / 2) + 0.5f) * space;
    return i % 2 == 0 ? -x : x;
  }
  if (i == 0) return 0;
  return i % 2 == 1 ? static_cast<float>((i + 1) / 2) * space : -static_cast<float>(i / 2) * space;
}

void BallManager::CreateGreenBall(int remainingCount) {
  Log::Info("BallManager: green row of " + std::to_string(remainingCount));
  // The balls appear now; their sound follows a second later.
  StartRoutine(WaveAudioLater());
  const float y = GetTopBorder() + 1;
  // Every row, odd ones too, comes from the pool with its watchdog, so none leaks.
  for (int i = 0; i < remainingCount; ++i)
    GetGoForPool({GreenRowX(i, remainingCount, space), y, 0}, 1, BallType::Green);
}

GameObject* BallManager::DropZivUvur(Vec2 pos) {
  return MakeBall(BallPinPref, {pos.x, pos.y + GetTopBorder() + 2, 0}, 1);
}

// Checks the children instead of the pool, so an active pin ball counts as in play too.
bool BallManager::IsHaveBallShow() const {
  for (platform::Transform* child : transform().children())
    if (child->gameObject().activeSelf()) return false;
  return true;
}

void BallManager::PlayWaveAudio() {
  if (M_AudioManager::ins) M_AudioManager::ins->PlayAudio(AUDIOTYPE::Wave);
}

}  // namespace Plonq
