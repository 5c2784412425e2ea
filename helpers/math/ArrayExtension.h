#pragma once
#include <vector>

namespace Plonq {

class ArrayExtension {
 public:
  // False for a null array; otherwise whether an element equals the target.
  template <class T>
  static bool Contains(const std::vector<T>* array, const T& target) {
    if (!array) return false;
    for (const T& item : *array)
      if (item == target) return true;
    return false;
  }
};

}  // namespace Plonq
