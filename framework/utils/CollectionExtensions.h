#pragma once
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/engine/Log.h"

namespace Corlane {

// Walks that never let an item's failure out, and two small lookups.
class CollectionExtensions {
 public:
  // Calls `itemAction` for every element; an exception goes to `onException` (or is dropped) and the
  // walk goes on with the next element.
  template <class Range, class Item = typename std::remove_cvref_t<Range>::value_type>
  static void ForEach(const Range* list,
                      const std::type_identity_t<std::function<void(const Item&)>>& itemAction,
                      const std::type_identity_t<std::function<void(const Item&, std::exception_ptr)>>&
                          onException = nullptr) {
    if (!list) return;
    for (const auto& item : *list) {
      if (!itemAction) continue;
      try {
        itemAction(item);
      } catch (...) {
        if (onException) onException(item, std::current_exception());
      }
    }
  }

  // Calls `itemAction(i, list[i])` for i below the count read before the loop. Each call gets a copy
  // of the element, so actions may add to or remove from the list: added elements are not visited,
  // and indices that fell off the end fail one by one into `onException`.
  template <class List, class Item = typename List::value_type>
  static void ForIndex(List* list,
                       const std::type_identity_t<std::function<void(int, const Item&)>>& itemAction,
                       const std::function<void(int, std::exception_ptr)>& onException = nullptr) {
    if (!list) return;
    const int count = static_cast<int>(list->size());
    for (int i = 0; i < count; ++i) {
      if (!itemAction) continue;
      try {
        if (static_cast<size_t>(i) >= list->size()) throw std::out_of_range("index " + std::to_string(i));
        Item item = (*list)[static_cast<size_t>(i)];
        itemAction(i, item);
      } catch (...) {
        if (onException) onException(i, std::current_exception());
      }
    }
  }

  // The last element, or null (and a log) for an empty or missing list.
  template <class List>
  static auto Last(List* list) -> decltype(&list->back()) {
    if (!list || list->empty()) {
      platform::Log::Error("CollectionExtensions.Last: the list is empty");
      return nullptr;
    }
    return &list->back();
  }

  // The stored value, or a new one from `createValueFunc` stored under the key. Without a factory a
  // default value is stored (and the missing factory logged).
  template <class Map, class Key, class Factory>
  static typename Map::mapped_type& GetOrCreate(Map& dic, const Key& key, const Factory& createValueFunc) {
    auto it = dic.find(key);
    if (it != dic.end()) return it->second;
    if constexpr (requires { static_cast<bool>(createValueFunc); }) {
      if (!static_cast<bool>(createValueFunc)) {
        platform::Log::Error("CollectionExtensions.GetOrCreate: no factory");
        return dic[key];
      }
    }
    return dic.emplace(key, createValueFunc()).first->second;
  }

  // "type: message" of a caught exception.
  static std::string ExceptionText(std::exception_ptr error);
};

}  // namespace Corlane
