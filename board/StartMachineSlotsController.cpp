/*
 * Turns a ball's passage through a trigger into a start of the slot machine. The trigger callback
 * hands the other object to BallPass, which checks the tag, the view and the rewards gate before
 * it changes anything, then logs the pass, clears the ball count and shakes the camera. With a
 * main camera the machine is started from the shake's completion, so a true result means the pass
 * was taken, not that the machine already runs. The slow-down pair acts on the path mover that
 * Awake finds.
 */
#include "board/StartMachineSlotsController.h"

#include "board/GameManager.h"
#include "board/M_AudioManager.h"
#include "board/PathTween.h"
#include "board/SlotMachineManager.h"
#include "platform/android/Vibrator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/timer/Timer.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "shell/M_SDK.h"

namespace Plonq {
namespace {
using PDM = PlayerDataManager;
const platform::Vec3 kCameraHome{0, 0, -10};
}  // namespace

void StartMachineSlotsController::Awake() {
  if (!path) path = gameObject().GetComponent<PathTween>();
  if (GameManager* game = GameManager::ins) game->startMachineSlots = &gameObject();
}

void StartMachineSlotsController::StartMachineSlotsSlowDown() {
  PathTween* p = path.get();
  if (!p) return;
  p->timeScale = 1;
  // The reset to 1 just above keeps repeated calls from stacking: a second one gives 0.5 again,
  // not 0.25.
  p->timeScale *= 0.5f;
}

void StartMachineSlotsController::StopMachineSlotsSlowDown() {
  if (PathTween* p = path.get()) p->timeScale = 1;
}

void StartMachineSlotsController::OnTriggerEnter2D(platform::Collider2D& other) {
  BallPass(other.gameObject());
}

bool StartMachineSlotsController::BallPass(platform::GameObject& ball) {
  if (!ball.CompareTag("Ball")) return false;
  GameManager* game = GameManager::ins;
  if (!game || game->currentGameViewType != GameViewType::MainGame) return false;
  if (PlayerStateHooks::IsRewardClosed()) return false;
  ++passes_;
  SlotMachineManager* machine = SlotMachineManager::ins;
  // The ball count is logged before the next statement sets it to 0; the other order would report
  // 0 for each pass. The result field is false only when a machine exists and is already running.
  M_SDK::TaEventLog("ball_slot_holed", {{"balls_num", PDM::SlotMachineCostBallCount()},
                                        {"ball_slot_holed_result", !(machine && machine->isRun)}});
  PDM::SlotMachineCostBallCount(0);
  if (auto& add = SlotMachineManager::hooks().addSlotNum)
    add();
  else
    SlotMachineManager::LogMissing("the saved slot counter (GameData)");

  if (platform::Camera* cam = platform::Camera::main()) {
    platform::Transform& t = cam->transform();
    platform::Ref<platform::Camera> held(cam);
    // The camera may be gone when the shake ends, so the callback goes through a Ref and looks the
    // machine up again. Setting the home position removes whatever offset the shake, or one
    // overlapping it, has left.
    platform::DOShakePosition(t, 0.5f, 0.1f, 10, 1, true).OnComplete([held] {
      if (platform::Camera* c = held.get()) c->transform().setPosition(kCameraHome);
      if (SlotMachineManager* m = SlotMachineManager::ins)
        m->StartMachine(false, false, SlotTriggerType::slot);
    });
  } else if (machine) {
    // With no camera there is no shake to wait for, so the machine starts at once.
    machine->StartMachine(false, false, SlotTriggerType::slot);
  }
  platform::Vibrator::Vibrate(50);
  platform::Scene& scene = gameObject().scene();
  if (!startMachineSlotsLightPref.empty() && scene.HasTemplate(startMachineSlotsLightPref)) {
    if (platform::GameObject* light = scene.Instantiate(startMachineSlotsLightPref, &transform())) {
      light->transform().setLocalPosition({0, 0, 0});
      platform::Ref<platform::GameObject> held(light);
      platform::Timer::Register(
          lightSeconds,
          [held] {
            if (platform::GameObject* g = held.get()) g->scene().Destroy(g);
          },
          light);
    }
  }
  if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(AUDIOTYPE::InSlotMachine);
  return true;
}

}  // namespace Plonq
