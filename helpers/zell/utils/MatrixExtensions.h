#pragma once
#include <cstddef>
#include <vector>

namespace Zell {

// Row and column copies of a rectangular two-dimensional array (rows of equal
// width). An index outside the array answers an empty array.
class MatrixExtensions {
 public:
  template <class T>
  static std::vector<T> GetRow(const std::vector<std::vector<T>>& matrix, size_t row) {
    return row < matrix.size() ? matrix[row] : std::vector<T>{};
  }
  template <class T>
  static std::vector<T> GetCol(const std::vector<std::vector<T>>& matrix, size_t col) {
    std::vector<T> out;
    out.reserve(matrix.size());
    for (const auto& r : matrix) {
      if (col >= r.size()) return {};
      out.push_back(r[col]);
    }
    return out;
  }
};

}  // namespace Zell
