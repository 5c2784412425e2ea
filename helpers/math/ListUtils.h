#pragma once
#include <vector>

#include "helpers/math/M_Mathf.h"

namespace Plonq {

class ListUtils {
 public:
  // The same shuffle as M_Mathf::ListRandom.
  template <class T>
  static std::vector<T>& ListRandom(std::vector<T>& myList) {
    return M_Mathf::ListRandom(myList);
  }
};

}  // namespace Plonq
