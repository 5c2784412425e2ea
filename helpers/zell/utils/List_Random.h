#pragma once
#include <vector>

#include "helpers/zell/utils/Math.h"
#include "platform/engine/Log.h"

namespace Zell {

class List_Random {
 public:
  // A uniformly chosen element; an empty list logs and answers a default T.
  template <class T>
  static T Random(const std::vector<T>& list) {
    if (list.empty()) {
      platform::Log::Warning("Zell.List_Random: the list is empty");
      return T{};
    }
    return list[static_cast<size_t>(Math::Random(0, static_cast<int32_t>(list.size()) - 1))];
  }
};

}  // namespace Zell
