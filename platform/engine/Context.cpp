#include "platform/engine/Context.h"

namespace platform {

std::unordered_map<std::type_index, std::shared_ptr<void>>& Context::map() {
  static std::unordered_map<std::type_index, std::shared_ptr<void>> services;
  return services;
}

void Context::Clear() { map().clear(); }

}  // namespace platform
