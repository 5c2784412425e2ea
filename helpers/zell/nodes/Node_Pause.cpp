/*
 * Pauses and resumes a node's tweens with node->pause.state as the gate, which is flipped before
 * the tween call so that PauseTweens and ResumeTweens already see the new state.
 */
#include "helpers/zell/nodes/Node_Pause.h"

#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"

namespace Zell {

void Node_Pause::Pause(Node* node) {
  if (!detail::NodePresent(node, "Node_Pause::Pause") || node->pause.state) return;
  node->pause.state = true;
  node->PauseTweens();
}

void Node_Pause::Resume(Node* node) {
  if (!detail::NodePresent(node, "Node_Pause::Resume") || !node->pause.state) return;
  node->pause.state = false;
  node->ResumeTweens();
}

}  // namespace Zell
