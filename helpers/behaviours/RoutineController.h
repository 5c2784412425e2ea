#pragma once
#include <cstdint>
#include <memory>

#include "helpers/behaviours/MyRoutine.h"
#include "platform/engine/Component.h"

namespace Plonq {

// Runs a step-wise routine on a host behaviour so that it can be paused,
// resumed, stopped and restarted from outside. Controllers are numbered 0, 1,
// 2 ... in the order made, for the whole process.
class RoutineController {
 public:
  RoutineController(platform::Behaviour* host, std::shared_ptr<IRoutineSteps> runner);

  int32_t Id() const { return Id_; }
  MyRoutine::RoutineState State() const { return myRoutine->State; }

  void Start();
  void Paused() { myRoutine->State = MyRoutine::RoutineState::Pasused; }
  void Resume() { myRoutine->State = MyRoutine::RoutineState::Running; }
  void Stop() { myRoutine->State = MyRoutine::RoutineState::Stop; }
  // Stops the running wrapper at once and wraps the same runner again, which
  // goes on from where it was.
  void ReStart();

 private:
  static inline int32_t id = 0;
  int32_t Id_;
  platform::Ref<platform::Behaviour> host;
  std::shared_ptr<MyRoutine> myRoutine;
  std::shared_ptr<IRoutineSteps> runner;
  platform::RoutineHandle handle;
};

class Extends {
 public:
  // A started controller for `host` and `runner`.
  static std::unique_ptr<RoutineController> StartCustomeRoutine(platform::Behaviour* host,
                                                                std::shared_ptr<IRoutineSteps> runner);
};

}  // namespace Plonq
