/*
 * Adds a pause to the node's open chain; the ranged form picks its length and hands it to the
 * fixed one.
 */
#include "helpers/zell/tweeners/Tweener_Delay.h"

#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"
#include "platform/engine/Random.h"

namespace Zell {

platform::SequenceRef Tweener_Delay::Delay(Node* node, double time) {
  if (!detail::NodePresent(node, "Tweener_Delay::Delay")) return {};
  platform::SequenceRef seq = node->GetSequence();
  seq.AppendInterval(static_cast<float>(time));
  return seq;
}

// The length is drawn once, at the call, so a looping chain repeats the same pause.
platform::SequenceRef Tweener_Delay::Delay(Node* node, double min, double max) {
  return Delay(node, platform::Random::Range(static_cast<float>(min), static_cast<float>(max)));
}

}  // namespace Zell
