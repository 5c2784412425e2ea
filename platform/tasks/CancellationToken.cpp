/*
 * Keeps the callbacks of a shared cancellation state and runs them in order of registration when
 * it is cancelled. Id 0 means nothing is registered, so Unregister accepts it and does nothing.
 */
#include "platform/tasks/CancellationToken.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace platform {
namespace {
// Catches everything, so one failing callback does not keep Cancel from running the rest.
void RunGuarded(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("a cancellation callback failed: ") + e.what());
  } catch (...) {
    Log::Error("a cancellation callback failed");
  }
}
}  // namespace

int CancellationToken::Register(std::function<void()> fn) const {
  if (!state_ || !fn) return 0;
  if (state_->cancelled) {
    RunGuarded(fn);
    return 0;
  }
  int id = state_->nextId++;
  state_->callbacks.emplace_back(id, std::move(fn));
  return id;
}

void CancellationToken::Unregister(int id) const {
  if (!state_ || id == 0) return;
  std::erase_if(state_->callbacks, [id](const auto& p) { return p.first == id; });
}

void CancellationToken::Cancel(State& s) {
  if (s.cancelled) return;
  // Set before the callbacks run, so a nested Cancel returns at once and a nested Register runs
  // its function immediately.
  s.cancelled = true;
  // Taken out first: a callback may register or unregister others.
  auto callbacks = std::move(s.callbacks);
  s.callbacks.clear();
  // Unregistering from inside a callback no longer stops the others in this local list.
  for (auto& [id, fn] : callbacks) RunGuarded(fn);
}

}  // namespace platform
