/*
 * Tweens the fill of the node's image as a step of its open chain, which is opened before the
 * image is looked up.
 */
#include "helpers/zell/tweeners/Tweener_Progress.h"

#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/ui/Image.h"

namespace Zell {

platform::TweenRef Tweener_Progress::Progress(Node* node, double time, double value) {
  if (!detail::NodePresent(node, "Tweener_Progress::Progress")) return {};
  node->GetSequence();
  // DOFillAmount takes the target value before the time, the reverse of this method.
  return node->AppendToChain(platform::DOFillAmount(node->GetComponents().imageRenderer.get(),
                                                    static_cast<float>(value), static_cast<float>(time)));
}

}  // namespace Zell
