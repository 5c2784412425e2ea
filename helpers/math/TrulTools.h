#pragma once
#include <vector>

namespace Trulk::Tools {

// Element moves that hand back a new container and leave the old one as it was.
class TrulTools {
 public:
  // Moves the element at fromIndex to toIndex, shifting those between by one.
  // Equal indices, or an index outside the array, change nothing.
  template <class T>
  static void ArrayMove(std::vector<T>& array, int fromIndex, int toIndex) {
    const int last = static_cast<int>(array.size()) - 1;
    if (fromIndex == toIndex) return;
    if (fromIndex > last || toIndex > last || fromIndex < 0 || toIndex < 0) return;
    std::vector<T> moved(array);
    moved[toIndex] = array[fromIndex];
    if (toIndex < fromIndex) {
      for (int i = toIndex; i < fromIndex; ++i) moved[i + 1] = array[i];
    } else {
      for (int i = fromIndex + 1; i <= toIndex; ++i) moved[i - 1] = array[i];
    }
    array = std::move(moved);
  }

  // The same on a list; the caller's list is always replaced by a new one.
  template <class T>
  static void ListMove(std::vector<T>& list, int fromIndex, int toIndex) {
    std::vector<T> copy(list);
    ArrayMove(copy, fromIndex, toIndex);
    list = std::move(copy);
  }
};

}  // namespace Trulk::Tools
