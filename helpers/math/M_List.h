#pragma once
#include <utility>
#include <vector>

#include "platform/engine/Random.h"

namespace Plonq {

class M_List {
 public:
  // Swaps each place with a partner drawn from the whole list (itself included).
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
      const int j = platform::Random::Range(0, count);
      std::swap(list[i], list[j]);
    }
  }
};

}  // namespace Plonq
