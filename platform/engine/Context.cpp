#include "platform/engine/Context.h"

#include <mutex>

namespace platform {

std::unordered_map<std::type_index, std::shared_ptr<void>>& Context::map() {
  static std::unordered_map<std::type_index, std::shared_ptr<void>> services;
  return services;
}

std::array<void*, Context::kSlots>& Context::slots() {
  static std::array<void*, kSlots> services{};
  return services;
}

void* Context::Find(std::type_index type) {
  auto it = map().find(type);
  return it == map().end() ? nullptr : it->second.get();
}

size_t Context::SlotOf(std::type_index type) {
  // First lookups of a type may come from more than one thread.
  static std::mutex guard;
  static std::unordered_map<std::type_index, size_t> numbers;
  std::lock_guard lock(guard);
  return numbers.try_emplace(type, numbers.size()).first->second;
}

void Context::Put(std::type_index type, void* raw, std::shared_ptr<void> owned) {
  // The slot shows the new service before the old one goes, as the map does: a destructor that
  // asks finds its successor.
  if (const size_t slot = SlotOf(type); slot < kSlots) slots()[slot] = raw;
  map()[type] = std::move(owned);
}

void Context::Drop(std::type_index type) {
  if (const size_t slot = SlotOf(type); slot < kSlots) slots()[slot] = nullptr;
  map().erase(type);
}

void Context::Clear() {
  slots().fill(nullptr);
  map().clear();
}

}  // namespace platform
