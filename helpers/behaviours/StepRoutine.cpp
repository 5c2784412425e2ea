/*
 * Owns a coroutine frame and advances it from one co_yield to the next; the body does not begin
 * until the first MoveNext.
 */
#include "helpers/behaviours/StepRoutine.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace Plonq {

void StepRoutine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("StepRoutine: ") + e.what());
  } catch (...) {
    platform::Log::Error("StepRoutine: an unknown error ended the routine");
  }
}

StepRoutine& StepRoutine::operator=(StepRoutine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = std::exchange(o.h_, {});
  }
  return *this;
}

StepRoutine::~StepRoutine() {
  if (h_) h_.destroy();
}

bool StepRoutine::MoveNext() {
  if (!h_ || h_.done()) return false;
  h_.resume();
  // The final suspend keeps a finished frame in place, so done() can still be asked, and the
  // resumption that ends the body already answers false.
  return !h_.done();
}

const RoutineStep& StepRoutine::Current() const {
  static const RoutineStep none;
  return h_ ? h_.promise().current : none;
}

}  // namespace Plonq
