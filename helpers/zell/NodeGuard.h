#pragma once
#include <string>

#include "platform/engine/Log.h"

namespace Zell::detail {

// Node operations take raw node pointers from game code; a null one is a
// caller's slip that is logged and turned into a no-op.
inline bool NodePresent(const void* node, const char* what) {
  if (!node) platform::Log::Warning(std::string("zell: ") + what + " on a null node is ignored");
  return node != nullptr;
}

}  // namespace Zell::detail
