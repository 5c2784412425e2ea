/*
 * Keeps a pool index in the node's own poolIndex field.
 */
#include "helpers/zell/nodes/Node_Pool.h"

#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"

namespace Zell {

// The index comes back even when the node is refused, so the result does not tell whether it was
// stored.
int32_t Node_Pool::SetPoolIndex(Node* node, int32_t index) {
  if (detail::NodePresent(node, "Node_Pool::SetPoolIndex")) node->poolIndex = index;
  return index;
}

int32_t Node_Pool::GetPoolIndex(Node* node) {
  return detail::NodePresent(node, "Node_Pool::GetPoolIndex") ? node->poolIndex : 0;
}

}  // namespace Zell
