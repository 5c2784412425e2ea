#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Transform;
}

namespace Plonq {

// The board's world view: slides the side borders out and back with the view switch, shows or
// hides the moving 777 hole, and runs the pipe that lowers into the board and drops green balls.
// Its first child is the board view that Show and Hide activate and deactivate.
class MainGameView : public platform::Behaviour {
 public:
  static inline MainGameView* ins = nullptr;
  // The pipe is out.
  static inline bool IsGuandaoShow = false;
  // The pipe's local y when lowered.
  static constexpr float endGuanDaoY = 11;
  // The green balls of one pipe run.
  static constexpr int kPipeBalls = 30;

  platform::Transform* leftBorder = nullptr;
  platform::Transform* rightBorder = nullptr;
  platform::Vec3 oldLeftBorderPos{};
  platform::Vec3 oldRightBorderPos{};
  // The pipe and its resting local y.
  platform::Transform* GuanDao_tr = nullptr;
  float startGuanDaoY = 0;
  // Green balls left to drop in the current pipe run.
  int ballNum = 10;

  void Show();
  void Hide();
  // The moving 777 hole ("View/StartMachineSlots") shown or hidden.
  void StartMachineSlotsShow(bool isShow);
  // The pipe run; ignored while the pipe is out.
  void GuanDaoShow();
  // Green balls the pipe has dropped in this process.
  int pipeBallsDropped() const { return pipeBallsDropped_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  platform::Routine PlayBall();
  void AfterDrop();
  platform::Transform* View() const;

  platform::RoutineHandle playBall_;
  int pipeBallsDropped_ = 0;
};

}  // namespace Plonq
