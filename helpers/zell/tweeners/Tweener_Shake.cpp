/*
 * Appends a position shake to the node's open chain, opening one if needed, and returns an empty
 * tween for an absent node.
 */
#include "helpers/zell/tweeners/Tweener_Shake.h"

#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"
#include "platform/tween/TransformTweens.h"

namespace Zell {

platform::TweenRef Tweener_Shake::Shake(Node* node, double time, double strength, double vibrate,
                                        double randomness, bool fade) {
  if (!detail::NodePresent(node, "Tweener_Shake::Shake")) return {};
  node->GetSequence();
  // A vibrate of 10.9 is passed on as 10.
  return node->AppendToChain(
      platform::DOShakePosition(node->transform(), static_cast<float>(time), static_cast<float>(strength),
                                static_cast<int>(vibrate), static_cast<float>(randomness), fade));
}

}  // namespace Zell
