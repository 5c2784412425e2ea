/*
 * Runs a step runner on a host under a shared state object that the wrapper reads as it goes.
 * Starting sets the state to Running and keeps the host's handle, which a restart needs to stop
 * the old wrapper.
 */
#include "helpers/behaviours/RoutineController.h"

#include "platform/engine/Log.h"

namespace Plonq {

RoutineController::RoutineController(platform::Behaviour* host, std::shared_ptr<IRoutineSteps> runner)
    : Id_(id++), host(host), myRoutine(std::make_shared<MyRoutine>()), runner(std::move(runner)) {}

void RoutineController::Start() {
  myRoutine->State = MyRoutine::RoutineState::Running;
  platform::Behaviour* h = host.get();
  if (!h) {
    platform::Log::Warning("RoutineController " + std::to_string(Id_) + ": its host is gone");
    return;
  }
  handle = h->StartRoutine(myRoutine->Helper(runner));
}

void RoutineController::ReStart() {
  // The old wrapper has to go first: two wrappers would share one state and step the same runner
  // twice.
  if (handle) {
    if (platform::Behaviour* h = host.get()) h->StopRoutine(handle);
    handle = {};
  }
  Start();
}

std::unique_ptr<RoutineController> Extends::StartCustomeRoutine(platform::Behaviour* host,
                                                                std::shared_ptr<IRoutineSteps> runner) {
  auto controller = std::make_unique<RoutineController>(host, std::move(runner));
  controller->Start();
  return controller;
}

}  // namespace Plonq
