#pragma once
#include <exception>
#include <functional>
#include <string>

#include "platform/engine/Log.h"

namespace Zell::detail {

// Node operations take raw node pointers from game code; a null one is a
// caller's slip that is logged and turned into a no-op.
inline bool NodePresent(const void* node, const char* what) {
  if (!node) platform::Log::Warning(std::string("zell: ") + what + " on a null node is ignored");
  return node != nullptr;
}

// Runs a caller's action; a throw is logged and goes no further.
inline void RunAction(const std::function<void()>& action, const char* what) {
  if (!action) return;
  try {
    action();
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("zell: ") + what + " failed: " + e.what());
  } catch (...) {
    platform::Log::Error(std::string("zell: ") + what + " failed");
  }
}

}  // namespace Zell::detail
