/*
 * Runs a sequence of steps as a platform coroutine controlled by State. Run holds while State is
 * Waiting, then advances the runner and awaits the kind of step it yields, until the steps run out
 * or State is no longer Running. State is read between steps, so a pause or stop takes effect only
 * after the current wait.
 */
#include "helpers/behaviours/MyRoutine.h"

namespace Plonq {

platform::Routine MyRoutine::Helper(std::shared_ptr<IRoutineSteps> runner) {
  // Both shared pointers are passed by value, so the coroutine keeps the two objects alive while
  // suspended. shared_from_this needs this object to be owned by a shared_ptr already.
  return Run(shared_from_this(), std::move(runner));
}

platform::Routine MyRoutine::Run(std::shared_ptr<MyRoutine> self, std::shared_ptr<IRoutineSteps> runner) {
  while (self->State == RoutineState::Waiting) co_await platform::NextFrame{};
  for (;;) {
    if (self->State != RoutineState::Running) co_return;
    if (!runner || !runner->MoveNext()) {
      self->State = RoutineState::Stop;
    } else {
      const RoutineStep step = runner->Current();
      switch (step.kind) {
        case RoutineStep::Kind::NextFrame:
          co_await platform::NextFrame{};
          break;
        case RoutineStep::Kind::Seconds:
          co_await platform::WaitForSeconds{step.seconds};
          break;
        case RoutineStep::Kind::SecondsRealtime:
          co_await platform::WaitForSecondsRealtime{step.seconds};
          break;
        case RoutineStep::Kind::Frames:
          co_await platform::WaitFrames{step.frames};
          break;
        case RoutineStep::Kind::Until:
          co_await platform::WaitUntil{step.predicate};
          break;
        case RoutineStep::Kind::While:
          co_await platform::WaitWhile{step.predicate};
          break;
      }
    }
    while (self->State == RoutineState::Pasused) co_await platform::NextFrame{};
  }
}

}  // namespace Plonq
