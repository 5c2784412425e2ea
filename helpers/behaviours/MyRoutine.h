#pragma once
#include <cstdint>
#include <memory>

#include "helpers/behaviours/StepRoutine.h"
#include "platform/engine/Routine.h"

namespace Plonq {

// The state that a RoutineController sets from outside and the wrapper reads.
class MyRoutine : public std::enable_shared_from_this<MyRoutine> {
 public:
  enum class RoutineState : int32_t { Waiting = 0, Running = 1, Pasused = 2, Stop = 3 };
  RoutineState State = RoutineState::Waiting;

  // The frame-stepped wrapper of `runner`: it advances the runner one step
  // per resumption and passes the step's wait on; a pause holds it after the
  // current wait, a stop ends it at the next check. Make MyRoutine shared.
  platform::Routine Helper(std::shared_ptr<IRoutineSteps> runner);

 private:
  static platform::Routine Run(std::shared_ptr<MyRoutine> self, std::shared_ptr<IRoutineSteps> runner);
};

}  // namespace Plonq
