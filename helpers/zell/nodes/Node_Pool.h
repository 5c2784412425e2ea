/*
 * Declares static access to the pool index stored on a node.
 */
#pragma once
#include <cstdint>

namespace Zell {

class Node;

class Node_Pool {
 public:
  static int32_t SetPoolIndex(Node* node, int32_t index);
  static int32_t GetPoolIndex(Node* node);
};

}  // namespace Zell
